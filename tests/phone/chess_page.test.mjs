// The phone page playing chess from seat 1 (black), in headless Chromium
// (Debian's /usr/bin/chromium, or TALVEX_CHROMIUM), against the guest's own
// room (phone_guest_room, named by TALVEX_GUEST_ROOM): the page's files come
// from the packed site folder (TALVEX_PHONE_SITE) and its WebSocket is
// carried to the room, so every message it sends is seen as the room reads
// it. The host plays white by commands. The page must show black at the
// bottom with a dark a1, send exactly [14, from, to] for a piece and a
// target and nothing for a tap that only chooses a piece, offer the four
// pieces for a pawn onto its last rank and send [14, from, to + 64 * piece],
// and show every move the host makes. Screenshots on a portrait and a
// landscape phone go to TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import chess from "../../phone/games/chess.js";
import * as session from "../../phone/session.js";
import { GuestRoom } from "./guest_room_process.mjs";
import { hook, openPage, STEP_MS, waitFor, wholeViews } from "./page_in_chromium.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const { shootBothWays } = await import(join(here, "page_layout.mjs"));

const SELECT = 5;
const START = 1;
const MOVE = 14;
const GAME_CHESS = 9;

const GAME = 'section[data-game="9"]';
const square = (n) => `${GAME} button[data-square="${n}"]`;
const promotion = (p) => `${GAME} button[data-promotion="${p}"]`;
const SET_OUT = "RNBQKBNR" + "P".repeat(8) + ".".repeat(32) + "p".repeat(8) + "rnbqkbnr";

// A board from the set-out one with the squares changed: [square, letter].
function board(changes, from = SET_OUT) {
  const letters = [...from];
  for (const [at, letter] of changes) letters[at] = letter;
  return letters.join("");
}

// The board and the seat to move shown, the page's squares open only on its
// turn.
async function waitForBoard(page, letters, turn) {
  await waitFor(page, ([letters, turn, game]) => {
    const data = document.body.dataset;
    return data.board === letters && data.turn === turn &&
      !document.body.querySelector(game + " button[data-square]:enabled") === (turn !== "1");
  }, [letters, turn, GAME]);
}

// The square chosen on the page now, or -1.
async function chosen(page) {
  return page.evaluate((game) => {
    const button = document.querySelector(game + " button[data-chosen]");
    return button ? Number(button.dataset.square) : -1;
  }, GAME);
}

async function pickerShown(page) {
  return page.evaluate((game) => !document.querySelector(game + " .chess-promotion").hidden, GAME);
}

