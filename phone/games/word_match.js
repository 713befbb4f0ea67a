// Word match on the phone: its view, how the page draws the round, and the
// one command a pick sends.
//
// The view of a playing seat (49 words): 0 format 2, 1 the phase (1
// picking, 2 reveal, 3 finished, 0 no game), 2 the viewing seat, 3 and 4
// the playing seats' mask and count, 5 the round (1..5), 6 the rounds in a
// game (5), 7 the prompt id, 8 the pick timer in seconds, 9 and 10 who has
// picked (mask and count, not what), 11 the seat's own pick as a choice id
// (-1 none), 12..17 the choice ids of slots 0..5, 18..25 every seat's
// score, 26..33 every seat's revealed choice id (-1 while picking, and for
// a seat that did not pick), 34 the winners' mask, 35 the reveal timer, 36
// the game's identity, 37 the reveals so far, 38 and 39 the last reveal's
// round and who had picked in it, 40..47 the last reveal's choice ids, 48
// the playing seats whose phones dropped: bits 0..7 those gone (the round
// waits for none of them), bits 8..15 those reconnecting within their
// grace. Its hash: h = revision * 31 + seat * 37 + 19, then h * 43 + word.
//
// A choice id names a word by its value mod 6; every round offers the same
// six words in a new order. A tap on a word while the seat has not picked
// this round sends [9, slot]; the room locks it. After the reveal each word
// shows the seats that picked it, and a word two or more seats picked is a
// match: each of them scores a point per other seat with it.
//
// The words, prompts and seat names are the host's own, from the page's
// kit (`controls.kit`). A seat whose phone dropped is marked
// "Reconnecting" in the scores, then "Offline" once its grace has run out,
// as the host's seat list does.

import {
  SEATS, TOP_SCORE, awayMark, goneOf, hasSeat, reconnectWait, reconnectingOf, scoreListSeats, winnersOutcome,
} from "./seats.js";

const COMMAND_PICK = 9;
const SLOTS = 6;
const PICKING = 1;
const REVEAL = 2;
const FINISHED = 3;
const AWAY_WORD = 48;

function summarise(words, seat) {
  const phase = words[1];
  const winners = words[34];
  const out = {
    status: "playing",
    result: "",
    hooks: {
      phase: String(phase),
      round: String(words[5]),
      prompt: String(words[7]),
      choices: words.slice(12, 12 + SLOTS).join(","),
      pick: String(words[11]),
      scores: words.slice(18, 18 + SEATS).join(","),
      away: String(goneOf(words[AWAY_WORD])),
      reconnecting: String(reconnectingOf(words[AWAY_WORD])),
      players: String(words[3]),
      picked: String(words[9]),
    },
    // What the round needs beyond the hooks.
    wordMatch: {
      phase, players: words[3], away: words[AWAY_WORD], rounds: words[6], seconds: words[8], picked: words[9],
      revealed: words.slice(26, 26 + SEATS), revealSeconds: words[35], winners,
    },
  };
  if (phase === FINISHED) {
    // Every seat with the top score wins; several of them share a draw, as
    // the room's end-of-game flow says it.
    Object.assign(out, winnersOutcome(winners, seat, words[3]));
  }
  return out;
}

// Nobody holds a piece of their own in word match.
function piece() {
  return null;
}

function choiceIds(summary) {
  return summary.hooks.choices.split(",").map(Number);
}

function scoresOf(summary) {
  return summary.hooks.scores.split(",").map(Number);
}

// The seats whose revealed word is this choice id, in seat order.
function pickersOf(summary, id) {
  const seats = [];
  summary.wordMatch.revealed.forEach((revealed, seat) => {
    if (revealed === id && id > 0) seats.push(seat);
  });
  return seats;
}

function canPick(summary, awaiting) {
  return summary.status === "playing" && summary.wordMatch.phase === PICKING &&
    hasSeat(summary.wordMatch.players, summary.seat) && summary.hooks.pick === "-1" && !awaiting;
}

// What each section remembers between draws: the kit's texts, and the
// summary and wait it was last drawn with, for a tap.
const STATE = new WeakMap();

const wordOf = (kit, id) => kit.WORD_MATCH_WORDS[((id % SLOTS) + SLOTS) % SLOTS];
const promptOf = (kit, id) => kit.WORD_MATCH_PROMPTS[id] || kit.WORD_MATCH_NO_PROMPT;

