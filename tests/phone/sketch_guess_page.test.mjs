// The phone page playing sketch guess from seat 1, in headless Chromium
// (Debian's /usr/bin/chromium, or TALVEX_CHROMIUM), against the guest's own
// room (phone_guest_room, named by TALVEX_GUEST_ROOM), whose round clock the
// test runs tick by tick: the page's files come from the packed site folder
// (TALVEX_PHONE_SITE) and its WebSocket is carried to the room. With seed 1
// the page draws first ("Tree") and the host, playing seat 0 by commands,
// guesses it; then the host draws "Rabbit" and the page guesses it: a draw
// at 3 to 3. The page must draw with the mouse on a canvas that covers the
// 32 x 24 grid exactly, sending [10, cell, 1] on a press and [10, cell, 0]
// for each newly entered cell, show the room's strokes on both rounds, see
// the word only as the artist or after the reveal, and send exactly
// [11, choice] for a tap on a word; the artist sees its ink run down and
// out. Screenshots on a portrait and a
// landscape phone go to TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import sketchGuess from "../../phone/games/sketch_guess.js";
import * as session from "../../phone/session.js";
import { GuestRoom } from "./guest_room_process.mjs";
import { askRematch, hook, openPage, scoreListRows, waitFor, wholeViews, winnerRows } from "./page_in_chromium.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const { shootBothWays } = await import(join(here, "page_layout.mjs"));

const SELECT = 5;
const START = 1;
const POINT = 10;
const GUESS = 11;
const GAME_SKETCH = 7;
const DRAW_TICKS = 1200;
const REVEAL_TICKS = 180;
const START_FLAG = 1024;

const SECTION = 'section[data-game="7"]';
const choice = (n) => `${SECTION} button[data-choice="${n}"]`;
const cellOf = (x, y) => x + 32 * y;

async function waitForHooks(page, hooks) {
  await waitFor(page, (hooks) => Object.entries(hooks).every(([name, value]) => document.body.dataset[name] === value),
    hooks);
}

async function text(page, selector) {
  return (await page.textContent(`${SECTION} ${selector}`)).trim();
}

async function openChoices(page) {
  return page.evaluate(() => [...document.querySelectorAll('section[data-game="7"] button[data-choice]:enabled')]
    .map((b) => Number(b.dataset.choice)));
}

async function choiceWords(page) {
  return page.evaluate(() => [...document.querySelectorAll('section[data-game="7"] button[data-choice]')]
    .map((b) => b.textContent));
}

// The canvas's box on the page; a cell's centre in page pixels.
async function canvasBox(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('section[data-game="7"] canvas[data-grid]');
    const box = canvas.getBoundingClientRect();
    return { x: box.left, y: box.top, width: box.width, height: box.height, pixels: [canvas.width, canvas.height] };
  });
}
const centre = (box, x, y) => [box.x + ((x + 0.5) * box.width) / 32, box.y + ((y + 0.5) * box.height) / 24];

// Whether the canvas shows ink (a dark pixel) at a cell's centre.
async function inkAt(page, x, y) {
  return page.evaluate(([x, y]) => {
    const canvas = document.querySelector('section[data-game="7"] canvas[data-grid]');
    const px = canvas.width / 32;
    const [r, g, b] = canvas.getContext("2d").getImageData(Math.floor((x + 0.5) * px), Math.floor((y + 0.5) * px), 1, 1).data;
    return r + g + b < 200;
  }, [x, y]);
}

// The room with the page at seat 1, the screenshots' folder, and the
// room's clock and the host's commands, each forwarding what the room sent
// to the page.
async function openRoom() {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const opened = await openPage(room, GAME_SKETCH);
  const ticks = async (count) => {
    const run = await room.ticks(count);
    opened.link.forward(run.sent);
    return run.changed;
  };
  const host = async (kind, arg0, arg1 = 0) => {
    const done = await room.host(kind, arg0, arg1);
    assert.equal(done.result, 0, `host ${kind} ${arg0} ${arg1}`);
    opened.link.forward(done.sent);
  };
  return { room, shots, ticks, host, ...opened };
}

// Seed 1: the page draws first.
async function startWithSeedOne(page, host) {
  await waitFor(page, () => document.body.dataset.status === "lobby");
  assert.equal(await hook(page, "seat"), "1");
  await host(SELECT, GAME_SKETCH);
  await host(START, 1);
}

