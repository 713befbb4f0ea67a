// The phone's side of the session, without the page: which seat it holds,
// what it sends next, and what the room last showed it (its view, and the
// end-of-game flow's state while a game is settled).
//
// A view is taken only whole and only when its hash is the one the room
// computed for it: the room view's here, each game's from its game module.
import {
  CODEC_OK, decodeEnvelope, emptyEnvelope, encodeEnvelope, PAYLOAD_WORDS,
} from "./envelope.js";
import { gameModule } from "./games/index.js";

export const KIND_JOIN = 1;
export const KIND_COMMAND = 2;
export const KIND_RESPONSE = 3;
export const KIND_VIEW = 4;
export const KIND_TERMINAL = 5;

// The result of a join the room refused because every seat is taken.
export const RESULT_ROOM_FULL = 15;
// The room's answer to a join it cannot seat while a game is on (the
// result "wrong phase"): it seats the page itself when the game ends.
export const WAIT_GAME_ON = 12;

// The header word of every envelope the room sends a seat whose bit 0 says
// whether the host has paused the game (1), or not (0): the room's
// "simulation_turn", which carries no turn from the room. A view's chunks
// also carry a number in its bits from VIEW_NUMBER_SHIFT up (viewNumber).
export const HOST_PAUSED = 1;
export const VIEW_NUMBER_SHIFT = 4;

// The result of a command the room refused because the game was paused (or
// was in the wrong phase for it).
export const RESULT_PAUSED = 7;
// What `commandResult` says of a command the socket dropped with, once the
// room, joined again, shows by its count of this seat's commands that the
// command never reached it.
export const RESULT_NEVER_ARRIVED = -2;

// The room's commands the page sends by name.
export const COMMAND_REMATCH_ANSWER = 19;

// A view hash is a multiply-add chain in wrapping 32-bit arithmetic:
// h = revision * form.revision + seat * form.seat + form.seed, then
// h = h * form.step + word for each word. A game without a seat term has
// form.seat 0.
export function viewHash(form, revision, seat, words) {
  let h = (Math.imul(revision, form.revision) + Math.imul(seat, form.seat) + form.seed) >>> 0;
  for (const word of words) h = (Math.imul(h, form.step) + word) >>> 0;
  return h | 0;
}

// The number a view speaks of this seat as. A game that numbers its players
// 0 .. count - 1 plays in a room whose players may sit with gaps between
// their seats: its view speaks of the seat's player number, which the chunks
// carry in `simulation_turn`, from bit VIEW_NUMBER_SHIFT up, as number + 1
// where it is not the seat (0 otherwise). The view's hash takes that number
// as its seat term.
export function viewNumber(envelope) {
  const word = ((envelope.simulation_turn | 0) >> VIEW_NUMBER_SHIFT) & 15;
  return word >= 1 && word <= 8 ? word - 1 : envelope.seat_handle;
}

// The seat each of the game's players sits in, as a view's chunks carry it
// in `simulation_turn` from bit VIEW_SEATS_SHIFT up: three bits a player for
// players 0..6, the seat less the player's number (0 where they are the same
// number, and always for player 7). A game that takes seats as they are
// carries 0: every player is its seat.
export const VIEW_SEATS_SHIFT = 8;
export function viewSeats(envelope) {
  const word = (envelope.simulation_turn | 0) >>> VIEW_SEATS_SHIFT;
  return Array.from({ length: 8 }, (_, player) => (player + ((word >>> (3 * player)) & 7)) & 7);
}

// The room view, game 0: 16 words.
export const ROOM_VIEW = { words: 16, hash: { revision: 31, seat: 37, seed: 23, step: 43 } };

function viewForm(game) {
  if (game === 0) return ROOM_VIEW;
  const module = gameModule(game);
  return module ? module.view : null;
}

