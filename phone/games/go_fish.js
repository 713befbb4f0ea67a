// Go fish on the phone: its view, how the page draws a seat's hand and the
// table, and the one command an ask sends.
//
// The view, one per seat (48 words): 0 layout version 1, 1 the phase (1
// playing, 2 finished, 0 none), 2 the seat to move (-1 none), 3 the cards
// left in the pond, 4..16 this seat's count of each rank (0 the ace, 1..9
// the two to the ten, 10 jack, 11 queen, 12 king), 17 its books, 18 its hand
// size, then for each seat s 0..7: 19 + 3s its hand size, 20 + 3s its books,
// 21 + 3s whether it plays; 43 the last public action, 44 the winners mask,
// 45 the playing seats' mask, 46 their number, 47 the books laid down, 48
// the playing seats whose phone has dropped: bits 0..7 those gone (the turn
// passes them over until they are back), bits 8..15 those reconnecting
// within their grace (the turn waits for them). Its hash: h = revision * 31 + seat * 37 + 23, then
// h * 43 + word.
//
// The last public action is a code: 100000 + 1000 asker + 100 target + rank
// (asked; cards passed, or the pond was empty), 200000 + 1000 asker + rank
// (fished the asked rank, which made no book: the asker goes again), 210000
// + 1000 asker + 100 target + 1 (fished another rank, which stays hidden),
// 220000 + 1000 asker + 100 target + rank (nothing passed and the pond was
// empty, so the turn went on), 230000 + 1000 asker + rank (fished the asked
// rank and it completed a book). The last-move card's words for each are
// the host's own, from the page's kit (`controls.kit`).
//
// An ask is three taps on the seat's turn: one of its ranks (only the ranks
// it holds have a card to tap), one of the other playing seats, then Ask,
// which sends [4, target, rank]. The room judges the ask.
import { OFFLINE, RECONNECTING, goneOf, reconnectWait, reconnectingOf, winnersOutcome } from "./seats.js";

const COMMAND_ASK = 4;
const RANKS = 13;
const SEATS = 8;
const PLAYING = 1;
const FINISHED = 2;
const FIRST_RANK_WORD = 4;
const FIRST_SEAT_WORD = 19;
const ACTION_WORD = 43;
const WINNERS_WORD = 44;
const PLAYING_MASK_WORD = 45;
const AWAY_MASK_WORD = 48;

// As the host's screen labels the ranks.
const RANK_LABELS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"];


// The go fish art's cells (8 x 2, numbered row by row): the fish on the
// hand's cards and the pond's ask, the pond, a book, cards passed and a line
// cast into the pond.
const CELL_FISH = 3;
const CELL_POND = 4;
const CELL_BOOK = 5;
const CELL_PASSED = 9;
const CELL_FISHING = 10;
// The last-move card's picture by kind: a lucky fish came from the pond, so
// it shows the line cast, as a miss does.
const LAST_MOVE_CELLS = [CELL_FISH, CELL_PASSED, CELL_FISHING, CELL_FISHING, CELL_FISHING, CELL_PASSED];

const bit = (mask, seat) => seat >= 0 && seat < SEATS && ((mask >> seat) & 1) === 1;

// An action code taken apart: its kind (1 asked, 2 fished the asked rank
// without a book, 3 fished another rank, 4 nothing passed with the pond
// empty, 5 fished the asked rank and completed its book), asker, target and
// rank (-1 where the code has none); kind 0 for a code that does not fit the
// playing seats.
function decodeAction(code, mask) {
  const none = { kind: 0, asker: -1, target: -1, rank: -1 };
  let kind = 0;
  let base = 0;
  if (code >= 100000 && code <= 199999) [kind, base] = [1, 100000];
  else if (code >= 200000 && code <= 209999) [kind, base] = [2, 200000];
  else if (code >= 210000 && code <= 219999) [kind, base] = [3, 210000];
  else if (code >= 220000 && code <= 229999) [kind, base] = [4, 220000];
  else if (code >= 230000 && code <= 239999) [kind, base] = [5, 230000];
  else return none;
  const fishedAsked = kind === 2 || kind === 5;
  const asker = Math.floor((code - base) / 1000);
  const target = fishedAsked ? -1 : Math.floor((code - base) / 100) % 10;
  const rank = kind === 1 || kind === 4 ? (code - base) % 100 : fishedAsked ? (code - base) % 1000 : -1;
  if (!bit(mask, asker)) return none;
  if (!fishedAsked && (!bit(mask, target) || target === asker)) return none;
  if (kind !== 3 && (rank < 0 || rank >= RANKS)) return none;
  if (kind === 3 && code % 100 !== 1) return none;
  return { kind, asker, target, rank };
}

