// Sketch guess on the phone: its view, how the page draws a round (the
// canvas, the word, the six choices), and the two commands a seat sends:
// the artist's stroke points and a guesser's word.
//
// The view of a playing seat (64 words): 0 format 1, 1 the phase (1
// drawing, 2 reveal, 3 finished, 0 no game), 2 the viewing seat, 3 the
// playing seats' mask, 4 those of them whose phones dropped (bits 0..7
// those gone, whom the room waits for no more; bits 8..15 those
// reconnecting within their grace), 5 the round (1..), 6 the rounds in a
// game (one per playing seat), 7 the artist's seat, 8 the word group (0 the
// animals, 1 the things), 9 the word as a choice 0..5 (-1 while this seat
// may not see it: a guesser before the reveal), 10 the timer in seconds, 11
// and 12 who has guessed (mask and count, not what), 13 the seat's own guess
// (-1 none), 14 the round's stroke points (0..78), 15 the winners' mask once
// the game is over, 16 the seats that guessed right (after the reveal),
// 17..24 every seat's score, 25..63 the stroke points two to a word: point
// 2i in the low 11 bits of word 25 + i, point 2i + 1 above them (x 2048),
// each its cell (column + 32 x row) + 1024 when it starts a stroke.
// Its hash: h = revision * 31 + seat * 37 + 19, then h * 43 + word.
//
// The artist draws on the 32 x 24 grid: a press sends [10, cell, 1] (a new
// stroke) and each newly entered cell while held [10, cell, 0]. The page
// waits for each answer before it sends the next point, so the points of a
// quick stroke wait in a queue, drawn at once. A guesser taps one of the six
// words of the group: [11, choice], once a round.
//
// The words and seat names, the ink a round allows with its words and what
// the artist reads at the reveal are the host's own, from the page's kit
// (`controls.kit`), and so is what every seat reads when a round's artist
// has gone. A seat whose phone dropped is marked "Reconnecting" in the
// scores, then "Offline" once its grace has run out.

import {
  SEATS, TOP_SCORE, awayMark, goneOf, hasSeat, reconnectWait, reconnectingOf, scoreListSeats, winnersOutcome,
} from "./seats.js";

const COMMAND_POINT = 10;
const COMMAND_GUESS = 11;
const COLUMNS = 32;
const ROWS = 24;
const CHOICES = 6;
const VIEW_WORDS = 64;
const FIRST_POINT_WORD = 25;
// The view's room for stroke points, two to a word.
const VIEW_POINTS = (VIEW_WORDS - FIRST_POINT_WORD) * 2;
const STROKE_START = 1024;
const POINT_BITS = 2048;
const DRAWING = 1;
const REVEAL = 2;
const FINISHED = 3;
// Canvas pixels a cell: the canvas keeps the grid's 4:3 and CSS scales it.
const CELL_PIXELS = 16;

// The round's points as the view packs them: { cell, start }.
function pointsOf(words) {
  const count = Math.min(Math.max(words[14], 0), VIEW_POINTS);
  const points = [];
  for (let k = 0; k < count; k++) {
    const word = words[FIRST_POINT_WORD + (k >> 1)];
    const packed = k % 2 === 0 ? word % POINT_BITS : Math.floor(word / POINT_BITS) % POINT_BITS;
    points.push({ cell: packed % STROKE_START, start: packed >= STROKE_START });
  }
  return points;
}

function summarise(words, seat) {
  const phase = words[1];
  const winners = words[15];
  const points = pointsOf(words);
  const out = {
    status: "playing",
    result: "",
    hooks: {
      phase: String(phase),
      round: String(words[5]),
      artist: String(words[7]),
      away: String(goneOf(words[4])),
      reconnecting: String(reconnectingOf(words[4])),
      players: String(words[3]),
      guessed: String(words[11]),
      word: String(words[9]),
      points: String(points.length),
      strokes: points.map((p) => p.cell + (p.start ? STROKE_START : 0)).join(","),
      guess: String(words[13]),
      scores: words.slice(17, 17 + SEATS).join(","),
    },
    // What the round needs beyond the hooks.
    sketch: {
      phase, players: words[3], away: words[4], rounds: words[6], group: words[8], seconds: words[10],
      guessed: words[11],
      rightGuessers: words[16], points, winners,
    },
  };
  if (phase === FINISHED) {
    // Every seat with the top score wins; several of them share a draw, as
    // the room's end-of-game flow says it.
    Object.assign(out, winnersOutcome(winners, seat, words[3]));
  }
  return out;
}

// Nobody holds a piece of their own in sketch guess.
function piece() {
  return null;
}

function plays(summary) {
  return summary.status === "playing" && hasSeat(summary.sketch.players, summary.seat);
}