// The payload the room accepts for each command kind, as it checks it when a
// command arrives: the kind word, then one range per argument. An argument
// the room does not range-check on arrival is ANY (the session judges it).
const ANY = [-0x80000000, 0x7fffffff];
export const COMMAND_ARGUMENTS = {
  1: [ANY],                           // start: seed
  2: [ANY],                           // tic-tac-toe: cell
  3: [ANY],                           // restart: seed
  4: [ANY, ANY],                      // go fish: target seat, rank
  5: [ANY],                           // select a game
  6: [ANY, ANY],                      // maze bombers: turn, input
  7: [[0, 31], [0, 31]],              // checkers: from, to
  8: [ANY],                           // naval grid: cell
  9: [[0, 5]],                        // word match: choice
  10: [[0, 767], [0, 1]],             // sketch guess: coordinate, pen
  11: [[0, 5]],                       // sketch guess: guess
  12: [[0, 3]],                       // caption party: card
  13: [[0, 7]],                       // caption party: vote
  14: [[0, 63], [0, 319]],            // chess: from, to + 64 x promotion
  15: [[0, 1000000], [0, 6]],         // overhead rally: turn, input
  16: [[-1024, 1024], [-1024, 1024]], // shared-table action
  17: [[0, 1]],                       // reserved
  18: [[1, 1000000]],                 // rematch request: seed
  19: [[0, 1]],                       // rematch answer: 0 decline, 1 accept
  20: [],                             // return to the lobby
};

// The payload words of a command (kind, then its arguments), or null when
// the room would ignore them: an unknown kind, another number of arguments
// than the kind takes, or an argument outside its range.
export function commandPayload(kind, words) {
  const ranges = COMMAND_ARGUMENTS[kind];
  if (ranges === undefined || words.length !== ranges.length) return null;
  const ok = words.every((word, i) => Number.isInteger(word) && word >= ranges[i][0] && word <= ranges[i][1]);
  return ok ? [kind, ...words] : null;
}

// The end-of-game flow as its two terminal chunks carry it.
function terminalFlow(first, second) {
  return {
    open: first[1] === 1,
    phase: first[2],
    game: first[3],
    round: first[4],
    resultKind: first[5],
    winnerMask: first[6],
    participantMask: first[8],
    connectedMask: first[9],
    requiredMask: first[10],
    requestedMask: first[11],
    acceptedMask: first[12],
    declinedMask: first[13],
    interruption: first[14],
    stateRevision: first[15],
    outcome: second[3],
    score: second[4],
    rank: second[5],
    waitingMask: second[6],
  };
}

// The seat's result from the flow, for a game this page cannot read: the
// flow's outcome, except that a seat among several winners while others
// lost shares the win, as the host's card says (the flow calls it a draw for
// those seats).
export function flowResult(flow, seat) {
  const result = ["", "won", "lost", "draw"][flow.outcome] || "";
  if (result !== "draw" || (flow.winnerMask & (1 << seat)) === 0) return result;
  return (flow.participantMask & ~flow.winnerMask & 0xff) !== 0 ? "shared" : "draw";
}

const IDENTITY_WORDS = ["game_id", "pack_id", "rules_version", "snapshot_version"];
// The identity words of a room with no game selected.
const ROOM_IDENTITY = { game_id: 0, pack_id: 0, rules_version: 1, snapshot_version: 1 };

function isResumeState(state) {
  if (state === null || typeof state !== "object" || typeof state.identity !== "object") return false;
  if (!Number.isInteger(state.seat) || state.seat < 0 || state.seat > 7 || state.identity === null) return false;
  return IDENTITY_WORDS.every((name) => {
    const word = state.identity[name];
    return Number.isInteger(word) && word >= 0 && word <= 0x7fffffff;
  });
}

export class PhoneSession {
  constructor() {
    this.connection = 0;  // 0 until the room names it
    this.seat = -1;
    this.epoch = 0;       // 0 names the room's current epoch in a join
    this.ack = 0;         // the room's count of this seat's commands
    this.identity = { ...ROOM_IDENTITY };
    this.awaiting = false;  // a join or command waits for its response, or an accepted command for its view
    this.viewDue = -1;      // the revision of the view an accepted command waits for, or -1
    this.unanswered = false;  // that wait ran out: take the identity from the next view
    this.lastResult = -1;
    // The room's answer to the last command sent: null until it is known,
    // so a command the socket dropped with is settled once the room is back
    // (commandSent holds its sequence meanwhile).
    this.commandResult = -1;
    this.commandSent = 0;
    this.view = null;       // { game, revision, words }
    this.chunks = null;     // view chunks being gathered
    this.flow = null;       // the end-of-game flow, as last sent
    this.terminal = null;   // terminal chunks being gathered
    this.joining = false;   // a join waits for its response
    this.rejoins = 0;       // joins naming the seat since the last response
    this.waitReason = 0;    // why the room has no seat for this page yet (0: it has not said)
    this.hostPaused = false;  // the room last said the host has paused the game
  }

