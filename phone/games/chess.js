// Chess on the phone: its view, how the page draws the board, and the one
// command a move sends.
//
// The view, the same for both seats (25 words): 0 layout version 1, 1 the
// phase (0 not started, 1 playing, 2 won by checkmate, 3 drawn), 2 the seat
// to move (0 white, 1 black), 3 the winner (-1 none), 4 the moves made, 5
// the moves since the last capture or pawn move, 6 the full-move number, 7
// the castling rights, 8 the en-passant square (-1 none), 9 and 10 the last
// move's squares (-1 none), 11 its promotion, 12 why it was drawn (1
// repetition, 2 the fifty-move rule, 3 too few pieces to mate, 4
// stalemate), 13 whether the side to move is in check, 14 how often the
// position has stood, 15..23 squares 7k .. 7k + 6 packed in base 13 (square
// 7k in the lowest digit), 24 square 63 alone. A square's code is kind +
// 6 * colour (kinds 1 pawn .. 6 king, colour 0 white, 1 black), 0 empty.
// Its hash leaves the seat out: h = revision * 29 + 23, then h * 43 + word.
//
// Square s is rank s / 8 (0 at white's side) and file s % 8 (0 the a-file).
// Each seat sees its own side at the bottom: seat 1's board is turned half
// round, square s shown where square 63 - s lies; `data-square` always
// names the real square.
//
// A move is two taps: one of the seat's own pieces (another own piece is
// chosen instead), then the square it goes to, which sends [14, from, to].
// A pawn onto its last rank first offers the four pieces it may become
// (`data-promotion` 1 knight .. 4 queen), and the choice sends
// [14, from, to + 64 * choice]. The room judges the move.

const COMMAND_MOVE = 14;
const SQUARES = 64;
const PROMOTION_STRIDE = 64;
const PLAYING = 1;
const WON = 2;
const DRAWN = 3;
const FIRST_PACKED_WORD = 15;
const SQUARES_PER_WORD = 7;
const PACKED_WORDS = 9;
const BASE = 13;

// The board hook's letter of each code: "." empty, white upper case, black
// lower case.
const LETTERS = ".PNBRQKpnbrqk";
const SIDES = ["white", "black"];
const KINDS = ["", "pawn", "knight", "bishop", "rook", "queen", "king"];
const PROMOTIONS = [1, 2, 3, 4];  // knight, bishop, rook, queen; the piece's kind is the value + 1
const DRAW_REASONS = {
  1: "Drawn: the same position three times",
  2: "Drawn: fifty moves without a capture or pawn move",
  3: "Drawn: too few pieces left to mate",
  4: "Stalemate: no legal move, no check",
};

const rank = (square) => Math.floor(square / 8);
const file = (square) => square % 8;

// The 64 codes from the packed words, square 0 first.
function unpackBoard(words) {
  const codes = [];
  for (let k = 0; k < PACKED_WORDS; k++) {
    let word = words[FIRST_PACKED_WORD + k] >>> 0;
    for (let i = 0; i < SQUARES_PER_WORD; i++) {
      codes.push(word % BASE);
      word = Math.floor(word / BASE);
    }
  }
  codes.push(words[FIRST_PACKED_WORD + PACKED_WORDS]);
  return codes.map((code) => (code >= 0 && code <= 12 ? code : 0));
}

// The seat whose piece a code is, -1 for an empty square.
function colour(code) {
  if (code >= 1 && code <= 6) return 0;
  if (code >= 7 && code <= 12) return 1;
  return -1;
}

function kind(code) {
  return code > 6 ? code - 6 : code;
}

