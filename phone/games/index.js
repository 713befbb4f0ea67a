// The games the page can show, one module each, by game id. A game module
// holds its view's word count and hash form (`view`), what its view says
// (`summarise`), the seat's own piece (`piece`), and its section: the
// controls it builds there (`mount`, given the page's `command` sender,
// which says whether the command went, `lastResult`, the room's answer to
// the last command (null while it is not known; see PhoneSession), its
// `seatName` for a seat ("Host" for seat 0, the colour for a phone; each
// game says "You" for its own seat) and the kit's texts) and how it draws a
// view (`draw`).
// A game without a module is followed through the room view and the
// end-of-game flow only.
import captionParty from "./caption_party.js";
import checkers from "./checkers.js";
import chess from "./chess.js";
import goFish from "./go_fish.js";
import mazeBombers from "./maze_bombers.js";
import navalGrid from "./naval_grid.js";
import overheadRally from "./overhead_rally.js";
import sketchGuess from "./sketch_guess.js";
import ticTacToe from "./tic_tac_toe.js";
import wordMatch from "./word_match.js";

const MODULES = new Map([ticTacToe, goFish, mazeBombers, checkers, navalGrid, wordMatch, sketchGuess, captionParty, chess, overheadRally].map((module) => [module.id, module]));

export function gameModule(game) {
  return MODULES.get(game) || null;
}

export function gameModules() {
  return [...MODULES.values()];
}