  // Every message to this seat says whether the host has paused the game.
  takePause(envelope) {
    this.hostPaused = ((envelope.simulation_turn | 0) & HOST_PAUSED) !== 0;
  }

  // A join: a first one asks for any seat, a later one names its seat and
  // connection. The room ignores a join whose identity is not the room's
  // own, and a page that was away does not know whether the game it left is
  // still on: of three joins in a row, the first names the seat with the
  // identity it last saw, the second with the identity of the room with no
  // game. The third asks for any seat: a room that has forgotten this page
  // (it takes new phones in the places of those that left longest ago) no
  // longer knows its seat, and seats it as a new phone. Returns the bytes to
  // send.
  join() {
    const envelope = emptyEnvelope();
    envelope.kind = KIND_JOIN;
    const attempt = this.rejoins % 3;
    if (this.seat >= 0) this.rejoins += 1;
    if (this.seat >= 0 && attempt < 2) {
      Object.assign(envelope, attempt === 0 ? this.identity : ROOM_IDENTITY);
      envelope.connection_handle = this.connection;
      envelope.seat_handle = this.seat;
    } else {
      envelope.rules_version = 1;
      envelope.snapshot_version = 1;
    }
    this.joining = true;
    return this.sent(encodeEnvelope(envelope));
  }

  // The one command builder: a command of this kind with its argument words,
  // as the room accepts it, at the seat's next sequence. Returns the bytes
  // to send, or null while the page has no seat or when the room would
  // ignore the command.
  command(kind, ...words) {
    const payload = commandPayload(kind, words);
    if (payload === null || this.seat < 0 || this.connection < 1) return null;
    const envelope = emptyEnvelope();
    envelope.kind = KIND_COMMAND;
    Object.assign(envelope, this.identity);
    envelope.session_epoch = this.epoch;
    envelope.connection_handle = this.connection;
    envelope.seat_handle = this.seat;
    envelope.sequence = this.ack + 1;
    envelope.payload_count = payload.length;
    payload.forEach((word, i) => { envelope.payload[i] = word; });
    const bytes = this.sent(encodeEnvelope(envelope));
    if (bytes !== null) {
      this.commandResult = null;
      this.commandSent = envelope.sequence;
    }
    return bytes;
  }

  sent(bytes) {
    if (bytes !== null) {
      this.awaiting = true;
      this.unanswered = false;
    }
    return bytes;
  }

  // The wait for a response ran out: the command is taken as answered by
  // the room's last result.
  noAnswer() {
    if (!this.awaiting) return false;
    if (this.commandResult === null) this.commandResult = this.lastResult;
    this.awaiting = false;
    this.viewDue = -1;
    this.unanswered = true;
    return true;
  }

  // The socket dropped: whatever was in flight will not be answered.
  dropped() {
    this.awaiting = false;
    this.viewDue = -1;
    this.joining = false;
    this.chunks = null;
    this.terminal = null;
    this.hostPaused = false;
  }

  // Takes a received message. Returns what it was ("response", a whole
  // "view" or a whole "flow") or null when it was dropped or changed
  // nothing on the page.
  receive(data) {
    const { code, envelope } = decodeEnvelope(data);
    if (code !== CODEC_OK) return null;
    switch (envelope.kind) {
      case KIND_RESPONSE: return this.response(envelope);
      case KIND_VIEW: return this.viewChunk(envelope);
      case KIND_TERMINAL: return this.terminalChunk(envelope);
      default: return null;
    }
  }

  takeIdentity(envelope) {
    this.identity = {
      game_id: envelope.game_id, pack_id: envelope.pack_id,
      rules_version: envelope.rules_version, snapshot_version: envelope.snapshot_version,
    };
    this.epoch = envelope.session_epoch;
  }

