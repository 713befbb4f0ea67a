// Checkers on the phone: its view, how the page draws the board, and the
// one command a move sends.
//
// The view, the same for both seats (48 words): 0 layout version 1, 1 the
// phase (0 not started, 1 playing, 2 won, 3 drawn), 2 the seat to move, 3
// the winner (-1 none), 4 the piece that must jump again (-1 none), 5 the
// moves since the last capture or crowning, 6 and 7 the pieces left of seats
// 0 and 1, 8..39 the 32 dark squares (0 empty, 1 man and 2 king of seat 0, 3
// man and 4 king of seat 1), 40 the moves made, 41 the game's identity, 42
// and 43 the last move's squares (-1 none), 44..47 what that move did (44
// the piece it took as square + 32 * code, -1 none; 45..47 the piece before
// and after and the board's state after, for the host's presentation). Its
// hash: h = revision * 29 + seat * 31 + 23, then h * 37 + word.
//
// Square s lies on row s / 4 (row 0 at the host's top) and board column
// 2 * (s % 4) + 1 on even rows, 2 * (s % 4) on odd rows. Each seat sees its
// own men at the bottom: seat 1's board is turned half round, square s shown
// where square 31 - s lies; `data-square` always names the real square.
//
// A move is two taps: one of the seat's own pieces (tapped again it stays
// chosen; another own piece is chosen instead), then the square it goes to,
// which sends [7, from, to]. The room judges the move. While a piece must
// jump again it stays chosen.

const COMMAND_MOVE = 7;
const SQUARES = 32;
const TAKEN_STRIDE = 32;  // the taken piece's word: square + 32 * its code
const PLAYING = 1;
const WON = 2;
const DRAWN = 3;

// Each seat's men as the host draws them, in its seat's colour: seat 0 blue,
// seat 1 red.
const SIDES = ["blue", "red"];

const row = (square) => Math.floor(square / 4);
const column = (square) => 2 * (square % 4) + (row(square) % 2 === 0 ? 1 : 0);

// The seat whose piece a code is, -1 for an empty square.
function owner(code) {
  if (code === 1 || code === 2) return 0;
  if (code === 3 || code === 4) return 1;
  return -1;
}

function summarise(words, seat) {
  const board = words.slice(8, 8 + SQUARES);
  const out = {
    status: "playing",
    result: "",
    hooks: { board: board.join(""), turn: String(words[2]), winner: "" },
    // What the board needs beyond the hooks.
    checkers: {
      phase: words[1], forced: words[4], pieces: [words[6], words[7]], identity: words[41], last: [words[42], words[43]],
      taken: words[44] < 0 ? -1 : words[44] % TAKEN_STRIDE,
    },
  };
  if (words[1] === WON) {
    out.status = "won";
    out.hooks.winner = String(words[3]);
    out.result = words[3] === seat ? "won" : "lost";
  } else if (words[1] === DRAWN) {
    out.status = "draw";
    out.result = "draw";
  }
  return out;
}

// The seat's own men, or null for a seat that does not play.
function piece(seat) {
  return seat === 0 || seat === 1 ? { text: "You play the " + SIDES[seat] + " men", token: seat } : null;
}

// What each section remembers between draws: the chosen square, and the
// summary and wait it was last drawn with, so that a tap can draw again.
const STATE = new WeakMap();

function myTurn(summary) {
  return summary.status === "playing" && summary.checkers.phase === PLAYING &&
    summary.hooks.turn === String(summary.seat);
}

function codeAt(summary, square) {
  return Number(summary.hooks.board[square] || "0");
}

// The square the seat has chosen now: the piece that must jump again on its
// turn, else its own choice while it is still one of its pieces on its turn.
function chosen(state, summary) {
  if (!myTurn(summary)) return -1;
  if (summary.checkers.forced >= 0) return summary.checkers.forced;
  const square = state.selected;
  return square >= 0 && owner(codeAt(summary, square)) === summary.seat ? square : -1;
}

