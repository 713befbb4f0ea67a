// Overhead rally on the phone: its view, the race as the page shows it, and
// the steering buttons that send the seat's input.
//
// Every car's seat sees the same 57 words: 0 format 3, 1 the phase (1
// racing, its countdown included; 2 finished), 2 the turn a seat asks for
// (a multiple of 6 at least 12 ticks ahead), 3 the race's tick, 4 the seed,
// 5 and 6 the cars' mask and count, 7 the winners' mask, 8 the input delay
// (12), 9 the laps of a race (3), 10 the countdown (10 down to 0), 11 the
// race's hash, 12 the last tick run, 13 a desync flag, then four words a
// car i (14 + 4i: x, y, the car word, the input in effect), 46 the ticks
// run, 47 the session epoch, 48 + i car i's place in the race's running
// order (0 for no car), the one the host shows, and 56 the cars whose
// phones dropped (bits 0..7 gone past their grace, bits 8..15 reconnecting
// within it), which the host marks over their cars. The car word holds the
// heading in bits 0..4, the speed in 5..9, laps done in 10..11, the next
// checkpoint in 12..13, a collision in 14, active in 15 and contacts from
// bit 16.
// Its hash has no seat term: h = revision * 37 + 23, then h * 43 + word.
//
// The seat holds buttons: left (1), right (2) and brake (4), with any
// fingers at once; left with right steers nowhere. Its input 0..6 goes out
// as [15, turn, input] when it changes, for the view's turn + 6 (a turn's
// margin for the trip and the room's one message a tick; the room takes
// turns 12 to 240 ticks ahead), and always at least a turn (6 ticks) after
// the input sent before, so every input the room takes is in effect for a
// turn at least. A press counts even when it ends before it could be sent:
// its button stays in the input until a command the room accepted carried
// it. A refused input (7: its turn came too late) goes again with a fresh
// turn, and from then on with a turn more of margin (up to a second's),
// which an unbroken run of accepted inputs takes back a turn at a time.
// Nothing is sent while nothing changes: the race keeps the last input,
// as the car's input in the view shows once its turn has passed; a car
// shown with another (its phone dropped, and the room let it go) is sent
// the wanted input again.
// Each race starts the sending afresh, whatever the page saw before it (a
// race left mid-way, a finished one, the lobby or another game): a race is
// told from the one drawn before by its session, its seed and its tick,
// which starts again from 0.

import { SEATS, awayLine, goneOf, hasSeat, reconnectingOf, winnersLine, winnersOutcome } from "./seats.js";

const COMMAND_INPUT = 15;
const REFUSED_TURN = 7;
const TURN = 6;
const TURN_MARGIN = TURN;
const MOST_MARGIN = 60;
// Accepted inputs in a row that take a turn of margin back.
const ACCEPTED_TO_NARROW = 4;
// The furthest ahead of the race's tick the page names a turn; the room
// refuses one beyond 240.
const FURTHEST_TURN = 180;
const ACCEPTED = 0;
const RACING = 1;
const FINISHED = 2;
const LEFT = 1;
const RIGHT = 2;
const BRAKE = 4;
const CONTROLS = [[LEFT, "Left"], [BRAKE, "Brake"], [RIGHT, "Right"]];
const AWAY_WORD = 56;

const carWord = (words, car) => words[16 + 4 * car];
const lapOf = (word) => (word >> 10) & 3;
const checkpointOf = (word) => (word >> 12) & 3;
const headingOf = (word) => word & 31;

function phaseName(phase, countdown) {
  if (phase === FINISHED) return "finished";
  if (phase === RACING) return countdown > 0 ? "countdown" : "racing";
  return "waiting";
}

// The seat's place, as the race keeps it.
const placeOf = (words, seat) => words[48 + seat];

// `seats` says which seat each car's player sits in (the room may seat them
// with gaps between).
function summarise(words, seat, seats = [0, 1, 2, 3, 4, 5, 6, 7]) {
  const phase = words[1];
  const countdown = words[10];
  const car = seat >= 0 && seat < SEATS && hasSeat(words[5], seat);
  const own = car ? carWord(words, seat) : 0;
  const winners = words[7];
  const out = {
    status: "playing",
    result: "",
    hooks: {
      phase: phaseName(phase, countdown),
      countdown: String(countdown),
      lap: String(lapOf(own)),
      checkpoint: String(checkpointOf(own)),
      place: car ? String(placeOf(words, seat)) : "0",
      input: car ? String(words[17 + 4 * seat]) : "0",
      heading: String(headingOf(own)),
      away: String(goneOf(words[AWAY_WORD])),
      reconnecting: String(reconnectingOf(words[AWAY_WORD])),
    },
    // What the section needs beyond the hooks.
    rally: {
      phase, turn: words[2], tick: words[3], seed: words[4], session: words[47], cars: words[6], laps: words[9], car,
      winners, players: words[5], seats,
      away: words[AWAY_WORD],
    },
  };
  if (phase === FINISHED) {
    // Cars finishing on one tick all win; several of them share a draw.
    Object.assign(out, winnersOutcome(winners, seat, words[5]));
  }
  return out;
}