  // Every response resynchronises the page: the next sequence is ack + 1
  // whatever the result, since a refusal may or may not have used one.
  response(envelope) {
    if (envelope.payload_count === 2 && envelope.seat_handle === -1 && envelope.payload[0] === RESULT_ROOM_FULL &&
        (this.joining || this.waitReason === WAIT_GAME_ON)) {
      return this.refusedAsFull();
    }
    if (envelope.payload_count !== 2 || envelope.connection_handle < 1) return null;
    if (envelope.seat_handle < 0) return this.seatRefused(envelope);
    this.waitReason = 0;
    this.connection = envelope.connection_handle;
    this.seat = envelope.seat_handle;
    this.ack = envelope.ack;
    this.takeIdentity(envelope);
    this.takePause(envelope);
    this.lastResult = envelope.payload[0];
    const command = this.awaiting && !this.joining;
    if (command) {
      this.commandResult = this.lastResult;
    } else if (this.joining && this.commandResult === null) {
      // Joined again after a drop: the room's count of this seat's commands
      // says whether the command reached it. One that did is taken as
      // accepted (it may have acted; sent again it could act twice).
      this.commandResult = envelope.ack >= this.commandSent ? 0 : RESULT_NEVER_ARRIVED;
    }
    this.settleJoin();
    // An accepted command changed the game; its view follows the response.
    // Until it is in, the page's view still shows the game before the
    // command (its own turn, say), so the page offers nothing meanwhile.
    if (command && this.lastResult === 0 && (this.view === null || this.view.revision < envelope.payload[1])) {
      this.awaiting = true;
      this.viewDue = envelope.payload[1];
    }
    return "response";
  }

  // A join refused because the room is full (also the answer to a page
  // that waited for a game to end and found every seat taken): "full". The
  // page holds no seat, and a seat it held before is no longer its own.
  refusedAsFull() {
    this.seat = -1;
    this.connection = 0;
    this.waitReason = 0;
    this.settleJoin();
    return "full";
  }

  // The room answered the join without a seat: the page has none (a seat
  // it held before a reload is no longer its own), and the result says why
  // (WAIT_GAME_ON: a game is on; the room seats the page when it ends).
  seatRefused(envelope) {
    if (!this.joining) return null;
    this.connection = envelope.connection_handle;
    this.seat = -1;
    this.view = null;
    this.flow = null;
    this.waitReason = envelope.payload[0];
    this.settleJoin();
    return "waiting";
  }

  // A join the room has answered: nothing is awaited or sent again.
  settleJoin() {
    this.awaiting = false;
    this.viewDue = -1;
    this.unanswered = false;
    this.joining = false;
    this.rejoins = 0;
  }

  // Whether an envelope is addressed to this page's seat; after an
  // unanswered request the next view names the seat the room gave it.
  addressedHere(envelope) {
    if (this.unanswered && envelope.seat_handle >= 0 && envelope.connection_handle >= 1) {
      this.connection = envelope.connection_handle;
      this.seat = envelope.seat_handle;
      this.unanswered = false;
      return true;
    }
    return this.seat >= 0 && envelope.seat_handle === this.seat;
  }

  viewChunk(envelope) {
    const count = envelope.chunk_count;
    if (count < 1 || count > 4 || envelope.chunk_index >= count) return null;
    if (!this.addressedHere(envelope)) return null;
    this.takeIdentity(envelope);
    const key = [envelope.game_id, envelope.authoritative_revision, envelope.authoritative_hash, count].join(":");
    if (this.chunks === null || this.chunks.key !== key) this.chunks = { key, parts: new Array(count).fill(null) };
    this.chunks.parts[envelope.chunk_index] = envelope.payload.slice(0, envelope.payload_count);
    if (this.chunks.parts.some((part) => part === null)) return null;
    const words = this.chunks.parts.flat();
    this.chunks = null;
    const form = viewForm(envelope.game_id);
    const own = viewNumber(envelope);
    if (form !== null) {
      if (words.length !== form.words) return null;
      const hash = viewHash(form.hash, envelope.authoritative_revision, own, words);
      if (hash !== envelope.authoritative_hash) return null;
    }
    const seats = viewSeats(envelope);
    this.view = { game: envelope.game_id, revision: envelope.authoritative_revision, words, own, seats };
    this.takePause(envelope);
    if (this.viewDue >= 0 && envelope.authoritative_revision >= this.viewDue) {
      this.awaiting = false;
      this.viewDue = -1;
    }
    // The room sends no word of a flow once its game is left: a view of
    // another game (the room's, back in the lobby) ends it, so the next
    // game picked is not shown as the last one's settled round.
    if (this.flow !== null && this.flow.game !== envelope.game_id) this.flow = null;
    return "view";
  }