function summarise(words, seat) {
  const counts = words.slice(FIRST_RANK_WORD, FIRST_RANK_WORD + RANKS);
  const seats = [];
  for (let s = 0; s < SEATS; s++) {
    const at = FIRST_SEAT_WORD + 3 * s;
    seats.push({
      hand: words[at], books: words[at + 1], plays: words[at + 2] === 1,
      away: bit(goneOf(words[AWAY_MASK_WORD]), s), reconnecting: bit(reconnectingOf(words[AWAY_MASK_WORD]), s),
    });
  }
  const winners = words[WINNERS_WORD];
  const out = {
    status: "playing",
    result: "",
    hooks: {
      hand: counts.join(""),
      books: seats.map((s) => s.books).join(","),
      pond: String(words[3]),
      turn: String(words[2]),
      winners: String(winners),
      away: String(goneOf(words[AWAY_MASK_WORD])),
      reconnecting: String(reconnectingOf(words[AWAY_MASK_WORD])),
    },
    // What the table needs beyond the hooks.
    goFish: {
      phase: words[1], counts, seats, totalBooks: words[47],
      action: decodeAction(words[ACTION_WORD], words[45]),
    },
  };
  if (words[1] === FINISHED) Object.assign(out, winnersOutcome(winners, seat, words[PLAYING_MASK_WORD]));
  return out;
}

// Go fish deals no piece of its own to a seat.
function piece() {
  return null;
}

// What each section remembers between draws: the chosen rank and seat, the
// summary and wait it was last drawn with, so that a tap can draw again,
// and the buttons it keeps for every rank and seat (only the open choices
// are in the page).
const STATE = new WeakMap();

function myTurn(summary) {
  return summary.status === "playing" && summary.goFish.phase === PLAYING &&
    summary.hooks.turn === String(summary.seat);
}

function holds(summary, rank) {
  return rank >= 0 && rank < RANKS && summary.goFish.counts[rank] > 0;
}

function canTarget(summary, seat) {
  return seat >= 0 && seat < SEATS && seat !== summary.seat && summary.goFish.seats[seat].plays;
}

// The choices still standing: a rank while the seat holds it and a seat
// while it plays, and neither off the seat's turn.
function keepChoices(state, summary) {
  const mine = myTurn(summary);
  if (!mine || !holds(summary, state.rank)) state.rank = -1;
  if (!mine || !canTarget(summary, state.target)) state.target = -1;
}

function choose(section, what, value) {
  const state = STATE.get(section);
  const summary = state.summary;
  if (summary === null || state.awaiting || !myTurn(summary)) return;
  state[what] = value;
  draw(section, summary, state.awaiting);
}

function ask(section, controls) {
  const state = STATE.get(section);
  const summary = state.summary;
  if (summary === null || state.awaiting || !myTurn(summary)) return;
  if (!holds(summary, state.rank) || !canTarget(summary, state.target)) return;
  const [target, rank] = [state.target, state.rank];
  state.rank = -1;
  state.target = -1;
  controls.command(COMMAND_ASK, target, rank);  // the page draws again with the ask on its way
}