function isArtist(summary) {
  return Number(summary.hooks.artist) === summary.seat;
}

function canDraw(summary) {
  return plays(summary) && summary.sketch.phase === DRAWING && isArtist(summary);
}

function canGuess(summary, awaiting) {
  return plays(summary) && summary.sketch.phase === DRAWING && !isArtist(summary) && summary.hooks.guess === "-1" &&
    !awaiting;
}

// What each section remembers between draws: the kit's texts, the summary
// and wait it was last drawn with, and the artist's pen: whether it is
// down, the cell it is in, the points waiting to be sent and the one on its
// way.
const STATE = new WeakMap();

const wordOf = (kit, group, choice) => (kit.SKETCH_WORDS[group === 0 ? 0 : 1] || [])[choice] || "";

function element(doc, tag, className, text) {
  const el = doc.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

function setFlag(el, name, on) {
  if (on) el.dataset[name] = "";
  else delete el.dataset[name];
}

// The grid cell under a pointer event, or -1 off the canvas.
function cellAt(canvas, event) {
  const box = canvas.getBoundingClientRect();
  const column = Math.floor(((event.clientX - box.left) / box.width) * COLUMNS);
  const row = Math.floor(((event.clientY - box.top) / box.height) * ROWS);
  if (column < 0 || column >= COLUMNS || row < 0 || row >= ROWS) return -1;
  return column + COLUMNS * row;
}

// The points the artist has put down that the room has not yet shown.
function localPoints(state) {
  return state.sent === null ? state.queue : [state.sent, ...state.queue];
}

// The points the round still has room for (the kit's, as the host's rules
// allow), the artist's own on their way counted.
function inkLeft(state) {
  return Math.max(state.kit.SKETCH_INK.points - state.summary.sketch.points.length - localPoints(state).length, 0);
}

// Queues a point while the round has room for it, then sends what it can.
function penTo(state, cell, start) {
  if (state.summary === null || !canDraw(state.summary)) return;
  if (inkLeft(state) === 0) return;
  state.queue.push({ cell, start });
  paint(state);
  drawInk(state);
  flush(state);
}

// Sends the next waiting point once the last one is answered. The page
// draws again as it sends, so the point leaves the queue first.
function flush(state) {
  if (state.awaiting || state.sent !== null || state.queue.length === 0) return;
  if (state.summary === null || !canDraw(state.summary)) return;
  state.sent = state.queue.shift();
  state.command(COMMAND_POINT, state.sent.cell, state.sent.start ? 1 : 0);
}

function mountCanvas(doc, state) {
  const canvas = element(doc, "canvas", "sg-canvas");
  canvas.width = COLUMNS * CELL_PIXELS;
  canvas.height = ROWS * CELL_PIXELS;
  canvas.dataset.grid = `${COLUMNS}x${ROWS}`;
  canvas.addEventListener("pointerdown", (event) => {
    if (state.summary === null || !canDraw(state.summary)) return;
    const cell = cellAt(canvas, event);
    if (cell < 0) return;
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
    state.down = true;
    state.cell = cell;
    penTo(state, cell, true);
  });
  canvas.addEventListener("pointermove", (event) => {
    if (!state.down) return;
    // A browser that is behind hands the moves of one frame over as one
    // event: the cells a quick finger passed through on the way are in its
    // coalesced moves, and each of them is drawn.
    const moves = typeof event.getCoalescedEvents === "function" ? event.getCoalescedEvents() : [];
    for (const move of moves.length > 0 ? moves : [event]) {
      const cell = cellAt(canvas, move);
      if (cell < 0 || cell === state.cell) continue;
      state.cell = cell;
      penTo(state, cell, false);
    }
  });
  const lift = () => {
    state.down = false;
    state.cell = -1;
  };
  canvas.addEventListener("pointerup", lift);
  canvas.addEventListener("pointercancel", lift);
  return canvas;
}

// Builds the round inside the game's section; `controls.command` sends a
// command through the page, `controls.kit` holds the texts.
function mount(section, controls) {
  const doc = section.ownerDocument;
  const state = {
    kit: { ...controls.kit, seatName: controls.seatName }, command: controls.command, section, summary: null, awaiting: false,
    down: false, cell: -1, queue: [], sent: null,
  };
  const top = element(doc, "div", "sg-top");
  top.append(element(doc, "span", "sg-round"), element(doc, "span", "sg-timer"));
  const banner = element(doc, "div", "sg-banner");
  banner.append(element(doc, "span", "sg-label"), element(doc, "span", "sg-word"));
  const ink = element(doc, "div", "sg-ink");
  const bar = element(doc, "span", "sg-ink-bar");
  bar.append(element(doc, "i"));
  ink.append(element(doc, "span", "sg-ink-label", state.kit.SKETCH_INK.label), bar,
    element(doc, "span", "sg-ink-text"));
  const board = element(doc, "div", "sg-board");
  board.append(mountCanvas(doc, state));
  const grid = element(doc, "div", "sg-choices");
  for (let choice = 0; choice < CHOICES; choice++) {
    const button = element(doc, "button");
    button.type = "button";
    button.dataset.choice = String(choice);
    button.addEventListener("click", () => {
      if (state.summary !== null && canGuess(state.summary, state.awaiting)) controls.command(COMMAND_GUESS, choice);
    });
    grid.append(button);
  }
  const hint = element(doc, "p", "sg-hint");
  const scores = element(doc, "ol", "sg-scores");
  section.append(top, banner, ink, board, grid, hint, scores);
  STATE.set(section, state);
}

// The strokes on the canvas: the room's points, then the artist's own
// points still on their way, a line from each point to the next within a
// stroke and a dot for a stroke of one point.
function paint(state) {
  const canvas = state.section.querySelector("canvas[data-grid]");
  const context = canvas.getContext("2d");
  const colour = (n) => getComputedStyle(state.section).getPropertyValue(`--palette-${n}`).trim() || "#000";
  context.fillStyle = colour(4);
  context.fillRect(0, 0, canvas.width, canvas.height);
  const points = state.summary === null ? [] : [...state.summary.sketch.points];
  if (state.summary !== null && canDraw(state.summary)) points.push(...localPoints(state));
  const centre = (cell) => [((cell % COLUMNS) + 0.5) * CELL_PIXELS, (Math.floor(cell / COLUMNS) + 0.5) * CELL_PIXELS];
  context.strokeStyle = context.fillStyle = colour(0);
  context.lineWidth = CELL_PIXELS * 0.6;
  context.lineCap = context.lineJoin = "round";
  points.forEach((point, k) => {
    const [x, y] = centre(point.cell);
    const next = points[k + 1];
    if (point.start && (next === undefined || next.start)) {
      context.beginPath();
      context.arc(x, y, context.lineWidth / 2, 0, 2 * Math.PI);
      context.fill();
    }
    if (next === undefined || next.start) return;
    const [nx, ny] = centre(next.cell);
    context.beginPath();
    context.moveTo(x, y);
    context.lineTo(nx, ny);
    context.stroke();
  });
}

// How much of the round's ink the artist has left, shown only while it
// draws: a bar, the points left, and a word once the pen has run dry.
function drawInk(state) {
  const ink = state.section.querySelector(".sg-ink");
  ink.hidden = !canDraw(state.summary);
  if (ink.hidden) return;
  const words = state.kit.SKETCH_INK;
  const left = inkLeft(state);
  ink.dataset.left = String(left);
  setFlag(ink, "out", left === 0);
  ink.querySelector(".sg-ink-bar i").style.width = `${(100 * left) / words.points}%`;
  ink.querySelector(".sg-ink-text").textContent = left > 0 ? `${left} ${words.left}` : words.out;
}

function timerText(s, round) {
  if (s.phase === DRAWING) return `${s.seconds} s left`;
  if (s.phase === REVEAL) return (round < s.rounds ? "Next round in " : "Results in ") + `${s.seconds} s`;
  return "";
}

// The banner's label and word: the artist's word to draw, nothing for a
// guesser until the reveal, then the word it was.
function bannerText(kit, summary) {
  const s = summary.sketch;
  const word = Number(summary.hooks.word);
  const shown = word >= 0 ? wordOf(kit, s.group, word) : "";
  if (s.phase === DRAWING) return isArtist(summary) ? ["Draw a", shown] : ["Watch and guess", ""];
  if (s.phase === REVEAL || s.phase === FINISHED) return ["It was", shown];
  return ["", ""];
}

// Every guesser still connected has picked: the round was revealed by the
// last guess, not by the timer.
function everyGuessIn(summary) {
  const s = summary.sketch;
  const artist = Number(summary.hooks.artist);
  for (let seat = 0; seat < SEATS; seat++) {
    if (seat === artist || !hasSeat(s.players, seat) || hasSeat(s.away, seat)) continue;
    if (!hasSeat(s.guessed, seat)) return false;
  }
  return true;
}

function hintText(kit, summary) {
  const s = summary.sketch;
  const guess = Number(summary.hooks.guess);
  if (s.phase === DRAWING) {
    if (isArtist(summary)) return "Draw it on the canvas!";
    // The round stands while the artist's phone reconnects, or once this
    // seat has guessed, while only phones that dropped have not.
    const artist = Number(summary.hooks.artist);
    if (hasSeat(reconnectingOf(s.away), artist)) return `${reconnectWait(1 << artist, kit.seatName)}.`;
    if (guess < 0) return "Guess it! Tap a word.";
    const waited = s.players & ~goneOf(s.away) & ~s.guessed & ~(1 << artist) & 0xff;
    const reconnecting = waited !== 0 && (waited & ~reconnectingOf(s.away)) === 0 ? waited : 0;
    if (reconnecting !== 0) return `Locked in. ${reconnectWait(reconnecting, kit.seatName)}.`;
    return "Locked in. Waiting for the others.";
  }
  if (s.phase === REVEAL) {
    if (hasSeat(s.away, Number(summary.hooks.artist))) return kit.SKETCH_ARTIST_GONE;
    if (isArtist(summary)) {
      return everyGuessIn(summary) ? kit.SKETCH_ARTIST_REVEAL.guessesIn : kit.SKETCH_ARTIST_REVEAL.timeUp;
    }
    if (guess < 0) return "No guess this round.";
    return hasSeat(s.rightGuessers, summary.seat) ? "Got it!" : "Not quite.";
  }
  if (s.phase === FINISHED) return "Game over";
  return "";
}

function seatLabel(kit, summary, seat) {
  return seat === summary.seat ? "You" : kit.seatName(seat);
}

function dot(doc, kit, seat) {
  const span = element(doc, "span", "sg-dot");
  span.dataset.seatColour = String(seat);
  span.title = kit.seatName(seat);
  return span;
}

function drawChoices(section, kit, summary, awaiting) {
  const s = summary.sketch;
  const word = Number(summary.hooks.word);
  const guess = Number(summary.hooks.guess);
  const revealed = s.phase === REVEAL || s.phase === FINISHED;
  const open = canGuess(summary, awaiting);
  section.querySelectorAll("button[data-choice]").forEach((button) => {
    const choice = Number(button.dataset.choice);
    button.textContent = wordOf(kit, s.group, choice);
    setFlag(button, "own", choice === guess);
    setFlag(button, "correct", revealed && choice === word);
    button.disabled = !open;
    button.setAttribute("aria-pressed", choice === guess ? "true" : "false");
  });
}

function drawScores(list, kit, summary) {
  const doc = list.ownerDocument;
  const s = summary.sketch;
  const scores = summary.hooks.scores.split(",").map(Number);
  const artist = Number(summary.hooks.artist);
  list.replaceChildren();
  for (const seat of scoreListSeats(s.players, s.winners, s.phase === FINISHED)) {
    const item = element(doc, "li");
    item.dataset.seat = String(seat);
    setFlag(item, "own", seat === summary.seat);
    // Once the game is over its winners' rows are marked.
    const winner = s.phase === FINISHED && hasSeat(s.winners, seat);
    setFlag(item, "winner", winner);
    // A seat whose phone dropped reads "Reconnecting", then "Offline".
    const mark = winner ? TOP_SCORE : awayMark(s.away, seat) || (seat === artist && s.phase === DRAWING ? "drawing"
      : s.phase === DRAWING && hasSeat(s.guessed, seat) ? "guessed" : "");
    item.append(dot(doc, kit, seat), element(doc, "span", "sg-name", seatLabel(kit, summary, seat)),
      element(doc, "span", "sg-mark", mark), element(doc, "span", "sg-score", String(scores[seat])));
    list.append(item);
  }
}

// Draws the summary of the view (with the page's seat) into the section,
// then sends the artist's next waiting point.
function draw(section, summary, awaiting) {
  const state = STATE.get(section);
  const before = state.summary;
  state.summary = summary;
  state.awaiting = awaiting;
  if (!awaiting) state.sent = null;
  if (!canDraw(summary) || (before !== null && before.hooks.round !== summary.hooks.round)) {
    state.queue = [];
    state.sent = null;
    state.down = false;
  }
  const kit = state.kit;
  const s = summary.sketch;
  const round = Number(summary.hooks.round);
  section.dataset.phase = String(s.phase);
  setFlag(section, "artist", canDraw(summary));
  section.querySelector(".sg-round").textContent = `Round ${round} / ${s.rounds}`;
  section.querySelector(".sg-timer").textContent = timerText(s, round);
  const [label, word] = bannerText(kit, summary);
  section.querySelector(".sg-label").textContent = label;
  section.querySelector(".sg-word").textContent = word;
  paint(state);
  drawInk(state);
  drawChoices(section, kit, summary, awaiting);
  section.querySelector(".sg-hint").textContent = hintText(kit, summary);
  drawScores(section.querySelector(".sg-scores"), kit, summary);
  flush(state);
}

export default {
  id: 7,
  view: { words: 64, hash: { revision: 31, seat: 37, seed: 19, step: 43 } },
  summarise,
  piece,
  mount,
  draw,
};