  // The end-of-game flow comes as two chunks of 16 words with one revision
  // and hash; the page takes them once both are in. Their hash covers every
  // seat's score, which a seat is not sent, so it is not recomputed here.
  terminalChunk(envelope) {
    if (!this.addressedHere(envelope)) return null;
    this.takeIdentity(envelope);
    const index = envelope.chunk_index;
    if (envelope.chunk_count !== 2 || index > 1 || envelope.payload_count !== PAYLOAD_WORDS) return null;
    const words = envelope.payload.slice(0, PAYLOAD_WORDS);
    if (index === 0 && words[0] !== 1) return null;  // a layout this page does not know
    const key = [envelope.authoritative_revision, envelope.authoritative_hash].join(":");
    if (this.terminal === null || this.terminal.key !== key) this.terminal = { key, parts: [null, null] };
    this.terminal.parts[index] = words;
    if (this.terminal.parts.some((part) => part === null)) return null;
    this.flow = terminalFlow(...this.terminal.parts);
    this.takePause(envelope);
    this.terminal = null;
    return "flow";
  }

  // What a reloaded page needs to take its seat back: the seat and the
  // identity words its join must carry. The room hands the same resume
  // credential the same connection, and a seat is held by its connection,
  // so a first join from a reloaded page would be refused for good. null
  // while the page has no seat.
  resumeState() {
    return this.seat >= 0 ? { seat: this.seat, identity: { ...this.identity } } : null;
  }

  // Takes a resumeState back, so the next join names the seat; false, with
  // nothing changed, for anything that is not one.
  resumeFrom(state) {
    if (!isResumeState(state)) return false;
    this.seat = state.seat;
    this.connection = 0;  // a join may leave it out; the response names it
    this.identity = { ...state.identity };
    return true;
  }

  // The end-of-game flow while it is open for the game on show, else null.
  openFlow() {
    const flow = this.flow;
    if (flow === null || !flow.open || this.view === null || flow.game !== this.view.game) return null;
    return flow;
  }

  // What the page shows, as plain values: the seat, the status (joining,
  // lobby, playing, won or draw), the result from this seat (won, lost or
  // draw), the selected game, the number its view speaks of the seat as
  // (`player`: the seat's player number in a game that numbers its players,
  // else the seat), and the game module's own hooks. A module is handed the
  // seat each player sits in, to colour and name the others by.
  summary() {
    const out = { seat: this.seat, status: "joining", result: "", game: 0, hooks: {} };
    if (this.seat < 0 || this.view === null) return out;
    const { game, words } = this.view;
    if (game === 0) {
      out.status = "lobby";
      out.game = words[5];
      return out;
    }
    out.game = game;
    out.status = "playing";
    out.player = this.view.own;
    const module = gameModule(game);
    if (module) Object.assign(out, module.summarise(words, this.view.own, this.view.seats));
    const flow = this.openFlow();
    if (flow !== null && out.status === "playing") {
      // A game this page cannot read still ends: the flow says how.
      out.status = flow.outcome === 3 ? "draw" : "won";
    }
    if (flow !== null && out.result === "") out.result = flowResult(flow, this.seat);
    return out;
  }
}

// The room secret of a join link's "#secret=" fragment, or null. It is only
// ever handed to the WebSocket, never logged or stored.
const SECRET = /^#secret=([0-9a-f]{64})$/;

export function secretFromHash(hash) {
  const match = SECRET.exec(hash);
  return match ? match[1] : null;
}