// Nobody holds a piece of their own in the rally.
function piece() {
  return null;
}

// The input of the held buttons: left with right steers nowhere.
export function heldInput(held) {
  let input = 0;
  for (const control of held.values()) input |= control;
  if ((input & (LEFT | RIGHT)) === (LEFT | RIGHT)) input &= BRAKE;
  return input;
}

// What each section remembers: the page's controls, the fingers on the
// buttons (pointer id -> control), the buttons pressed that no accepted
// input has carried yet, the last view's summary and wait, the input the
// room last accepted and its turn, the input in flight, the margin of its
// turn, and the view's turn a refused input was sent from.
const STATE = new WeakMap();

function element(doc, tag, className, text) {
  const el = doc.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

// The input wanted now: the buttons held and those pressed but not yet
// carried.
const wantedInput = (state) => heldInput([...state.held.values(), ...state.latched]);

// Sends the wanted input when it differs from the one the room last
// accepted, while the race runs and nothing else waits; after a refusal
// only from a fresh view.
function sendHeld(section) {
  const state = STATE.get(section);
  const s = state.summary;
  if (s === null || s.status !== "playing" || !s.rally.car || s.rally.phase !== RACING) return;
  if (state.awaiting || state.inFlight !== null || s.rally.turn === state.refusedFrom) return;
  const input = wantedInput(state);
  if (input === state.sent) {
    state.latched.clear();  // the car has these already
    return;
  }
  const turn = Math.max(s.rally.turn + state.margin, state.lastTurn + TURN);
  if (turn > s.rally.tick + FURTHEST_TURN) return;  // taken once the race comes closer
  if (state.controls.command(COMMAND_INPUT, turn, input)) {
    state.inFlight = { turn, input, from: s.rally.turn, latched: [...state.latched] };
  }
}

// The answer to the input in flight. Accepted, it is the car's from its
// turn on and the presses it carried are spent; refused, it goes again
// from a fresh view, with a turn more of margin.
function takeAnswer(state) {
  if (state.inFlight === null || state.awaiting) return;
  const sent = state.inFlight;
  state.inFlight = null;
  if (state.controls.lastResult() !== ACCEPTED) {
    if (state.controls.lastResult() === REFUSED_TURN) state.margin = Math.min(MOST_MARGIN, state.margin + TURN);
    state.refusedFrom = sent.from;
    state.accepted = 0;
    return;
  }
  state.sent = sent.input;
  state.lastTurn = sent.turn;
  for (const control of sent.latched) state.latched.delete(control);
  state.accepted += 1;
  if (state.accepted >= ACCEPTED_TO_NARROW && state.margin > TURN_MARGIN) {
    state.margin -= TURN;
    state.accepted = 0;
  }
}

// The button under a finger, or null.
function controlAt(doc, x, y) {
  const hit = doc.elementFromPoint(x, y);
  const button = hit === null ? null : hit.closest("button[data-control]");
  return button === null ? null : Number(button.dataset.control);
}

function showHeld(section) {
  const state = STATE.get(section);
  const held = new Set(state.held.values());
  section.querySelectorAll("button[data-control]").forEach((button) => {
    const on = held.has(Number(button.dataset.control));
    if (on) button.dataset.held = "";
    else delete button.dataset.held;
  });
}

// Fingers press, slide between and leave the buttons; each change of the
// held input may send it.
function followFingers(section, pad) {
  const doc = section.ownerDocument;
  const state = STATE.get(section);
  const update = (event, down) => {
    const control = down ? controlAt(doc, event.clientX, event.clientY) : null;
    if (control !== null && control !== state.held.get(event.pointerId)) state.latched.add(control);
    if (control === null) state.held.delete(event.pointerId);
    else state.held.set(event.pointerId, control);
    showHeld(section);
    sendHeld(section);
  };
  pad.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    if (pad.hasPointerCapture && pad.setPointerCapture) {
      try { pad.setPointerCapture(event.pointerId); } catch { /* a synthetic pointer cannot be captured */ }
    }
    update(event, true);
  });
  pad.addEventListener("pointermove", (event) => {
    if (state.held.has(event.pointerId)) update(event, true);
  });
  for (const end of ["pointerup", "pointercancel"]) pad.addEventListener(end, (event) => update(event, false));
  pad.addEventListener("contextmenu", (event) => event.preventDefault());
}

