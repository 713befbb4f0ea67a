// Maze bombers on the phone: its view, how the page draws the arena, and
// the one input a turn the page sends.
//
// The view, the same for every playing seat (56 words): 0 format 1, 1 the
// phase (1 playing, 2 finished, 0 no game), 2 the ring's next turn to
// commit, 3 its last committed turn, 4 the seed, 5 the playing seats' mask,
// 6 the winners' mask, 7 0, 8..14 the crate rows 0..6, 15..18 the player
// words of seats 0..3, 19..30 0, 31..34 the bomb words of slots 0..3,
// 35..46 0, 47..53 the flame rows 0..6, 54 the last committed turn's hash,
// 55 the players whose phones dropped (bits 0..3 gone past their grace,
// bits 8..11 reconnecting within it). A row has bit x for column x of the 9 x 7 arena.
// Player word = x + 16 y + 256 alive + 512 active + 1024 facing + 4096 moving.
// Bomb word = owner + 8 x + 64 y + 512 stage + 4096 live; a slot that never
// held a bomb reads -1, so a bomb is live only for a word >= 0 whose live
// bit is set.
// Its hash: h = revision * 37 + seat * 41 + 31, then h * 43 + word.
//
// Inputs go through the room's lockstep ring, which commits a turn once
// every playing seat has sent it: the page sends [6, turn, input] once for
// each turn the view names as the next to commit, as soon as it passes the
// last turn sent, even when idle or out (the ring waits for every seat).
// The input is a direction (1 up, 2 right, 3 down, 4 left, else 0) and 8
// for a bomb; 0 once the seat's player is out. Every press of an arrow
// is kept until a turn the room accepted has carried it, so a tap that
// begins and ends between two turns still walks a cell; while no press
// waits, a turn carries the arrow held, so a hold walks until it is let go.
// A press of the bomb button is kept the same way and goes in one turn.
// Letting go of an arrow the last turn carried sends the next turn at once,
// ahead of the view naming it (the ring takes turns up to seven ahead): the
// room stops the bomber as soon as a seat has sent a turn letting go, so it
// walks no further than the release, however many turns sent before it are
// still to commit.

import { awayLine, goneOf, hasSeat, reconnectingOf, winnersLine, winnersOutcome } from "./seats.js";

const COMMAND_INPUT = 6;
const COLUMNS = 9;
const ROWS = 7;
const PLAYERS = 4;
const PLAYING = 1;
const FINISHED = 2;
const BOMB = 8;
const AWAY_WORD = 55;
// A turn whose input has not moved the ring on after this many views is
// sent again (the same input, which the room takes as a repeat): a message
// lost with a dropped connection must not hold the game up for good.
const RESEND_AFTER_VIEWS = 60;
// Presses kept at most while they wait for their turns.
const MAX_PRESSES = 4;
const ACCEPTED = 0;
const NEVER_ARRIVED = -2;  // the session's RESULT_NEVER_ARRIVED
// Turns the ring takes ahead of the next one to commit.
const RING_AHEAD = 7;

const rowsOf = (words, first) => words.slice(first, first + ROWS);

function decodePlayer(word) {
  return {
    x: word % 16,
    y: Math.trunc(word / 16) % 16,
    alive: Math.trunc(word / 256) % 2 === 1,
    active: Math.trunc(word / 512) % 2 === 1,
    facing: Math.trunc(word / 1024) % 4,
    moving: Math.trunc(word / 4096) % 2 === 1,
  };
}

// A live bomb, or null: owner, cell and fuse stage (1..7, 7 just planted).
function decodeBomb(word) {
  if (word < 0 || Math.trunc(word / 4096) % 2 !== 1) return null;
  return {
    owner: word % 8,
    x: Math.trunc(word / 8) % 8,
    y: Math.trunc(word / 64) % 8,
    stage: Math.trunc(word / 512) % 8,
  };
}

const isBlock = (x, y) => x === 0 || y === 0 || x === COLUMNS - 1 || y === ROWS - 1 || (x % 2 === 0 && y % 2 === 0);
const hasBit = (row, x) => ((row >> x) & 1) === 1;

