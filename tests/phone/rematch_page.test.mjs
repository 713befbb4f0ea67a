// The phone page answering the host's rematch question in three games, one
// after the other in the same page, in headless Chromium against the
// guest's own room. Each question must come with its Play again and No
// thanks buttons: the first is declined and the host goes back to the lobby,
// the same game picked again is asked (its flow's revisions start over) and
// accepted, and the rematch is asked and accepted in turn. Each end marks
// the winning line on the page's board.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { GuestRoom } from "./guest_room_process.mjs";
import { hook, openPage, waitFor } from "./page_in_chromium.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const { shootBothWays } = await import(join(here, "page_layout.mjs"));

const START = 1;
const PLACE = 2;
const SELECT = 5;
const REMATCH_REQUEST = 18;
const RETURN_TO_LOBBY = 20;
const GAME_TIC_TAC_TOE = 1;

const cell = (n) => `section[data-game="1"] button[data-cell="${n}"]`;

async function waitForBoard(page, board) {
  await waitFor(page, (board) => document.body.dataset.board === board, board);
}

// The host takes the top row while the page plays 3 and 4.
async function playHostWin(room, page, link) {
  const boards = ["100000000", "100200000", "110200000", "110220000", "111220000"];
  for (let move = 0; move < boards.length; move++) {
    if (move % 2 === 0) {
      const placed = await room.host(PLACE, move / 2);
      assert.equal(placed.result, 0, `host places ${move / 2}`);
      link.forward(placed.sent);
    } else {
      await waitFor(page, (selector) => !document.querySelector(selector).disabled, cell(3 + (move - 1) / 2));
      await page.click(cell(3 + (move - 1) / 2));
    }
    await waitForBoard(page, boards[move]);
  }
  await waitFor(page, () => document.body.dataset.flow === "settled");
  assert.equal(await hook(page, "result"), "lost");
  // The winning line is marked on the board above the result.
  const marked = await page.evaluate(() =>
    [...document.querySelectorAll('section[data-game="1"] button[data-win]')].map((b) => Number(b.dataset.cell)));
  assert.deepEqual(marked, [0, 1, 2]);
}

// The host asks; the page must offer both answers.
async function askForRematch(room, page, link, seed) {
  const asked = await room.host(REMATCH_REQUEST, seed);
  assert.equal(asked.result, 0);
  link.forward(asked.sent);
  await waitFor(page, () => document.body.dataset.flow === "rematch-requested");
  await waitFor(page, () => !document.getElementById("flow").hidden &&
    !document.querySelector('button[data-flow="rematch"]').hidden &&
    !document.querySelector('button[data-flow="leave"]').hidden);
  assert.equal(await page.textContent("#flow-state"), "The host asked for a rematch. Play again?");
}

test("every rematch question comes with its buttons, three games in one page", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, errors, link } = await openPage(room, GAME_TIC_TAC_TOE);
  const begin = async () => {
    assert.equal((await room.host(SELECT, GAME_TIC_TAC_TOE)).result, 0);
    const started = await room.host(START, 5);
    assert.equal(started.result, 0);
    link.forward(started.sent);
    await waitForBoard(page, "000000000");
  };
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");

    // The first game: the page declines and the host goes back to the lobby.
    await begin();
    await playHostWin(room, page, link);
    await askForRematch(room, page, link, 11);
    await page.click('button[data-flow="leave"]');
    await waitFor(page, () => document.body.dataset.flow === "declined");
    const back = await room.host(RETURN_TO_LOBBY);
    assert.equal(back.result, 0);
    link.forward(back.sent);
    await waitFor(page, () => document.body.dataset.status === "lobby");

    // The same game again: a new flow, asked at the revision the first was.
    await begin();
    await playHostWin(room, page, link);
    await askForRematch(room, page, link, 12);
    await shootBothWays(page, join(shots, "rematch-asked-again"));
    await page.click('button[data-flow="rematch"]');
    await waitForBoard(page, "000000000");

    // The rematch itself ends and is asked about in turn.
    await playHostWin(room, page, link);
    await askForRematch(room, page, link, 13);
    await page.click('button[data-flow="rematch"]');
    await waitForBoard(page, "000000000");
    assert.equal(await hook(page, "flow"), "closed");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});