function element(doc, tag, className, text) {
  const el = doc.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

function icon(doc, cell) {
  const el = element(doc, "span", "fish-icon");
  el.dataset.cell = String(cell);
  el.setAttribute("aria-hidden", "true");
  return el;
}

function counter(doc, name, cell, label) {
  const box = element(doc, "div", "fish-counter");
  box.dataset.counter = name;
  box.append(icon(doc, cell), element(doc, "strong", "fish-count"), element(doc, "span", "fish-label", label));
  return box;
}

function rankButton(doc, section, rank) {
  const b = element(doc, "button", "fish-card");
  b.type = "button";
  b.dataset.rank = String(rank);
  b.append(element(doc, "span", "fish-rank", RANK_LABELS[rank]), icon(doc, CELL_FISH),
    element(doc, "span", "fish-held"));
  b.addEventListener("click", () => choose(section, "rank", rank));
  return b;
}

function seatRow(doc, section, seat, tag) {
  const row = element(doc, tag, "fish-seat");
  if (tag === "button") {
    row.type = "button";
    row.dataset.seat = String(seat);
    row.addEventListener("click", () => choose(section, "target", seat));
  }
  row.dataset.seatColour = String(seat);
  const books = element(doc, "span", "fish-seat-books");
  books.append(icon(doc, CELL_BOOK), element(doc, "strong"));
  row.append(element(doc, "span", "swatch"), element(doc, "span", "fish-seat-name"),
    element(doc, "span", "fish-seat-hand"), books);
  return row;
}

// Builds the table, the seats, the hand and the ask button inside the
// game's section; `controls.command` sends a command through the page,
// `controls.seatName` names a seat as the page does everywhere and
// `controls.kit` holds the last-move card's words.
function mount(section, controls) {
  const doc = section.ownerDocument;
  const table = element(doc, "div", "fish-table");
  const last = element(doc, "div", "fish-last");
  const lastText = element(doc, "div");
  lastText.append(element(doc, "p", "fish-label", "Last move"), element(doc, "p", "fish-last-text"),
    element(doc, "p", "fish-last-detail"));
  last.append(icon(doc, CELL_FISH), lastText);
  table.append(counter(doc, "pond", CELL_POND, "Pond"), counter(doc, "books", CELL_BOOK, "Books"), last);
  const askButton = element(doc, "button", "fish-ask", "Ask!");
  askButton.type = "button";
  askButton.dataset.action = "ask";
  askButton.addEventListener("click", () => ask(section, controls));
  const hand = element(doc, "div", "fish-hand-area");
  hand.append(element(doc, "div", "fish-hand"), askButton);
  section.append(table, element(doc, "p", "turn"), element(doc, "div", "fish-seats"), hand);
  const empty = element(doc, "p", "fish-empty", "Your hand is empty");
  const ranks = Array.from({ length: RANKS }, (_, rank) => rankButton(doc, section, rank));
  const rows = Array.from({ length: SEATS }, (_, seat) => seatRow(doc, section, seat, "button"));
  const own = Array.from({ length: SEATS }, (_, seat) => seatRow(doc, section, seat, "div"));
  STATE.set(section, {
    rank: -1, target: -1, summary: null, awaiting: false, seatName: controls.seatName, ranks, rows, own, empty,
    lastMoves: controls.kit.GO_FISH_LAST_MOVES,
  });
}

function cardsText(count) {
  return count === 1 ? "1 card" : count + " cards";
}

// "a 7", "an 8", "an A".
function aRank(rank) {
  const label = RANK_LABELS[rank];
  return (label === "A" || label === "8" ? "an " : "a ") + label;
}

// Who made the last move and with whom, from the seat's side.
function actionDetail(action, seat, name) {
  if (action.kind === 0) return "";
  const who = action.asker === seat ? "You" : name(action.asker);
  const whom = action.target === seat ? "you" : name(action.target);
  if (action.kind === 1 || action.kind === 4) return `${who} asked ${whom} for ${aRank(action.rank)}`;
  if (action.kind === 2 || action.kind === 5) return `${who} fished ${aRank(action.rank)}`;
  return `${who} asked ${whom} and went fishing`;
}

function winnersText(summary, name) {
  const winners = [];
  for (let s = 0; s < SEATS; s++) if (bit(Number(summary.hooks.winners), s)) winners.push(s);
  if (winners.length > 1) return "Tie game";
  if (winners.length === 0) return "";
  return winners[0] === summary.seat ? "You win" : name(winners[0]) + " wins";
}

function turnText(summary, state, name) {
  const fish = summary.goFish;
  if (fish.phase === FINISHED) return winnersText(summary, name);
  if (fish.phase !== PLAYING) return "";
  const turn = Number(summary.hooks.turn);
  // The turn stands while its player's phone reconnects: the line says so.
  if (!myTurn(summary) && fish.seats[turn] !== undefined && fish.seats[turn].reconnecting) {
    return reconnectWait(1 << turn, name);
  }
  if (!myTurn(summary)) return name(turn) + "'s turn";
  if (state.rank < 0) return "Your turn: pick a card";
  if (state.target < 0) return "Pick a player";
  return `Ask ${name(state.target)} for ${aRank(state.rank)}?`;
}

function mark(el, name, on) {
  if (on) el.dataset[name] = "";
  else delete el.dataset[name];
}

function drawSeat(row, summary, seat, name) {
  const info = summary.goFish.seats[seat];
  row.querySelector(".fish-seat-name").textContent = seat === summary.seat ? "You" : name(seat);
  // A seat whose phone dropped says so where its cards are counted, as the
  // host's seat list does: "Reconnecting" within its grace, then "Offline".
  const away = info.away ? OFFLINE : info.reconnecting ? RECONNECTING : "";
  row.querySelector(".fish-seat-hand").textContent = cardsText(info.hand) + (away ? " · " + away : "");
  mark(row, "away", info.away || info.reconnecting);
  row.querySelector(".fish-seat-books strong").textContent = String(info.books);
  row.querySelector(".fish-seat-books").setAttribute("aria-label", "books " + info.books);
  mark(row, "turn", summary.goFish.phase === PLAYING && summary.hooks.turn === String(seat));
  mark(row, "winner", summary.goFish.phase === FINISHED && bit(Number(summary.hooks.winners), seat));
  return row;
}

// The pond, the books laid down and the last move.
function drawTable(section, summary, state, name) {
  const fish = summary.goFish;
  section.querySelector('[data-counter="pond"] .fish-count').textContent = summary.hooks.pond;
  section.querySelector('[data-counter="books"] .fish-count').textContent = String(fish.totalBooks);
  const action = fish.action;
  const last = section.querySelector(".fish-last");
  last.dataset.kind = String(action.kind);
  last.querySelector(".fish-icon").dataset.cell = String(LAST_MOVE_CELLS[action.kind]);
  last.querySelector(".fish-last-text").textContent = state.lastMoves[action.kind];
  last.querySelector(".fish-last-detail").textContent = actionDetail(action, summary.seat, name);
}

// Every playing seat, this one first; the others are the seats to ask.
// Once the game is over its winners come first, so that the final card
// shows them on the first screen however many play.
function drawSeats(section, summary, state, open, name) {
  const fish = summary.goFish;
  const rows = [];
  if (summary.seat >= 0 && summary.seat < SEATS && fish.seats[summary.seat].plays) {
    rows.push(drawSeat(state.own[summary.seat], summary, summary.seat, name));
  }
  for (let s = 0; s < SEATS; s++) {
    if (s === summary.seat || !fish.seats[s].plays) continue;
    const row = drawSeat(state.rows[s], summary, s, name);
    mark(row, "chosen", s === state.target);
    row.disabled = !open;
    rows.push(row);
  }
  if (fish.phase === FINISHED) rows.sort((a, b) => Number("winner" in b.dataset) - Number("winner" in a.dataset));
  // Four seats or more may stand two to a row (phone.css). The list says so
  // itself rather than the style counting its rows with :has(): WebKit did
  // not match that again once a tapped seat's row was put back, and laid
  // the seats one to a row until the next view.
  const list = section.querySelector(".fish-seats");
  mark(list, "many", rows.length >= 4);
  list.replaceChildren(...rows);
}

// The seat's hand, a card for each rank it holds in rank order, and the ask
// button under it, while the game is on.
function drawHand(section, summary, state, open) {
  const fish = summary.goFish;
  const held = [];
  for (let rank = 0; rank < RANKS; rank++) {
    if (!holds(summary, rank)) continue;
    const card = state.ranks[rank];
    card.querySelector(".fish-held").textContent = String(fish.counts[rank]);
    card.setAttribute("aria-label", `${RANK_LABELS[rank]}, ${cardsText(fish.counts[rank])}`);
    mark(card, "chosen", rank === state.rank);
    card.disabled = !open;
    held.push(card);
  }
  section.querySelector(".fish-hand").replaceChildren(...(held.length > 0 ? held : [state.empty]));
  section.querySelector(".fish-hand-area").hidden = fish.phase !== PLAYING;
  const askButton = section.querySelector('button[data-action="ask"]');
  askButton.disabled = !open || state.rank < 0 || state.target < 0;
  const mine = myTurn(summary);
  askButton.textContent = mine && state.awaiting ? "Asking..." : mine ? "Ask!" : "Waiting";
}

// Draws the summary of the view (with the page's seat) into the section.
function draw(section, summary, awaiting) {
  const state = STATE.get(section);
  const name = (seat) => state.seatName(seat) || "Seat " + (seat + 1);
  state.summary = summary;
  state.awaiting = awaiting;
  keepChoices(state, summary);
  const open = myTurn(summary) && !awaiting;
  section.querySelector(".turn").textContent = turnText(summary, state, name);
  drawTable(section, summary, state, name);
  drawSeats(section, summary, state, open, name);
  drawHand(section, summary, state, open);
}

export default {
  id: 2,
  view: { words: 49, hash: { revision: 31, seat: 37, seed: 23, step: 43 } },
  summarise,
  piece,
  mount,
  draw,
};