// `seats` says which seat each player sits in (the room may seat them with
// gaps between): each player and bomb is drawn in its seat's colour.
function summarise(words, seat, seats = [0, 1, 2, 3]) {
  const phase = words[1];
  const seatOf = (player) => seats[player] ?? player;
  const players = words.slice(15, 15 + PLAYERS).map((word, player) => ({ ...decodePlayer(word), seat: seatOf(player) }));
  const own = seat >= 0 && seat < PLAYERS && players[seat].active ? players[seat] : null;
  const winners = words[6];
  const out = {
    status: "playing",
    result: "",
    hooks: {
      cell: own ? `${own.x},${own.y}` : "",
      alive: own && own.alive ? "1" : "0",
      turn: String(words[2]),
      away: String(goneOf(words[AWAY_WORD])),
      reconnecting: String(reconnectingOf(words[AWAY_WORD])),
    },
    // What the arena needs beyond the hooks.
    maze: {
      phase, nextTurn: words[2], seed: words[4], active: words[5], winners, away: words[AWAY_WORD],
      crates: rowsOf(words, 8), flames: rowsOf(words, 47), players,
      bombs: words.slice(31, 31 + PLAYERS).map(decodeBomb).filter((bomb) => bomb !== null)
        .map((bomb) => ({ ...bomb, seat: seatOf(bomb.owner) })),
    },
  };
  if (phase === FINISHED) {
    // The last player standing wins; those left standing when none of them
    // had a phone in the room share the win; nobody left standing is a draw.
    Object.assign(out, winnersOutcome(winners, seat, words[5]));
  }
  return out;
}

// No piece to show: each player is its seat's colour on the arena.
function piece() {
  return null;
}

// What each section remembers between draws: the held direction, the
// presses of arrows and of the bomb that no accepted turn has carried yet,
// the game (by its seed) and the ring's turn its last view named, the turn
// the page last sent for, that input, what of the
// presses the turn in flight carries, the views seen since without the
// ring moving on, what the arena shows, the last summary drawn and whether
// a release is still to be sent ahead.
const STATE = new WeakMap();

