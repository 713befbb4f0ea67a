// The phone page playing checkers from seat 1, in headless Chromium
// (Debian's /usr/bin/chromium, or TALVEX_CHROMIUM), against the guest's own
// room (phone_guest_room, named by TALVEX_GUEST_ROOM): the page's files come
// from the packed site folder (TALVEX_PHONE_SITE) and its WebSocket is
// carried to the room, so every message it sends is seen as the room reads
// it. The host plays seat 0 by commands. The page must show seat 1's men at
// the bottom, send exactly [7, from, to] for a piece and a target and
// nothing for a tap that only chooses a piece, keep the piece that must jump
// again chosen, and show every move the host makes. Screenshots on a
// portrait and a landscape phone go to TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import checkers from "../../phone/games/checkers.js";
import * as session from "../../phone/session.js";
import { GuestRoom } from "./guest_room_process.mjs";
import { hook, openPage, waitFor, wholeViews } from "./page_in_chromium.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const { shootBothWays } = await import(join(here, "page_layout.mjs"));

const SELECT = 5;
const START = 1;
const MOVE = 7;
const GAME_CHECKERS = 4;
const REFUSED_ILLEGAL = 7;

const square = (n) => `section[data-game="4"] button[data-square="${n}"]`;
const START_BOARD = "333333333333" + "00000000" + "111111111111";

async function waitForBoard(page, board, turn) {
  await waitFor(page, ([board, turn]) => {
    const data = document.body.dataset;
    return data.board === board && data.turn === turn && !document.body.querySelector(
      'section[data-game="4"] button[data-square]:enabled') === (turn !== "1");
  }, [board, turn]);
}

// The square chosen on the page now, or -1.
async function chosen(page) {
  return page.evaluate(() => {
    const button = document.querySelector('section[data-game="4"] button[data-chosen]');
    return button ? Number(button.dataset.square) : -1;
  });
}

// The squares marked with data-NAME on the page now.
async function marked(page, name) {
  return page.evaluate((name) => [...document.querySelectorAll(`section[data-game="4"] button[data-${name}]`)]
    .map((b) => Number(b.dataset.square)), name);
}

test("the page plays seat 1: its men at the bottom, a piece then a target sends [7, from, to]", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, commands, views, errors, link } = await openPage(room, GAME_CHECKERS);
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    assert.equal(await hook(page, "seat"), "1");
    assert.equal((await room.host(SELECT, GAME_CHECKERS)).result, 0);
    const started = await room.host(START, 9);
    assert.equal(started.result, 0);
    link.forward(started.sent);
    await waitForBoard(page, START_BOARD, "0");
    assert.equal(await hook(page, "game"), "4");
    assert.equal(await hook(page, "winner"), "");
    assert.equal(await page.textContent("#piece-text"), "You play the red men");

    // Seat 1's men at the bottom: square 0 lies bottom right, square 31 top
    // left, and each button names its real square.
    const box = async (n) => page.locator(square(n)).boundingBox();
    const [b0, b31, b3] = [await box(0), await box(31), await box(3)];
    assert.ok(b0.y > b31.y && b0.x > b31.x, "square 0 below and right of square 31");
    assert.ok(b3.x < b0.x && Math.abs(b3.y - b0.y) < 1, "square 3 left of square 0 on the bottom row");

    // The host's step shows; then the page chooses 8, keeps it when tapped
    // again, chooses 9, then 8 again: none of it is sent. Its target sends
    // the move.
    const host = async (from, to, board, turn) => {
      const moved = await room.host(MOVE, from, to);
      assert.equal(moved.result, 0, `host ${from}-${to}`);
      link.forward(moved.sent);
      await waitForBoard(page, board, turn);
    };
    await host(20, 16, "333333333333" + "00001000" + "011111111111", "1");
    for (const [tap, expected] of [[8, 8], [8, 8], [9, 9], [8, 8]]) {
      await page.click(square(tap));
      assert.equal(await chosen(page), expected, `after a tap on ${tap}`);
    }
    assert.deepEqual(await shootBothWays(page, join(shots, "checkers-chosen")), []);
    assert.deepEqual(commands, []);
    await page.click(square(12));
    await waitForBoard(page, "333333330333" + "30001000" + "011111111111", "0");
    assert.deepEqual(commands, [[MOVE, 8, 12]]);
    assert.equal(await chosen(page), -1);

    // A target the rules refuse is still sent as the move; the room's
    // refusal is said and nothing moves.
    await host(22, 17, "333333330333" + "30001100" + "010111111111", "1");
    await page.click(square(9));
    await page.click(square(15));
    await waitFor(page, () => document.getElementById("message").textContent !== "");
    assert.equal(await page.textContent("#message"), "That move is not allowed.");
    assert.deepEqual(commands.at(-1), [MOVE, 9, 15]);
    assert.equal(await hook(page, "board"), "333333330333" + "30001100" + "010111111111");
    await page.click(square(9));
    await page.click(square(13));
    await waitForBoard(page, "333333330033" + "33001100" + "010111111111", "0");
    assert.deepEqual(commands.at(-1), [MOVE, 9, 13]);

    // The host jumps 16 over 13 to 9; the page must take back: 6 over 9 to
    // 13, and 13 stays chosen, the only piece open, until it has jumped on
    // over 17 to 22 with one tap.
    // Each jump marks the square of the piece it took beside its own two
    // squares: the capture that ends a game stays marked on its last board.
    assert.deepEqual(await marked(page, "taken"), [], "a step takes nothing");
    await host(16, 9, "333333330133" + "30000100" + "010111111111", "1");
    assert.deepEqual([await marked(page, "last"), await marked(page, "taken")], [[9, 16], [13]]);
    await page.click(square(6));
    await page.click(square(13));
    await waitForBoard(page, "333333030033" + "33000100" + "010111111111", "1");
    assert.deepEqual(commands.at(-1), [MOVE, 6, 13]);
    assert.equal(await chosen(page), 13);
    assert.equal(await page.textContent('section[data-game="4"] .turn'), "Keep jumping!");
    const open = await page.evaluate(() => [...document.querySelectorAll(
      'section[data-game="4"] button[data-square]:enabled')].map((b) => Number(b.dataset.square)));
    assert.ok(open.includes(13) && open.includes(22) && !open.includes(10), `open squares ${open}`);
    await page.click(square(13));
    assert.equal(await chosen(page), 13, "the forced piece stays chosen when tapped again");
    assert.deepEqual(await shootBothWays(page, join(shots, "checkers-forced")), []);
    await page.click(square(22));
    await waitForBoard(page, "333333030033" + "30000000" + "013111111111", "0");
    assert.deepEqual(commands.at(-1), [MOVE, 13, 22]);
    assert.deepEqual([await marked(page, "last"), await marked(page, "taken")], [[13, 22], [17]]);
    assert.deepEqual(await shootBothWays(page, join(shots, "checkers-taken")), []);
    assert.equal(await page.textContent('section[data-game="4"] .counts'), "Your pieces: 11 · Theirs: 10");

    // Every command the page sent was exactly a move's three words, and
    // every view it took passes checkers' hash form.
    assert.ok(commands.every((c) => c.length === 3 && c[0] === MOVE), JSON.stringify(commands));
    const whole = wholeViews(views);
    assert.ok(whole.length >= 8, `${whole.length} views`);
    for (const { e, words } of whole) {
      assert.equal(words.length, checkers.view.words);
      assert.equal(session.viewHash(checkers.view.hash, e.authoritative_revision, e.seat_handle, words),
        e.authoritative_hash, `revision ${e.authoritative_revision}`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});