test("the page plays black: its side at the bottom, a piece then a target sends [14, from, to]", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, commands, views, errors, link } = await openPage(room, GAME_CHESS);
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    assert.equal(await hook(page, "seat"), "1");
    assert.equal((await room.host(SELECT, GAME_CHESS)).result, 0);
    const started = await room.host(START, 9);
    assert.equal(started.result, 0);
    link.forward(started.sent);
    await waitForBoard(page, SET_OUT, "0");
    assert.equal(await hook(page, "game"), "9");
    assert.equal(await hook(page, "check"), "0");
    assert.equal(await hook(page, "winner"), "");
    assert.equal(await page.textContent("#piece-text"), "You play black");

    // Black at the bottom: h8 lies bottom left, a1 top right, each button
    // naming its real square; a1 is dark, b1 light.
    const box = async (n) => page.locator(square(n)).boundingBox();
    const [a1, h8, a8, e8] = [await box(0), await box(63), await box(56), await box(60)];
    assert.ok(a1.y < h8.y && a1.x > h8.x, "a1 above and right of h8");
    assert.ok(a8.x > e8.x && Math.abs(a8.y - h8.y) < 1, "a8 right of e8 on the bottom row");
    const shade = (n) => page.evaluate((s) => getComputedStyle(document.querySelector(s)).backgroundColor, square(n));
    assert.notEqual(await shade(0), await shade(1));
    assert.equal(await shade(0), await shade(9));
    assert.equal(await page.getAttribute(square(0), "data-shade"), "dark");

    const host = async (from, to, letters, turn = "1") => {
      const moved = await room.host(MOVE, from, to);
      assert.equal(moved.result, 0, `host ${from}-${to}`);
      link.forward(moved.sent);
      await waitForBoard(page, letters, turn);
    };
    // 1. a4: the page chooses e7, then d7, then b7 instead, none of it sent;
    // the target b5 sends the move of the pawn chosen last.
    let position = board([[8, "."], [24, "P"]]);
    await host(8, 24, position);
    for (const [tap, expected] of [[52, 52], [51, 51], [49, 49]]) {
      await page.click(square(tap));
      assert.equal(await chosen(page), expected, `after a tap on ${tap}`);
    }
    assert.deepEqual(commands, []);
    await page.click(square(33));
    position = board([[49, "."], [33, "p"]], position);
    await waitForBoard(page, position, "0");
    assert.deepEqual(commands, [[MOVE, 49, 33]]);
    assert.equal(await chosen(page), -1);

    // A target the rules refuse is still sent as the move; the room's
    // refusal is said and nothing moves.
    position = board([[24, "."], [33, "P"]], position);
    await host(24, 33, position);  // axb5
    await page.click(square(56));
    await page.click(square(40));
    await waitFor(page, () => document.getElementById("message").textContent !== "");
    assert.equal(await page.textContent("#message"), "That move is not allowed.");
    assert.deepEqual(commands.at(-1), [MOVE, 56, 40]);
    assert.equal(await hook(page, "board"), position);

    // a5, then the a-pawn runs down to b2 while white's b-pawn goes to b7.
    const plies = [
      [48, 32, "p"], [33, 41, "P"], [32, 24, "p"], [41, 49, "P"], [24, 16, "p"], [15, 23, "P"], [16, 9, "p"],
      [23, 31, "P"],
    ];
    for (const [from, to, letter] of plies) {
      position = board([[from, "."], [to, letter]], position);
      if (letter === "P") {
        await host(from, to, position);
      } else {
        await page.click(square(from));
        await page.click(square(to));
        await waitForBoard(page, position, "0");
        assert.deepEqual(commands.at(-1), [MOVE, from, to]);
      }
    }

    // bxa1: the pawn onto its last rank offers four black pieces and sends
    // nothing yet; a tap on the board puts the offer away, the next one
    // brings it back, and the knight sends a1 + 64.
    const sent = commands.length;
    await page.click(square(9));
    await page.click(square(0));
    assert.ok(await pickerShown(page), "the four pieces offered");
    assert.equal(await page.textContent(GAME + " .turn"), "Pick the pawn's new piece");
    const offered = await page.evaluate((game) => [...document.querySelectorAll(game + " button[data-promotion]")]
      .map((b) => [b.dataset.promotion, b.dataset.piece, b.getAttribute("aria-label")]), GAME);
    assert.deepEqual(offered, [["1", "8", "knight"], ["2", "9", "bishop"], ["3", "10", "rook"], ["4", "11", "queen"]]);
    assert.equal(await chosen(page), 9);
    assert.deepEqual(await shootBothWays(page, join(shots, "chess-promotion")), []);
    await page.click(square(62));
    assert.ok(!(await pickerShown(page)), "a tap on the board puts the offer away");
    assert.equal(await chosen(page), 62);
    await page.click(square(9));
    await page.click(square(0));
    assert.ok(await pickerShown(page));
    assert.equal(commands.length, sent);
    await page.click(promotion(1));
    position = board([[9, "."], [0, "n"]], position);
    await waitForBoard(page, position, "0");
    assert.deepEqual(commands.at(-1), [MOVE, 9, 64]);
    assert.ok(!(await pickerShown(page)));

    // e3 f6, and white's queen checks from h5: the page says so and its
    // king glows.
    position = board([[12, "."], [20, "P"]], position);
    await host(12, 20, position);
    await page.click(square(53));
    await page.click(square(45));
    position = board([[53, "."], [45, "p"]], position);
    await waitForBoard(page, position, "0");
    position = board([[3, "."], [39, "Q"]], position);
    await host(3, 39, position);
    assert.equal(await hook(page, "check"), "1");
    const glowing = await page.evaluate((game) =>
      [...document.querySelectorAll(game + " button[data-check]")].map((b) => Number(b.dataset.square)), GAME);
    assert.deepEqual(glowing, [60]);
    assert.equal(await page.textContent(GAME + " .turn"), "Check! Save your king");
    assert.deepEqual(await shootBothWays(page, join(shots, "chess-check")), []);

    // Every command the page sent was exactly a move's three words, and
    // every view it took passes chess's hash form, which leaves the seat
    // out.
    assert.ok(commands.every((c) => c.length === 3 && c[0] === MOVE), JSON.stringify(commands));
    const whole = wholeViews(views);
    assert.ok(whole.length >= 10, `${whole.length} views`);
    for (const { e, words } of whole) {
      assert.equal(words.length, chess.view.words);
      assert.equal(e.seat_handle, 1);
      assert.equal(session.viewHash(chess.view.hash, e.authoritative_revision, 0, words), e.authoritative_hash,
        `revision ${e.authoritative_revision}`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// The result line and the flow, each shown or hidden.
async function endShown(page) {
  return page.evaluate(() => ({ result: !document.getElementById("result").hidden,
    flow: !document.getElementById("flow").hidden }));
}

// Waits for `fn` in a page whose clock stands still, which stops the page's
// own polling: asks the page again and again for a step's time.
async function waitWhileStill(page, fn, arg) {
  const deadline = Date.now() + STEP_MS;
  while (!(await page.evaluate(fn, arg))) {
    assert.ok(Date.now() < deadline, "no sign within a step's time");
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The squares marked with data-NAME on the page now.
async function marked(page, name) {
  return page.evaluate(([game, name]) => [...document.querySelectorAll(`${game} button[data-${name}]`)]
    .map((b) => Number(b.dataset.square)), [GAME, name]);
}

test("a mate is marked on the board on its own for a moment, then the result and the flow show", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, errors, link } = await openPage(room, GAME_CHESS, { clock: true });
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    // From here on the page's time moves only when the test moves it.
    assert.equal((await room.host(SELECT, GAME_CHESS)).result, 0);
    const started = await room.host(START, 9);
    link.forward(started.sent);
    await waitForBoard(page, SET_OUT, "0");
    // 1. f3 e5 2. g4 Qh4#: black mates white's king on e1.
    let position = SET_OUT;
    for (const [from, to, letter] of [[13, 21, "P"], [52, 36, "p"], [14, 30, "P"], [59, 31, "q"]]) {
      position = board([[from, "."], [to, letter]], position);
      if (letter === "P") {
        const moved = await room.host(MOVE, from, to);
        assert.equal(moved.result, 0, `host ${from}-${to}`);
        link.forward(moved.sent);
        await waitForBoard(page, position, "1");
      } else {
        // The mate: from here on the page's time moves only when the test
        // moves it.
        if (to === 31) await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
        await page.click(square(from));
        await page.click(square(to));
      }
    }
    await waitWhileStill(page, () => document.body.dataset.status === "won" && document.body.dataset.flow === "settled");
    assert.equal(await hook(page, "result"), "won");
    assert.equal(await page.evaluate((game) => document.querySelector(game + " .turn").textContent, GAME), "Checkmate!");
    assert.deepEqual([await marked(page, "check"), await marked(page, "last")], [[4], [31, 59]],
      "the mated king and the mating move");
    assert.deepEqual(await endShown(page), { result: false, flow: false }, "the end is seen first, on its own");

    // A moment later the result and the flow come, the mate still marked.
    await page.clock.runFor(1000);
    assert.deepEqual(await endShown(page), { result: false, flow: false }, "a moment is longer than a second");
    await page.clock.runFor(1000);
    assert.deepEqual(await endShown(page), { result: true, flow: true });
    assert.equal(await page.evaluate(() => document.getElementById("result").textContent), "You won!");
    assert.deepEqual(await marked(page, "check"), [4]);
    // The page's time flows again for the screenshots, which wait on it.
    await page.clock.resume();
    assert.deepEqual(await shootBothWays(page, join(shots, "chess-mate-result")), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});
