// Caption party on the phone: its view, how the page draws a round, and the
// two commands a seat sends (its card, then its vote).
//
// The view of a playing seat (64 words): 0 format 1, 1 the phase (1
// choosing cards, 2 voting, 3 the round's results, 4 finished), 2 the
// viewing seat, 3 and 4 the playing seats' mask and count, 5 the round
// (1..3), 6 the rounds in a game (3), 7 the prompt id, 8 the phase timer in
// seconds, 9 and 10 who has submitted and who has voted (masks, not what),
// 11 the seat's own hand position (-1 none), 12 its vote (an entry, -1
// none), 13 the number of captions (0 while choosing), 14 the seat's own
// caption among them (-1 while choosing), 15 the winners' mask once the game
// is over, 16 and 17 the round's winning captions and their authors (with
// the results), 18..25 every seat's score, 26..29 the seat's four cards,
// 30..37 the captions' cards in their shuffled order (-1 while choosing,
// and for the empty place of a caption out of the vote because its author
// left), 38..45 their authors and 46..53 their votes (only with the
// results), 54 the playing seats whose phones dropped (bits 0..7 those
// gone, whom the room waits for no more; bits 8..15 those reconnecting
// within their grace), 55 1 while voting when the seat's vote was given
// back because the caption it voted for left with its author (word 12 is
// then -1 and the seat votes again, with ten seconds at least on the timer),
// else 0.
// Its hash: h = seat * 31 + revision * 37 + 17, then h * 43 + word.
//
// While choosing, a tap on one of the seat's four cards sends [12, position];
// while voting, a tap on a caption other than its own sends [13, entry]. A
// seat that lets the timer run out gets a card or a vote by default; a seat
// whose phone is gone gets neither and is marked "Offline" in the scores,
// as it is marked "Reconnecting" while the room holds its seat for it.
//
// The prompts, card texts and seat names are the host's own, from the
// page's kit (`controls.kit`).

import {
  SEATS, TOP_SCORE, awayMark, goneOf, hasSeat, reconnectWait, reconnectingOf, scoreListSeats, winnersOutcome,
} from "./seats.js";

const COMMAND_CARD = 12;
const COMMAND_VOTE = 13;
const HAND = 4;
const CHOOSING = 1;
const VOTING = 2;
const RESULTS = 3;
const FINISHED = 4;

function summarise(words, seat) {
  const phase = words[1];
  const count = words[13];
  const winners = words[15];
  const out = {
    status: "playing",
    result: "",
    hooks: {
      phase: String(phase),
      round: String(words[5]),
      prompt: String(words[7]),
      hand: words.slice(26, 26 + HAND).join(","),
      choice: String(words[11]),
      entries: words.slice(30, 30 + count).join(","),
      ownEntry: String(words[14]),
      vote: String(words[12]),
      scores: words.slice(18, 18 + SEATS).join(","),
      players: String(words[3]),
      submitted: String(words[9]),
      voted: String(words[10]),
      away: String(goneOf(words[54])),
      reconnecting: String(reconnectingOf(words[54])),
      voteGivenBack: String(words[55]),
    },
    // What the round needs beyond the hooks.
    caption: {
      phase, players: words[3], away: words[54], rounds: words[6], seconds: words[8], submitted: words[9], voted: words[10],
      winningEntries: words[16], authors: words.slice(38, 38 + count), votes: words.slice(46, 46 + count), winners,
    },
  };
  if (phase === FINISHED) {
    // Every seat with the top score wins; several of them share a draw, as
    // the room's end-of-game flow says it.
    Object.assign(out, winnersOutcome(winners, seat, words[3]));
  }
  return out;
}

// Nobody holds a piece of their own in caption party.
function piece() {
  return null;
}

const numbers = (text) => (text === "" ? [] : text.split(",").map(Number));

function plays(summary) {
  return summary.status === "playing" && hasSeat(summary.caption.players, summary.seat);
}

function canChoose(summary, awaiting) {
  return plays(summary) && summary.caption.phase === CHOOSING && summary.hooks.choice === "-1" && !awaiting;
}

function canVote(summary, awaiting, entry) {
  const cards = numbers(summary.hooks.entries);
  return plays(summary) && summary.caption.phase === VOTING && summary.hooks.vote === "-1" && !awaiting &&
    entry < cards.length && cards[entry] >= 0 && String(entry) !== summary.hooks.ownEntry;
}

// What each section remembers between draws: the kit's texts, and the
// summary and wait it was last drawn with, for a tap.
const STATE = new WeakMap();