function tap(section, controls, square) {
  const state = STATE.get(section);
  const summary = state.summary;
  if (summary === null || state.awaiting || !myTurn(summary)) return;
  const from = chosen(state, summary);
  if (owner(codeAt(summary, square)) === summary.seat) {
    // Choosing a piece; the piece that must jump again stays chosen.
    if (summary.checkers.forced < 0) state.selected = square;
  } else if (from >= 0 && codeAt(summary, square) === 0) {
    state.selected = -1;
    controls.command(COMMAND_MOVE, from, square);
    return;  // the page draws again with the command on its way
  }
  draw(section, summary, state.awaiting);
}

// Builds the board inside the game's section; `controls.command` sends a
// command through the page.
function mount(section, controls) {
  const doc = section.ownerDocument;
  const turn = doc.createElement("p");
  turn.className = "turn";
  const board = doc.createElement("div");
  board.className = "checkers-board";
  for (let square = 0; square < SQUARES; square++) {
    const button = doc.createElement("button");
    button.type = "button";
    button.dataset.square = String(square);
    button.addEventListener("click", () => tap(section, controls, square));
    board.append(button);
  }
  const counts = doc.createElement("p");
  counts.className = "counts";
  section.append(turn, board, counts);
  STATE.set(section, { selected: -1, identity: -1, summary: null, awaiting: false });
}

function turnText(summary, from) {
  if (summary.status !== "playing" || summary.checkers.phase !== PLAYING) return "";
  if (!myTurn(summary)) return "Their turn";
  if (summary.checkers.forced >= 0) return "Keep jumping!";
  return from >= 0 ? "Tap where it should go" : "Your turn: tap a piece";
}

// Draws the summary of the view (with the page's seat) into the section.
function draw(section, summary, awaiting) {
  const state = STATE.get(section);
  if (state.identity !== summary.checkers.identity) state.selected = -1;  // a new game chooses afresh
  state.identity = summary.checkers.identity;
  state.summary = summary;
  state.awaiting = awaiting;
  const from = chosen(state, summary);
  const flipped = summary.seat === 1;
  const open = myTurn(summary) && !awaiting;
  section.querySelector(".turn").textContent = turnText(summary, from);
  section.querySelectorAll("button[data-square]").forEach((button) => {
    const square = Number(button.dataset.square);
    const code = codeAt(summary, square);
    const shown = flipped ? SQUARES - 1 - square : square;
    button.style.gridRow = String(row(shown) + 1);
    button.style.gridColumn = String(column(shown) + 1);
    button.dataset.piece = String(code);
    const mine = owner(code) === summary.seat;
    if (square === from) button.dataset.chosen = "";
    else delete button.dataset.chosen;
    if (summary.checkers.last.includes(square)) button.dataset.last = "";
    else delete button.dataset.last;
    // Where the last move took a piece: the capture that ends a game stays
    // marked on its final board.
    if (square === summary.checkers.taken) button.dataset.taken = "";
    else delete button.dataset.taken;
    // Open: the seat's own pieces (all but the one that must jump again
    // stay shut while it must), and every empty square once a piece is
    // chosen.
    button.disabled = !open || (mine ? summary.checkers.forced >= 0 && square !== from : !(from >= 0 && code === 0));
    const side = owner(code);
    button.setAttribute("aria-label", side < 0 ? "empty" : SIDES[side] + (code % 2 === 0 ? " king" : " man"));
  });
  const [mine, theirs] = flipped ? [...summary.checkers.pieces].reverse() : summary.checkers.pieces;
  section.querySelector(".counts").textContent = summary.seat === 0 || summary.seat === 1
    ? `Your pieces: ${mine} · Theirs: ${theirs}` : "";
}

export default {
  id: 4,
  view: { words: 48, hash: { revision: 29, seat: 31, seed: 23, step: 37 } },
  summarise,
  piece,
  mount,
  draw,
};