function summarise(words, seat) {
  const codes = unpackBoard(words);
  const out = {
    status: "playing",
    result: "",
    hooks: {
      board: codes.map((code) => LETTERS[code]).join(""),
      check: String(words[13] === 1 ? 1 : 0),
      turn: String(words[2]),
      winner: "",
    },
    // What the board needs beyond the hooks.
    chess: { phase: words[1], ply: words[4], codes, last: [words[9], words[10]], drawReason: words[12] },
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

// The seat's side, shown with its king, or null for a seat that does not
// play.
function piece(seat) {
  return seat === 0 || seat === 1 ? { text: "You play " + SIDES[seat], token: seat } : null;
}

// What each section remembers between draws: the chosen square, the
// promotion waiting for its piece ({ from, to } or null), and the summary
// and wait it was last drawn with, so that a tap can draw again.
const STATE = new WeakMap();

function myTurn(summary) {
  return summary.status === "playing" && summary.chess.phase === PLAYING &&
    summary.hooks.turn === String(summary.seat);
}

function mine(summary, square) {
  return colour(summary.chess.codes[square]) === summary.seat;
}

// A pawn onto its last rank (rank 7 for white, 0 for black).
function promotes(summary, from, to) {
  const code = summary.chess.codes[from];
  return kind(code) === 1 && rank(to) === (colour(code) === 0 ? 7 : 0);
}

// The square the seat has chosen now: its own choice while it is still one
// of its pieces on its turn.
function chosen(state, summary) {
  const square = state.selected;
  return myTurn(summary) && square >= 0 && mine(summary, square) ? square : -1;
}

function tap(section, controls, square) {
  const state = STATE.get(section);
  const summary = state.summary;
  if (summary === null || state.awaiting || !myTurn(summary)) return;
  state.promotion = null;  // a tap on the board puts an open choice of piece away
  const from = chosen(state, summary);
  if (mine(summary, square)) {
    state.selected = square;
  } else if (from >= 0 && promotes(summary, from, square)) {
    state.promotion = { from, to: square };
  } else if (from >= 0) {
    state.selected = -1;
    controls.command(COMMAND_MOVE, from, square);
    return;  // the page draws again with the command on its way
  }
  draw(section, summary, state.awaiting);
}

function promote(section, controls, choice) {
  const state = STATE.get(section);
  const { summary, promotion } = state;
  if (summary === null || promotion === null || state.awaiting || !myTurn(summary)) return;
  state.promotion = null;
  state.selected = -1;
  controls.command(COMMAND_MOVE, promotion.from, promotion.to + PROMOTION_STRIDE * choice);
}

function button(doc, name, value, onClick) {
  const b = doc.createElement("button");
  b.type = "button";
  b.dataset[name] = String(value);
  b.addEventListener("click", onClick);
  return b;
}

// Builds the board and the promotion's choice of pieces inside the game's
// section; `controls.command` sends a command through the page.
function mount(section, controls) {
  const doc = section.ownerDocument;
  const turn = doc.createElement("p");
  turn.className = "turn";
  const frame = doc.createElement("div");
  frame.className = "chess-frame";
  const board = doc.createElement("div");
  board.className = "chess-board";
  for (let square = 0; square < SQUARES; square++) {
    const b = button(doc, "square", square, () => tap(section, controls, square));
    b.dataset.shade = (rank(square) + file(square)) % 2 === 0 ? "dark" : "light";
    board.append(b);
  }
  const picker = doc.createElement("div");
  picker.className = "chess-promotion";
  picker.hidden = true;
  const ask = doc.createElement("p");
  ask.textContent = "Promote to";
  const choices = doc.createElement("div");
  for (const choice of PROMOTIONS) {
    choices.append(button(doc, "promotion", choice, () => promote(section, controls, choice)));
  }
  picker.append(ask, choices);
  frame.append(board, picker);
  section.append(turn, frame);
  STATE.set(section, { selected: -1, promotion: null, ply: -1, summary: null, awaiting: false });
}

function turnText(summary, state, from) {
  if (summary.status === "draw") return DRAW_REASONS[summary.chess.drawReason] || "";
  if (summary.status === "won") return "Checkmate!";
  if (summary.chess.phase !== PLAYING) return "";
  const check = summary.hooks.check === "1";
  if (!myTurn(summary)) return check ? "Check! Their turn" : "Their turn";
  if (state.promotion !== null) return "Pick the pawn's new piece";
  if (from >= 0) return "Tap where it should go";
  return check ? "Check! Save your king" : "Your turn: tap a piece";
}

function label(code) {
  return code === 0 ? "empty" : SIDES[colour(code)] + " " + KINDS[kind(code)];
}

// The king of the side to move while it is in check, or -1.
function kingInCheck(summary) {
  if (summary.hooks.check !== "1") return -1;
  return summary.chess.codes.indexOf(6 + 6 * Number(summary.hooks.turn));
}

// Draws the summary of the view (with the page's seat) into the section.
function draw(section, summary, awaiting) {
  const state = STATE.get(section);
  if (state.ply !== summary.chess.ply) {
    // Any move, or a new game, chooses afresh.
    state.selected = -1;
    state.promotion = null;
  }
  state.ply = summary.chess.ply;
  state.summary = summary;
  state.awaiting = awaiting;
  if (!myTurn(summary)) state.promotion = null;
  const from = chosen(state, summary);
  const flipped = summary.seat === 1;
  const open = myTurn(summary) && !awaiting;
  const king = kingInCheck(summary);
  section.querySelector(".turn").textContent = turnText(summary, state, from);
  section.querySelectorAll("button[data-square]").forEach((b) => {
    const square = Number(b.dataset.square);
    const code = summary.chess.codes[square];
    const shown = flipped ? SQUARES - 1 - square : square;
    b.style.gridRow = String(8 - rank(shown));
    b.style.gridColumn = String(file(shown) + 1);
    b.dataset.piece = String(code);
    mark(b, "chosen", square === from);
    mark(b, "last", summary.chess.last.includes(square));
    mark(b, "check", square === king);
    mark(b, "target", state.promotion !== null && square === state.promotion.to);
    // Open: the seat's own pieces, and every other square once one is chosen.
    b.disabled = !open || !(colour(code) === summary.seat || from >= 0);
    b.setAttribute("aria-label", label(code));
  });
  const picker = section.querySelector(".chess-promotion");
  picker.hidden = state.promotion === null;
  picker.querySelectorAll("button[data-promotion]").forEach((b) => {
    const choice = Number(b.dataset.promotion);
    b.dataset.piece = String(choice + 1 + 6 * (summary.seat === 1 ? 1 : 0));
    b.setAttribute("aria-label", KINDS[choice + 1]);
    b.disabled = picker.hidden || awaiting;
  });
}

function mark(element, name, on) {
  if (on) element.dataset[name] = "";
  else delete element.dataset[name];
}

export default {
  id: 9,
  view: { words: 25, hash: { revision: 29, seat: 0, seed: 23, step: 43 } },
  summarise,
  piece,
  mount,
  draw,
};