test("the page draws as the artist, guesses as a guesser, and the game ends a draw at 3 to 3", async () => {
  const { room, shots, ticks, host, browser, page, commands, views, errors, link } = await openRoom();
  try {
    await startWithSeedOne(page, host);

    // Round 1: the page draws "Tree" (group 1, choice 1).
    await waitForHooks(page, {
      game: "7", phase: "1", round: "1", artist: "1", word: "1", points: "0", strokes: "", guess: "-1",
      scores: "0,0,0,0,0,0,0,0",
    });
    assert.equal(await text(page, ".sg-label"), "Draw a");
    assert.equal(await text(page, ".sg-word"), "Tree");
    assert.deepEqual(await choiceWords(page), ["House", "Tree", "Boat", "Rocket", "Pizza", "Bicycle"]);
    assert.deepEqual(await openChoices(page), []);  // the artist does not guess
    // The canvas covers the grid exactly, 4 : 3.
    const box = await canvasBox(page);
    assert.deepEqual(box.pixels, [512, 384]);
    assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, JSON.stringify(box));
    const problems = await shootBothWays(page, join(shots, "sketch-guess-artist"));
    const drawn = await canvasBox(page);

    // A stroke up the trunk, cell by cell from (14, 21) to (14, 14).
    await page.mouse.move(...centre(drawn, 14, 21));
    await page.mouse.down();
    await page.mouse.move(...centre(drawn, 14, 14), { steps: 40 });
    await page.mouse.up();
    const trunk = [21, 20, 19, 18, 17, 16, 15, 14].map((y) => cellOf(14, y));
    // A press in one cell, released, and pressed again in it: two strokes.
    await page.mouse.move(...centre(drawn, 20, 5));
    await page.mouse.down();
    await page.mouse.up();
    await page.mouse.down();
    await page.mouse.up();
    const strokes = [trunk[0] + START_FLAG, ...trunk.slice(1), cellOf(20, 5) + START_FLAG, cellOf(20, 5) + START_FLAG];
    await waitForHooks(page, { points: String(strokes.length), strokes: strokes.join(",") });
    assert.deepEqual(commands, [
      [POINT, trunk[0], 1], ...trunk.slice(1).map((cell) => [POINT, cell, 0]), [POINT, cellOf(20, 5), 1],
      [POINT, cellOf(20, 5), 1],
    ]);
    assert.equal(await inkAt(page, 14, 17), true);
    assert.equal(await inkAt(page, 20, 5), true);
    assert.equal(await inkAt(page, 5, 5), false);
    problems.push(...await shootBothWays(page, join(shots, "sketch-guess-drawn")));

    // The ink: the round allows 78 points and 10 are down. Strokes along
    // rows 10, 12 and 14 use the rest; the pen stops at 78 and says so.
    assert.equal(await text(page, ".sg-ink-text"), "68 left");
    for (const y of [10, 12, 14]) {
      await page.mouse.move(...centre(drawn, 0, y));
      await page.mouse.down();
      await page.mouse.move(...centre(drawn, 31, y), { steps: 160 });
      await page.mouse.up();
    }
    await waitForHooks(page, { points: "78" });
    assert.equal(await text(page, ".sg-ink-text"), "Out of ink: the picture is done");
    assert.equal(await inkAt(page, 31, 12), true);
    assert.equal(await inkAt(page, 8, 14), false);
    problems.push(...await shootBothWays(page, join(shots, "sketch-guess-out-of-ink")));

    // The host guesses "Tree": the reveal, 2 for the host and 1 for the page.
    await host(GUESS, 1);
    await waitForHooks(page, { phase: "2", word: "1", scores: "2,1,0,0,0,0,0,0" });
    assert.equal(await text(page, ".sg-label"), "It was");
    assert.equal(await text(page, ".sg-hint"), "The others' guesses are in.");
    assert.equal(await text(page, ".sg-timer"), "Next round in 3 s");
    // After the reveal the canvas takes no more strokes.
    const sent = commands.length;
    await page.mouse.move(...centre(drawn, 3, 3));
    await page.mouse.down();
    await page.mouse.move(...centre(drawn, 8, 3), { steps: 10 });
    await page.mouse.up();
    assert.ok(await ticks(REVEAL_TICKS) >= 1);

    // Round 2: the host draws "Rabbit" (group 0, choice 4); the page does
    // not see the word, but sees the strokes.
    await waitForHooks(page, { phase: "1", round: "2", artist: "0", word: "-1", points: "0", guess: "-1" });
    assert.equal(commands.length, sent);
    assert.equal(await text(page, ".sg-label"), "Watch and guess");
    assert.equal(await text(page, ".sg-word"), "");
    assert.deepEqual(await choiceWords(page), ["Cat", "Dog", "Fish", "Bird", "Rabbit", "Turtle"]);
    assert.deepEqual(await openChoices(page), [0, 1, 2, 3, 4, 5]);
    assert.ok(await page.isHidden(`${SECTION} .sg-ink`), "a guesser has no ink");
    await host(POINT, cellOf(8, 3), 1);
    await host(POINT, cellOf(11, 2), 0);
    await host(POINT, cellOf(15, 9), 0);
    await waitForHooks(page, { points: "3", strokes: [cellOf(8, 3) + START_FLAG, cellOf(11, 2), cellOf(15, 9)].join(",") });
    assert.equal(await inkAt(page, 11, 2), true);
    assert.equal(await inkAt(page, 20, 20), false);
    // A guesser's drag on the canvas sends nothing.
    await page.mouse.move(...centre(drawn, 20, 20));
    await page.mouse.down();
    await page.mouse.up();
    problems.push(...await shootBothWays(page, join(shots, "sketch-guess-guessing")));

    // The page guesses "Rabbit": exactly [11, 4], and the round reveals at
    // once; another tap sends nothing.
    await page.click(choice(4));
    await waitForHooks(page, { phase: "2", guess: "4", word: "4", scores: "3,3,0,0,0,0,0,0" });
    assert.deepEqual(commands.slice(sent), [[GUESS, 4]]);
    assert.deepEqual(await openChoices(page), []);
    await page.click(choice(3), { force: true });
    assert.equal(await text(page, ".sg-hint"), "Got it!");
    assert.equal(await page.getAttribute(choice(4), "data-correct"), "");
    problems.push(...await shootBothWays(page, join(shots, "sketch-guess-reveal")));
    assert.ok(await ticks(REVEAL_TICKS) >= 1);

    await waitForHooks(page, { phase: "3", status: "draw", result: "draw" });
    assert.equal(await page.textContent("#result"), "It's a draw.");
    assert.equal(await text(page, ".sg-hint"), "Game over");
    assert.deepEqual(await winnerRows(page, `${SECTION} .sg-scores`),
      [["Host", "Top score", "3"], ["You", "Top score", "3"]]);
    problems.push(...await shootBothWays(page, join(shots, "sketch-guess-over")));
    assert.deepEqual(problems, []);
    assert.deepEqual(commands.slice(sent), [[GUESS, 4]]);

    // Every view the page took passes sketch guess's hash form.
    const whole = wholeViews(views);
    assert.ok(whole.length >= 10, `${whole.length} views`);
    for (const { e, words } of whole) {
      assert.equal(words.length, sketchGuess.view.words);
      assert.equal(session.viewHash(sketchGuess.view.hash, e.authoritative_revision, e.seat_handle, words),
        e.authoritative_hash, `revision ${e.authoritative_revision}`);
    }
    // The host asks for a rematch: its question and buttons on the first screen.
    await askRematch(room, page, link);
    assert.deepEqual(await shootBothWays(page, join(shots, "sketch-guess-rematch")), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// Nobody guesses before the drawing timer runs out: the artist is told the
// time is up, not that the others' guesses are in.
// A browser that runs behind (a busy phone, a loaded machine) hands the
// moves of one frame over as one pointer event, the cells passed on the way
// only among its coalesced moves: each of them is drawn, none skipped.
test("every cell a quick stroke passes within one frame is drawn", async () => {
  const { room, host, browser, page, commands, errors } = await openRoom();
  try {
    await startWithSeedOne(page, host);
    await waitForHooks(page, { phase: "1", round: "1", artist: "1", points: "0" });
    const drawn = await canvasBox(page);
    await page.mouse.move(...centre(drawn, 5, 5));
    await page.mouse.down();
    // One move event to (5, 9) that passed (9, 5) and (9, 9) on its way.
    await page.evaluate((points) => {
      const canvas = document.querySelector('section[data-game="7"] canvas[data-grid]');
      const move = ([x, y]) => new PointerEvent("pointermove",
        { pointerId: 1, pointerType: "mouse", isPrimary: true, buttons: 1, clientX: x, clientY: y, bubbles: true });
      // As the browser hands it over: the last move, the others among its
      // coalesced moves (which a page cannot make for an event of its own).
      const last = move(points[2]);
      Object.defineProperty(last, "getCoalescedEvents", { value: () => points.map(move) });
      canvas.dispatchEvent(last);
    }, [centre(drawn, 9, 5), centre(drawn, 9, 9), centre(drawn, 5, 9)]);
    await page.mouse.up();
    const cells = [cellOf(5, 5), cellOf(9, 5), cellOf(9, 9), cellOf(5, 9)];
    await waitForHooks(page, { points: "4", strokes: [cells[0] + START_FLAG, ...cells.slice(1)].join(",") });
    assert.deepEqual(commands, [[POINT, cells[0], 1], ...cells.slice(1).map((cell) => [POINT, cell, 0])]);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

test("the artist of a round whose timer runs out with no guess is told the time is up", async () => {
  const { room, shots, ticks, host, browser, page, errors } = await openRoom();
  try {
    await startWithSeedOne(page, host);
    await waitForHooks(page, { phase: "1", round: "1", artist: "1", word: "1" });
    assert.equal(await text(page, ".sg-hint"), "Draw it on the canvas!");
    assert.ok(await ticks(DRAW_TICKS) >= 1);
    await waitForHooks(page, { phase: "2", round: "1", word: "1", guess: "-1", scores: "0,0,0,0,0,0,0,0" });
    assert.equal(await text(page, ".sg-label"), "It was");
    assert.equal(await text(page, ".sg-hint"), "Time's up.");
    assert.deepEqual(await shootBothWays(page, join(shots, "sketch-guess-time-up")), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});


// Eight players, eight rounds (seed 1): seats 5, 6 and 7 guess every word
// they do not draw, every other guesser (the page too) guesses wrong, and
// nobody draws. The three share the win at 16 points; the page lost, and
// its final card lists the winners first, on the first screen of every
// phone size.
test("with eight players the final card lists the winners first, on the first screen", async () => {
  const { room, shots, ticks, host, browser, page, errors, link } = await openRoom();
  // Round r's word (0-based r) as seed 1 picks it.
  const wordOf = (r) => (1 + 3 * (r % 2) + Math.floor(r / 2)) % 6;
  const WINNERS = [5, 6, 7];
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    for (let seat = 2; seat < 8; seat++) assert.equal(await room.seat(100 + seat), seat);
    await startWithSeedOne(page, host);
    for (let round = 1; round <= 8; round++) {
      await waitForHooks(page, { round: String(round), phase: "1" });
      const artist = Number(await hook(page, "artist"));
      const word = wordOf(round - 1);
      for (let seat = 0; seat < 8; seat++) {
        if (seat === artist || seat === 1) continue;
        const guess = WINNERS.includes(seat) ? word : (word + 1) % 6;
        const done = await room.act(seat, GUESS, guess);
        assert.equal(done.result, 0, `round ${round}: seat ${seat} guesses ${guess}`);
        link.forward(done.sent);
      }
      if (artist !== 1) await page.click(choice((word + 1) % 6));
      await waitForHooks(page, { round: String(round), phase: "2" });
      assert.ok(await ticks(REVEAL_TICKS) >= 1);
    }
    await waitForHooks(page, { phase: "3", status: "won", result: "lost", scores: "3,3,3,3,3,16,16,16" });
    assert.equal(await page.textContent("#result"), "You lost.");
    // The final drawing stands alone for a moment; then the result and the
    // flow come above it, and the card is looked at as it stays.
    await waitFor(page, () => !document.getElementById("result").hidden);
    const rows = await scoreListRows(page, `${SECTION} .sg-scores`);
    assert.deepEqual(rows.map((row) => row.seat), [5, 6, 7, 0, 1, 2, 3, 4]);
    assert.deepEqual(rows.filter((row) => row.winner).map((row) => row.seat), WINNERS);
    assert.deepEqual(await shootBothWays(page, join(shots, "sketch-guess-eight-over")), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// A guesser's phone drops while the page draws: from that moment the page
// names it in the scores, as the host's seat card does; once its ten
// seconds of grace have run out it reads "Offline".
test("a phone that dropped is named reconnecting while the round waits for it, then offline", async () => {
  const OTHER_PHONE = 102;
  const GRACE_TICKS = 600;
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, errors, link } = await openPage(room, GAME_SKETCH);
  const host = async (kind, arg) => {
    const done = await room.host(kind, arg);
    assert.equal(done.result, 0, `host ${kind} ${arg}`);
    link.forward(done.sent);
  };
  const mark = (seat) => text(page, `.sg-scores li[data-seat="${seat}"] .sg-mark`);
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    assert.equal(await room.seat(OTHER_PHONE), 2);
    await host(SELECT, GAME_SKETCH);
    await host(START, 1);
    await waitForHooks(page, { game: "7", phase: "1", round: "1", players: "7", guess: "-1" });
    // Seed 1's first round is the page's to draw.
    assert.equal(await hook(page, "artist"), "1");

    link.forward(await room.dropped(OTHER_PHONE));
    await waitForHooks(page, { reconnecting: "4", away: "0", phase: "1" });
    assert.equal(await mark(2), "Reconnecting");
    assert.equal(await text(page, ".sg-hint"), "Draw it on the canvas!");
    assert.deepEqual(await shootBothWays(page, join(shots, "sketch-guess-reconnecting")), [], "layout problems");

    link.forward((await room.ticks(GRACE_TICKS)).sent);
    await waitForHooks(page, { reconnecting: "0", away: "4" });
    assert.equal(await mark(2), "Offline");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});