function element(doc, tag, className, text) {
  const el = doc.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

const DPAD = [
  { dir: 1, label: "Up", arrow: "\u25B2" },
  { dir: 4, label: "Left", arrow: "\u25C0" },
  { dir: 2, label: "Right", arrow: "\u25B6" },
  { dir: 3, label: "Down", arrow: "\u25BC" },
];

// A d-pad button walks while it is held down.
function holdButton(doc, state, entry) {
  const button = element(doc, "button", "mz-dir", entry.arrow);
  button.type = "button";
  button.dataset.dir = String(entry.dir);
  button.setAttribute("aria-label", entry.label);
  const release = () => {
    if (state.held === entry.dir) {
      state.held = 0;
      if (state.lastInput % BOMB === entry.dir) {
        state.releasing = true;
        sendAhead(state);
      }
    }
    delete button.dataset.held;
  };
  button.addEventListener("pointerdown", (event) => {
    if (button.setPointerCapture && event.pointerId !== undefined) {
      try { button.setPointerCapture(event.pointerId); } catch { /* a synthetic pointer */ }
    }
    state.held = entry.dir;
    if (state.presses.length < MAX_PRESSES) state.presses.push(entry.dir);
    button.dataset.held = "";
  });
  for (const name of ["pointerup", "pointercancel", "lostpointercapture"]) button.addEventListener(name, release);
  button.addEventListener("contextmenu", (event) => event.preventDefault());
  return button;
}

// Builds the arena and the controls inside the game's section;
// `controls.command` sends a command through the page.
function mount(section, controls) {
  const doc = section.ownerDocument;
  const state = {
    command: controls.command, lastResult: controls.lastResult, seatName: controls.seatName,
    held: 0, presses: [], bomb: false,
    seed: 0, ringTurn: 0, lastTurn: -1, lastInput: 0, inFlight: null, stalled: 0, arena: "", summary: null,
    releasing: false,
  };
  const status = element(doc, "p", "mz-status");
  const arena = element(doc, "div", "mz-arena");
  for (let y = 0; y < ROWS; y++) {
    for (let x = 0; x < COLUMNS; x++) {
      const cell = element(doc, "div", "mz-cell");
      cell.dataset.x = String(x);
      cell.dataset.y = String(y);
      arena.append(cell);
    }
  }
  const pad = element(doc, "div", "mz-dpad");
  for (const entry of DPAD) pad.append(holdButton(doc, state, entry));
  const bomb = element(doc, "button", "mz-bomb", "Bomb");
  bomb.type = "button";
  bomb.dataset.bomb = "";
  bomb.addEventListener("click", () => { state.bomb = true; });
  const controlsRow = element(doc, "div", "mz-controls");
  controlsRow.append(pad, bomb);
  // Once the game is over: who won, by name.
  const winners = element(doc, "p", "winners-line");
  winners.dataset.winner = "";
  // The players whose phones dropped, as the host's badges mark them.
  const away = element(doc, "p", "away-line");
  section.append(status, away, winners, arena, controlsRow);
  STATE.set(section, state);
}

// The input for the next turn: nothing once out, else the first press
// still waiting (or the held direction) and a waiting bomb.
function nextInput(state, own) {
  if (own === null || !own.alive) return 0;
  const direction = state.presses.length > 0 ? state.presses[0] : state.held;
  return direction + (state.bomb ? BOMB : 0);
}

// The room's answer to the turn in flight: accepted, the presses it carried
// are spent; refused, they wait for the next turn; lost with a dropped
// socket before it reached the room, that turn goes again too. False while
// the answer is not known (the socket dropped and the room is not back).
function takeAnswer(state) {
  if (state.inFlight === null) return true;
  const result = state.lastResult();
  if (result === null) return false;
  if (result === ACCEPTED) {
    if (state.inFlight.press) state.presses.shift();
    if (state.inFlight.bomb) state.bomb = false;
  } else if (result === NEVER_ARRIVED) {
    state.lastTurn = Math.min(state.lastTurn, state.inFlight.turn - 1);
  }
  state.inFlight = null;
  return true;
}

// Sends this turn's input; whether it went (not while another command of
// the page waits). Taken as sent before it goes: sending draws the page again.
function sendInput(state, own, turn) {
  const before = state.lastTurn;
  const releasing = state.releasing;
  const input = nextInput(state, own);
  state.lastTurn = turn;
  state.lastInput = input;
  state.stalled = 0;
  state.releasing = false;
  state.inFlight = { turn, press: input % BOMB !== 0 && state.presses.length > 0, bomb: input >= BOMB };
  if (state.command(COMMAND_INPUT, turn, input)) return true;
  state.lastTurn = before;
  state.inFlight = null;
  state.releasing = releasing;
  return false;
}

// The finger left an arrow the last turn carried: the turn after it goes
// now rather than when a view names it, while the ring takes it; once the
// room has answered the turn before (else the next view sends it).
function sendAhead(state) {
  const summary = state.summary;
  if (!state.releasing || summary === null || state.inFlight !== null) return;
  const m = summary.maze;
  if (m.phase !== PLAYING || !hasSeat(m.active, summary.seat) || summary.seat >= PLAYERS) return;
  const turn = Math.max(state.lastTurn + 1, m.nextTurn);
  if (turn > m.nextTurn + RING_AHEAD) return;
  sendInput(state, m.players[summary.seat], turn);
}

// One input a turn, for the view's next commit turn once it passes the last
// turn sent; never while another command of the page waits.
function sendTurn(state, summary, awaiting) {
  const m = summary.maze;
  if (m.phase !== PLAYING || !hasSeat(m.active, summary.seat) || summary.seat >= PLAYERS) return;
  // A new game starts its ring again, and nothing pressed or held for the
  // game before carries over. It is told by its seed, or, started again
  // with the same seed after one left mid-way (the page is not drawn while
  // the host shows the lobby), by the ring's turn going back.
  if (m.seed !== state.seed || m.nextTurn < state.ringTurn) {
    Object.assign(state, {
      seed: m.seed, lastTurn: -1, inFlight: null, releasing: false, presses: [], bomb: false, held: 0,
    });
  }
  state.ringTurn = m.nextTurn;
  if (awaiting || !takeAnswer(state)) return;
  const own = m.players[summary.seat];
  if (m.nextTurn > state.lastTurn) {
    sendInput(state, own, m.nextTurn);
  } else if (state.releasing) {
    sendAhead(state);
  } else if (m.nextTurn === state.lastTurn && ++state.stalled >= RESEND_AFTER_VIEWS) {
    state.stalled = 0;
    state.command(COMMAND_INPUT, state.lastTurn, state.lastInput);
  }
}

function statusText(summary) {
  const m = summary.maze;
  const own = summary.seat < PLAYERS ? m.players[summary.seat] : null;
  if (m.phase === FINISHED) return "Game over";
  if (m.phase !== PLAYING || own === null || !own.active) return "Watch the maze on the big screen.";
  return own.alive ? "Hold an arrow to walk. Bomb the crates!" : "You are out. Watch the others.";
}

function drawArena(arena, summary) {
  const doc = arena.ownerDocument;
  const m = summary.maze;
  for (const cell of arena.children) {
    const x = Number(cell.dataset.x);
    const y = Number(cell.dataset.y);
    cell.dataset.kind = isBlock(x, y) ? "block" : hasBit(m.crates[y], x) ? "crate" : "floor";
    if (hasBit(m.flames[y], x)) cell.dataset.flame = "";
    else delete cell.dataset.flame;
    const things = [];
    // A player standing on a bomb shows the bomb on top of it.
    m.players.forEach((player, number) => {
      if (!player.active || !player.alive || player.x !== x || player.y !== y) return;
      const mark = element(doc, "span", "mz-player");
      mark.dataset.seatColour = String(player.seat);
      mark.dataset.facing = String(player.facing);
      if (number === summary.seat) mark.dataset.own = "";
      // A player whose phone dropped stands dimmed, as on the host's screen.
      if (hasSeat(goneOf(m.away) | reconnectingOf(m.away), number)) mark.dataset.away = "";
      things.push(mark);
    });
    for (const bomb of m.bombs) {
      if (bomb.x !== x || bomb.y !== y) continue;
      const mark = element(doc, "span", "mz-bomb-mark");
      mark.dataset.stage = String(bomb.stage);
      mark.dataset.seatColour = String(bomb.seat);
      things.push(mark);
    }
    cell.replaceChildren(...things);
  }
}

// Draws the summary of the view (with the page's seat) into the section,
// then sends this turn's input when it is due.
function draw(section, summary, awaiting) {
  const state = STATE.get(section);
  const m = summary.maze;
  section.querySelector(".mz-status").textContent = statusText(summary);
  section.querySelector(".away-line").textContent = m.phase !== PLAYING ? ""
    : awayLine(m.away, m.active, (n) => (n === summary.seat ? "You" : state.seatName(m.players[n].seat)));
  section.querySelector(".winners-line").textContent = m.phase !== FINISHED ? ""
    : winnersLine(m.winners, m.active, summary.seat, (n) => state.seatName(m.players[n].seat));
  // The arena changes only with a step of the game, a view in six: the
  // others leave it be, so a page busy with views keeps up with its input.
  const arena = section.querySelector(".mz-arena");
  const shown = JSON.stringify([summary.seat, m.crates, m.flames, m.players, m.bombs, m.away]);
  if (state.arena !== shown) {
    drawArena(arena, summary);
    state.arena = shown;
  }
  const own = summary.seat >= 0 && summary.seat < PLAYERS ? summary.maze.players[summary.seat] : null;
  const open = summary.status === "playing" && own !== null && own.active && own.alive;
  section.querySelectorAll("button").forEach((button) => { button.disabled = !open; });
  if (!open) {
    state.held = 0;
    state.presses = [];
    state.bomb = false;
    state.releasing = false;
  }
  state.summary = summary;
  sendTurn(state, summary, awaiting);
}

export default {
  id: 3,
  view: { words: 56, hash: { revision: 37, seat: 41, seed: 31, step: 43 } },
  summarise,
  piece,
  mount,
  draw,
};