const cardText = (kit, card) => kit.CAPTION_CARDS[card] || kit.CAPTION_CARDS[0];
const promptLines = (kit, id) => kit.CAPTION_PROMPTS[id] || kit.CAPTION_PROMPTS[kit.CAPTION_PROMPTS.length - 1];

function element(doc, tag, className, text) {
  const el = doc.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

function cardButton(doc, name, value, onTap) {
  const button = doc.createElement("button");
  button.type = "button";
  button.dataset[name] = String(value);
  button.append(element(doc, "span", "cp-text"), element(doc, "span", "cp-meta"));
  button.addEventListener("click", onTap);
  return button;
}

// Builds the round inside the game's section; `controls.command` sends a
// command through the page, `controls.kit` holds the texts.
function mount(section, controls) {
  const doc = section.ownerDocument;
  const top = element(doc, "div", "cp-top");
  top.append(element(doc, "span", "cp-round"), element(doc, "span", "cp-timer"));
  const prompt = element(doc, "div", "cp-prompt");
  prompt.append(element(doc, "span", "cp-prompt-label", "Caption this"), element(doc, "span", "cp-line"),
    element(doc, "span", "cp-line"));
  const hand = element(doc, "div", "cp-grid cp-hand");
  for (let position = 0; position < HAND; position++) {
    hand.append(cardButton(doc, "card", position, () => {
      const state = STATE.get(section);
      if (state.summary !== null && canChoose(state.summary, state.awaiting)) controls.command(COMMAND_CARD, position);
    }));
  }
  const entries = element(doc, "div", "cp-grid cp-entries");
  for (let entry = 0; entry < SEATS; entry++) {
    entries.append(cardButton(doc, "entry", entry, () => {
      const state = STATE.get(section);
      if (state.summary !== null && canVote(state.summary, state.awaiting, entry)) controls.command(COMMAND_VOTE, entry);
    }));
  }
  const hint = element(doc, "p", "cp-hint");
  const scores = element(doc, "ol", "cp-scores");
  section.append(top, prompt, hand, entries, hint, scores);
  STATE.set(section, { kit: { ...controls.kit, seatName: controls.seatName }, summary: null, awaiting: false });
}

function timerText(c, round) {
  if (c.phase === CHOOSING) return `${c.seconds} s to pick`;
  if (c.phase === VOTING) return `${c.seconds} s to vote`;
  if (c.phase === RESULTS) return (round < c.rounds ? "Next round in " : "Results in ") + `${c.seconds} s`;
  return "";
}

// The seats a phase still waits for, when only phones that dropped and are
// reconnecting keep it standing; else 0.
function waitingOnlyForReconnecting(c) {
  const done = c.phase === CHOOSING ? c.submitted : c.phase === VOTING ? c.voted : c.players;
  const waited = c.players & ~goneOf(c.away) & ~done & 0xff;
  return waited !== 0 && (waited & ~reconnectingOf(c.away)) === 0 ? waited : 0;
}

function hintText(kit, summary) {
  const c = summary.caption;
  const reconnecting = waitingOnlyForReconnecting(c);
  const waiting = reconnecting !== 0 ? `${reconnectWait(reconnecting, kit.seatName)}.` : "Waiting for others.";
  if (c.phase === CHOOSING) return summary.hooks.choice === "-1" ? "Pick your caption." : `Caption locked. ${waiting}`;
  if (c.phase === VOTING && summary.hooks.vote !== "-1") return `Vote locked. ${waiting}`;
  // The caption it voted for left with its author: it is asked again, told
  // why and how long it has (the room gives it ten seconds at least).
  if (c.phase === VOTING && summary.hooks.voteGivenBack === "1") {
    return `${kit.CAPTION_VOTE_GIVEN_BACK.hint} ${kit.CAPTION_VOTE_GIVEN_BACK.title} within ${c.seconds} s.`;
  }
  if (c.phase === VOTING) return "Vote for the funniest one.";
  if (c.phase === RESULTS) return "The reveal: see who wrote what.";
  if (c.phase === FINISHED) return "Party's over";
  return "";
}

function seatLabel(kit, summary, seat) {
  return seat === summary.seat ? "You" : kit.seatName(seat);
}

function dot(doc, kit, seat) {
  const span = element(doc, "span", "cp-dot");
  span.dataset.seatColour = String(seat);
  span.title = kit.seatName(seat);
  return span;
}

function setFlag(el, name, on) {
  if (on) el.dataset[name] = "";
  else delete el.dataset[name];
}

function drawHand(section, kit, summary, awaiting) {
  const cards = numbers(summary.hooks.hand);
  const choice = Number(summary.hooks.choice);
  const open = canChoose(summary, awaiting);
  section.querySelectorAll("button[data-card]").forEach((button) => {
    const position = Number(button.dataset.card);
    button.querySelector(".cp-text").textContent = cardText(kit, cards[position]);
    button.querySelector(".cp-meta").replaceChildren();
    setFlag(button, "own", position === choice);
    button.disabled = !open;
    button.setAttribute("aria-pressed", position === choice ? "true" : "false");
  });
}

function drawEntries(section, kit, summary, awaiting) {
  const doc = section.ownerDocument;
  const c = summary.caption;
  const cards = numbers(summary.hooks.entries);
  const own = Number(summary.hooks.ownEntry);
  const vote = Number(summary.hooks.vote);
  const results = c.phase === RESULTS || c.phase === FINISHED;
  section.querySelectorAll("button[data-entry]").forEach((button) => {
    const entry = Number(button.dataset.entry);
    // A caption out of the vote (its author left) is not shown.
    button.hidden = entry >= cards.length || cards[entry] < 0;
    if (button.hidden) return;
    button.querySelector(".cp-text").textContent = cardText(kit, cards[entry]);
    const meta = button.querySelector(".cp-meta");
    if (results) {
      const author = c.authors[entry];
      const votes = c.votes[entry];
      meta.replaceChildren(dot(doc, kit, author), element(doc, "span", "cp-author", seatLabel(kit, summary, author)),
        element(doc, "span", "cp-votes", `${votes} ${votes === 1 ? "vote" : "votes"}`));
    } else {
      meta.replaceChildren(entry === own ? element(doc, "span", "cp-author", "Your caption") : "");
    }
    setFlag(button, "mine", entry === own);
    setFlag(button, "voted", entry === vote);
    setFlag(button, "won", results && hasSeat(c.winningEntries, entry));
    button.disabled = !canVote(summary, awaiting, entry);
    button.setAttribute("aria-pressed", entry === vote ? "true" : "false");
  });
}

function drawScores(list, kit, summary) {
  const doc = list.ownerDocument;
  const c = summary.caption;
  const scores = numbers(summary.hooks.scores);
  const done = c.phase === CHOOSING ? c.submitted : c.phase === VOTING ? c.voted : 0;
  const doneText = c.phase === CHOOSING ? "picked" : "voted";
  list.replaceChildren();
  for (const seat of scoreListSeats(c.players, c.winners, c.phase === FINISHED)) {
    const item = element(doc, "li");
    item.dataset.seat = String(seat);
    if (seat === summary.seat) item.dataset.own = "";
    // Once the party is over its winners' rows are marked.
    const winner = c.phase === FINISHED && hasSeat(c.winners, seat);
    if (winner) item.dataset.winner = "";
    const name = element(doc, "span", "cp-name", seatLabel(kit, summary, seat));
    // A seat whose phone dropped reads "Reconnecting", then "Offline".
    const markText = winner ? TOP_SCORE : awayMark(c.away, seat) || (hasSeat(done, seat) ? doneText : "");
    const mark = element(doc, "span", "cp-done", markText);
    item.append(dot(doc, kit, seat), name, mark, element(doc, "span", "cp-score", String(scores[seat])));
    list.append(item);
  }
}

// Draws the summary of the view (with the page's seat) into the section.
function draw(section, summary, awaiting) {
  const state = STATE.get(section);
  state.summary = summary;
  state.awaiting = awaiting;
  const kit = state.kit;
  const c = summary.caption;
  const round = Number(summary.hooks.round);
  section.dataset.phase = String(c.phase);
  section.querySelector(".cp-round").textContent = `Round ${round} / ${c.rounds}`;
  section.querySelector(".cp-timer").textContent = timerText(c, round);
  const lines = promptLines(kit, Number(summary.hooks.prompt));
  section.querySelectorAll(".cp-line").forEach((line, n) => { line.textContent = lines[n]; });
  section.querySelector(".cp-hand").hidden = c.phase !== CHOOSING;
  section.querySelector(".cp-entries").hidden = c.phase === CHOOSING;
  drawHand(section, kit, summary, awaiting);
  drawEntries(section, kit, summary, awaiting);
  section.querySelector(".cp-hint").textContent = hintText(kit, summary);
  drawScores(section.querySelector(".cp-scores"), kit, summary);
}

export default {
  id: 8,
  view: { words: 64, hash: { revision: 37, seat: 31, seed: 17, step: 43 } },
  summarise,
  piece,
  mount,
  draw,
};
