// Naval grid on the phone: its view, how the page draws the two seas, and
// the one command a shot sends.
//
// The view, each seat its own (56 words): 0 the phase (1 playing, 2
// finished), 1 layout version 3, 2 the seat it is for, 3 the seat to fire,
// 4 the winner (-1 none), 5 and 6 the fleet cells not yet hit of this seat
// and of the other, 7 the fleet's cells (12), 8..17 this seat's fleet,
// 18..27 the other seat's shots at this seat's sea, 28..37 this seat's shots,
// 38..47 those of them that hit, each as row masks for rows 0..9 (bit x for
// column x), 48 and 49 the sunk ships of this seat's fleet and of the other
// (bit i for ship i, ships 4, 3, 3 and 2 long), 50 layout version 3, 51 the
// game's number, 52 the shots fired, 53..55 the last shot's seat, cell and
// outcome. Its hash: h = revision * 31 + seat * 37 + 19, then h * 43 + word.
// The other seat's fleet is never in the view: only where this seat hit it
// and which of its ships sank.
//
// Cell = column + 10 * row, columns A..J, rows 1..10. A shot is two taps: a
// cell of the target sea (tapped again it stays picked; another cell is
// picked instead), then Fire, which sends [8, cell]. The room judges the shot.

const COMMAND_FIRE = 8;
const CELLS = 100;
const SIDE = 10;
const PLAYING = 1;
const FINISHED = 2;
const SHIP_LENGTHS = [4, 3, 3, 2];

const COLUMNS = "ABCDEFGHIJ";
const cellName = (cell) => COLUMNS[cell % SIDE] + String(Math.floor(cell / SIDE) + 1);

const has = (rows, cell) => ((rows[Math.floor(cell / SIDE)] >> (cell % SIDE)) & 1) === 1;

// A sea as 100 characters from cell 0: "." water, "s" a ship, "x" a hit,
// "o" a miss. `ships` may be null (the other fleet is not known).
function seaText(ships, shots) {
  let text = "";
  for (let cell = 0; cell < CELLS; cell++) {
    const ship = ships !== null && has(ships, cell);
    text += has(shots, cell) ? (ship ? "x" : "o") : ship ? "s" : ".";
  }
  return text;
}

function summarise(words, seat) {
  const rows = (first) => words.slice(first, first + SIDE);
  // The target sea's hits come from this seat's hits: its shots that hit
  // show "x", the rest of its shots "o".
  const hits = rows(38);
  let sea = "";
  for (let cell = 0; cell < CELLS; cell++) {
    sea += has(rows(28), cell) ? (has(hits, cell) ? "x" : "o") : ".";
  }
  const out = {
    status: "playing",
    result: "",
    hooks: { own: seaText(rows(8), rows(18)), sea, turn: String(words[3]), winner: "" },
    // What the seas need beyond the hooks.
    naval: {
      phase: words[0], left: [words[5], words[6]], sunk: [words[48], words[49]], identity: words[51],
      last: { shooter: words[53], cell: words[54], outcome: words[55] },
    },
  };
  if (words[0] === FINISHED) {
    out.status = "won";
    out.hooks.winner = String(words[4]);
    out.result = words[4] === seat ? "won" : "lost";
  }
  return out;
}

// Naval grid has no piece of its own: the seat's colour says who it is.
function piece() {
  return null;
}

// What each section remembers between draws: the picked cell, and the
// summary and wait it was last drawn with, so that a tap can draw again.
const STATE = new WeakMap();

function myTurn(summary) {
  return summary.status === "playing" && summary.naval.phase === PLAYING &&
    summary.hooks.turn === String(summary.seat);
}

// The cell picked now: the seat's pick while it is its turn and the cell
// has not been fired at.
function picked(state, summary) {
  if (!myTurn(summary)) return -1;
  const cell = state.selected;
  return cell >= 0 && summary.hooks.sea[cell] === "." ? cell : -1;
}

function pick(section, cell) {
  const state = STATE.get(section);
  const summary = state.summary;
  if (summary === null || state.awaiting || !myTurn(summary) || summary.hooks.sea[cell] !== ".") return;
  state.selected = cell;
  draw(section, summary, state.awaiting);
}

function fire(section, controls) {
  const state = STATE.get(section);
  const summary = state.summary;
  if (summary === null || state.awaiting) return;
  const cell = picked(state, summary);
  if (cell < 0) return;
  state.selected = -1;
  controls.command(COMMAND_FIRE, cell);  // the page draws again with the shot on its way
}

function element(doc, tag, className, text = "") {
  const made = doc.createElement(tag);
  if (className) made.className = className;
  made.textContent = text;
  return made;
}