function element(doc, tag, className, text) {
  const el = doc.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

// Builds the round inside the game's section; `controls.command` sends a
// command through the page, `controls.kit` holds the texts.
function mount(section, controls) {
  const doc = section.ownerDocument;
  const top = element(doc, "div", "wm-top");
  top.append(element(doc, "span", "wm-round"), element(doc, "span", "wm-timer"));
  const card = element(doc, "div", "wm-prompt");
  card.append(element(doc, "span", "wm-prompt-label", "Match the prompt"), element(doc, "span", "wm-prompt-text"));
  const grid = element(doc, "div", "wm-grid");
  for (let slot = 0; slot < SLOTS; slot++) {
    const button = doc.createElement("button");
    button.type = "button";
    button.dataset.slot = String(slot);
    button.append(element(doc, "span", "wm-word"), element(doc, "span", "wm-pickers"));
    button.addEventListener("click", () => {
      const state = STATE.get(section);
      if (state.summary !== null && canPick(state.summary, state.awaiting)) controls.command(COMMAND_PICK, slot);
    });
    grid.append(button);
  }
  const hint = element(doc, "p", "wm-hint");
  const scores = element(doc, "ol", "wm-scores");
  section.append(top, card, grid, hint, scores);
  STATE.set(section, { kit: { ...controls.kit, seatName: controls.seatName }, summary: null, awaiting: false });
}

function timerText(w, round) {
  if (w.phase === PICKING) return `${w.seconds} s to pick`;
  if (w.phase === REVEAL) return (round < w.rounds ? "Next round in " : "Results in ") + `${w.revealSeconds} s`;
  return "";
}

// The seats a round still waits for, when only phones that dropped and
// are reconnecting keep it standing; else 0.
function waitingOnlyForReconnecting(w) {
  const waited = w.players & ~goneOf(w.away) & ~w.picked & 0xff;
  return waited !== 0 && (waited & ~reconnectingOf(w.away)) === 0 ? waited : 0;
}

function hintText(summary, ownMatched, kit) {
  const w = summary.wordMatch;
  if (w.phase === PICKING) {
    if (summary.hooks.pick === "-1") return "Tap one word to lock.";
    const reconnecting = waitingOnlyForReconnecting(w);
    if (reconnecting !== 0) return `Locked in. ${reconnectWait(reconnecting, kit.seatName)}.`;
    return "Locked in. Waiting for the others.";
  }
  if (w.phase === REVEAL) return ownMatched ? "It's a match!" : "See who matched.";
  if (w.phase === FINISHED) return "Match over";
  return "";
}

function dot(doc, kit, seat) {
  const span = element(doc, "span", "wm-dot");
  span.dataset.seatColour = String(seat);
  span.title = kit.seatName(seat);
  return span;
}

function seatLabel(kit, summary, seat) {
  return seat === summary.seat ? "You" : kit.seatName(seat);
}

function drawScores(list, kit, summary) {
  const doc = list.ownerDocument;
  const w = summary.wordMatch;
  const scores = scoresOf(summary);
  list.replaceChildren();
  for (const seat of scoreListSeats(w.players, w.winners, w.phase === FINISHED)) {
    const item = element(doc, "li");
    item.dataset.seat = String(seat);
    if (seat === summary.seat) item.dataset.own = "";
    // Once the match is over its winners' rows are marked.
    const winner = w.phase === FINISHED && hasSeat(w.winners, seat);
    if (winner) item.dataset.winner = "";
    const name = element(doc, "span", "wm-name", seatLabel(kit, summary, seat));
    // A seat whose phone dropped reads "Reconnecting", then "Offline".
    const away = awayMark(w.away, seat);
    if (away) item.dataset.away = "";
    const picked = element(doc, "span", "wm-picked",
      winner ? TOP_SCORE : away || (w.phase === PICKING && hasSeat(w.picked, seat) ? "picked" : ""));
    item.append(dot(doc, kit, seat), name, picked, element(doc, "span", "wm-score", String(scores[seat])));
    list.append(item);
  }
}

// Draws the summary of the view (with the page's seat) into the section.
function draw(section, summary, awaiting) {
  const state = STATE.get(section);
  state.summary = summary;
  state.awaiting = awaiting;
  const kit = state.kit;
  const doc = section.ownerDocument;
  const w = summary.wordMatch;
  const round = Number(summary.hooks.round);
  const pick = Number(summary.hooks.pick);
  const shown = w.phase === REVEAL || w.phase === FINISHED;
  section.dataset.phase = String(w.phase);
  section.querySelector(".wm-round").textContent = `Round ${round} / ${w.rounds}`;
  section.querySelector(".wm-timer").textContent = timerText(w, round);
  section.querySelector(".wm-prompt-text").textContent = promptOf(kit, Number(summary.hooks.prompt));
  const open = canPick(summary, awaiting);
  const ids = choiceIds(summary);
  let ownMatched = false;
  section.querySelectorAll("button[data-slot]").forEach((button) => {
    const id = ids[Number(button.dataset.slot)];
    const pickers = shown ? pickersOf(summary, id) : [];
    const matched = pickers.length > 1;
    const own = id === pick || (shown && pickers.includes(summary.seat));
    if (own && matched) ownMatched = true;
    button.querySelector(".wm-word").textContent = wordOf(kit, id);
    button.querySelector(".wm-pickers").replaceChildren(...pickers.map((seat) => dot(doc, kit, seat)));
    if (own) button.dataset.own = "";
    else delete button.dataset.own;
    if (matched) button.dataset.matched = "";
    else delete button.dataset.matched;
    button.disabled = !open;
    button.setAttribute("aria-pressed", own ? "true" : "false");
  });
  section.querySelector(".wm-hint").textContent = hintText(summary, ownMatched, kit);
  drawScores(section.querySelector(".wm-scores"), kit, summary);
}

export default {
  id: 6,
  view: { words: 49, hash: { revision: 31, seat: 37, seed: 19, step: 43 } },
  summarise,
  piece,
  mount,
  draw,
};