// Builds the race's panel and buttons inside the game's section;
// `controls.command` sends a command through the page and says whether it
// went, `controls.lastResult` is the room's last answer.
function mount(section, controls) {
  const doc = section.ownerDocument;
  const board = element(doc, "div", "ra-board");
  board.append(element(doc, "span", "ra-lap"), element(doc, "span", "ra-place"));
  const call = element(doc, "p", "ra-call");
  const pad = element(doc, "div", "ra-pad");
  for (const [control, label] of CONTROLS) {
    const button = doc.createElement("button");
    button.type = "button";
    button.dataset.control = String(control);
    button.textContent = label;
    pad.append(button);
  }
  const hint = element(doc, "p", "ra-hint", "Hold Left or Right to steer and Brake to slow down, with any fingers.");
  // Once the race is over: who won, by name.
  const winners = element(doc, "p", "winners-line");
  winners.dataset.winner = "";
  // The cars whose phones dropped, still counted in the places: named, as
  // the host's tags over the cars name them.
  const away = element(doc, "p", "away-line");
  section.append(board, call, away, winners, pad, hint);
  STATE.set(section, {
    controls, held: new Map(), latched: new Set(), summary: null, awaiting: false,
    sent: 0, lastTurn: -1, inFlight: null, margin: TURN_MARGIN, accepted: 0, refusedFrom: -1,
  });
  followFingers(section, pad);
}

function callText(summary) {
  const phase = summary.hooks.phase;
  const countdown = Number(summary.hooks.countdown);
  if (phase === "countdown") return `Ready... ${countdown >= 7 ? 3 : countdown >= 4 ? 2 : 1}`;
  if (phase === "racing") return summary.rally.car ? "Go!" : "";
  if (phase === "finished") return ["won", "shared"].includes(summary.result) ? "Winner!" : "Finished";
  return "Waiting for racers";
}

// Whether the view is of another race than the one drawn last: none was
// drawn, that one was over, the session or the seed differ, or the race's
// tick went back. The page is not drawn while the host shows the lobby or
// another game, so a race left mid-way may be the last one drawn when the
// next one starts, with the seed and the session it had too: its tick
// starts again from 0.
function newRace(last, summary) {
  if (last === null || last.rally.phase !== RACING) return true;
  const [was, is] = [last.rally, summary.rally];
  return is.session !== was.session || is.seed !== was.seed || is.tick < was.tick;
}

// Draws the summary of the view (with the page's seat) into the section,
// and sends the held input if the race has moved on since.
function draw(section, summary, awaiting) {
  const state = STATE.get(section);
  const first = newRace(state.summary, summary);
  state.summary = summary;
  state.awaiting = awaiting;
  // The first view of a race: the input to change from is the car's own,
  // and nothing of the race before (its turns, its answers) carries over.
  if (first && summary.rally.phase === RACING) {
    Object.assign(state, {
      sent: Number(summary.hooks.input), lastTurn: -1, inFlight: null, margin: TURN_MARGIN, accepted: 0, refusedFrom: -1,
    });
    state.latched.clear();
  }
  takeAnswer(state);
  // Once the race has run past the turn of the last input the room took,
  // the car's input in effect is the one to change from: the room lets a
  // car whose phone dropped run straight, and drops any input of its
  // still to come, so a page back from a drop sends what it holds again.
  if (!awaiting && state.inFlight === null && summary.rally.phase === RACING && summary.rally.tick > state.lastTurn) {
    state.sent = Number(summary.hooks.input);
  }
  const r = summary.rally;
  const racing = r.phase === RACING && summary.status === "playing";
  // The lap the car is on while racing; the laps it completed once over.
  const lap = Number(summary.hooks.lap) + (r.phase === FINISHED ? 0 : 1);
  section.querySelector(".ra-lap").textContent = `Lap ${Math.min(lap, r.laps)} / ${r.laps}`;
  section.querySelector(".ra-place").textContent = r.car ? `Place ${summary.hooks.place} / ${r.cars}` : "";
  section.querySelector(".ra-call").textContent = callText(summary);
  section.querySelector(".away-line").textContent = r.phase !== RACING ? ""
    : awayLine(r.away, r.players, (n) => (n === summary.seat ? "You" : state.controls.seatName(r.seats[n] ?? n)));
  section.querySelector(".winners-line").textContent = r.phase !== FINISHED ? ""
    : winnersLine(r.winners, r.players, summary.seat, (n) => state.controls.seatName(r.seats[n] ?? n));
  section.querySelectorAll("button[data-control]").forEach((button) => { button.disabled = !racing || !r.car; });
  if (!racing) {
    state.held.clear();
    state.latched.clear();
    showHeld(section);
  }
  // After the page has drawn: a send shows the page again.
  queueMicrotask(() => sendHeld(section));
}

export default {
  id: 10,
  view: { words: 57, hash: { revision: 37, seat: 0, seed: 23, step: 43 } },
  summarise,
  piece,
  mount,
  draw,
};