// A fleet's four ships as rows of squares, each marked when it is sunk.
function fleet(doc, className) {
  const ships = element(doc, "div", "naval-fleet " + className);
  SHIP_LENGTHS.forEach((length, ship) => {
    const hull = element(doc, "span", "naval-ship");
    hull.dataset.ship = String(ship);
    for (let i = 0; i < length; i++) hull.append(element(doc, "i"));
    ships.append(hull);
  });
  return ships;
}

// Builds both seas inside the game's section; `controls.command` sends a
// command through the page.
function mount(section, controls) {
  const doc = section.ownerDocument;
  const turn = element(doc, "p", "turn");
  const target = element(doc, "div", "naval-sea naval-target");
  for (let cell = 0; cell < CELLS; cell++) {
    const button = doc.createElement("button");
    button.type = "button";
    button.dataset.cell = String(cell);
    button.addEventListener("click", () => pick(section, cell));
    target.append(button);
  }
  const theirs = element(doc, "div", "naval-side");
  theirs.append(element(doc, "p", "naval-label", "Their fleet"), fleet(doc, "theirs"));
  const fireButton = element(doc, "button", "naval-fire", "Fire!");
  fireButton.type = "button";
  fireButton.dataset.action = "fire";
  fireButton.addEventListener("click", () => fire(section, controls));
  const own = element(doc, "div", "naval-sea naval-own");
  own.setAttribute("aria-label", "Your sea");
  for (let cell = 0; cell < CELLS; cell++) {
    const square = doc.createElement("span");
    square.dataset.cell = String(cell);
    own.append(square);
  }
  const mine = element(doc, "div", "naval-side");
  mine.append(element(doc, "p", "naval-label", "Your fleet"), fleet(doc, "mine"), element(doc, "p", "counts"));
  const home = element(doc, "div", "naval-home");
  home.append(own, mine);
  section.append(turn, target, theirs, fireButton, home);
  STATE.set(section, { selected: -1, identity: -1, summary: null, awaiting: false });
}

function turnText(summary, cell) {
  if (summary.status !== "playing" || summary.naval.phase !== PLAYING) return "";
  if (!myTurn(summary)) return "Their turn";
  return cell >= 0 ? "Fire at " + cellName(cell) + "?" : "Your turn: pick a cell to fire at";
}

const MARK_NAMES = { ".": "water", s: "ship", x: "hit", o: "miss" };

// Draws the summary of the view (with the page's seat) into the section.
function draw(section, summary, awaiting) {
  const state = STATE.get(section);
  if (state.identity !== summary.naval.identity) state.selected = -1;  // a new game picks afresh
  state.identity = summary.naval.identity;
  state.summary = summary;
  state.awaiting = awaiting;
  const cell = picked(state, summary);
  const open = myTurn(summary) && !awaiting;
  const last = summary.naval.last;
  section.querySelector(".turn").textContent = turnText(summary, cell);
  section.querySelectorAll(".naval-target button[data-cell]").forEach((button) => {
    const n = Number(button.dataset.cell);
    const mark = summary.hooks.sea[n];
    button.dataset.mark = mark;
    if (n === cell) button.dataset.picked = "";
    else delete button.dataset.picked;
    if (last.shooter === summary.seat && last.cell === n) button.dataset.last = "";
    else delete button.dataset.last;
    button.disabled = !open || mark !== ".";
    button.setAttribute("aria-label", cellName(n) + " " + MARK_NAMES[mark]);
  });
  section.querySelectorAll(".naval-own [data-cell]").forEach((square) => {
    const n = Number(square.dataset.cell);
    square.dataset.mark = summary.hooks.own[n];
    if (last.shooter !== summary.seat && last.shooter >= 0 && last.cell === n) square.dataset.last = "";
    else delete square.dataset.last;
  });
  const fireButton = section.querySelector('button[data-action="fire"]');
  fireButton.disabled = !open || cell < 0;
  fireButton.hidden = summary.naval.phase !== PLAYING;
  const [mine, theirs] = summary.naval.sunk;
  for (const [which, mask] of [["mine", mine], ["theirs", theirs]]) {
    section.querySelectorAll(`.naval-fleet.${which} .naval-ship`).forEach((hull) => {
      if ((mask >> Number(hull.dataset.ship)) & 1) hull.dataset.sunk = "";
      else delete hull.dataset.sunk;
    });
  }
  const [ownLeft, theirLeft] = summary.naval.left;
  section.querySelector(".counts").textContent = summary.seat === 0 || summary.seat === 1
    ? `Ship cells left: yours ${ownLeft} · theirs ${theirLeft}` : "";
}

export default {
  id: 5,
  view: { words: 56, hash: { revision: 31, seat: 37, seed: 19, step: 43 } },
  summarise,
  piece,
  mount,
  draw,
};
