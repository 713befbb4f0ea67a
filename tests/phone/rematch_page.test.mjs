// The phone page answering the host's rematch question in four games, one
// after the other in the same page, in headless Chromium against the
// guest's own room. Each question must come with its Play again and No
// thanks buttons: the first is declined, the page goes back to the room
// until the host asks again, the page declines again and the host goes back
// to the lobby;
// the same game picked again is asked (its flow's revisions start over),
// reloaded and asked again, and accepted, and the rematch is asked and
// accepted in turn. At the end of that one the page says it is ready before
// the host asks and reloads, still ready: the host's flow holds the seat's
// acceptance, and the host's request starts the fourth game at once. Each
// end marks the winning line on the page's board.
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
const PAGE_SEAT_BIT = 0b10;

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

// Waits until every element of `shown` is shown and none of `hidden` is.
async function waitForShown(page, shown, hidden = []) {
  await waitFor(page, ([shown, hidden]) => {
    const on = (selector) => document.querySelector(selector) !== null && !document.querySelector(selector).hidden;
    return shown.every(on) && !hidden.some(on);
  }, [shown, hidden]);
}

// The page reloads: the room sees its socket close, and the new page takes
// its seat back with the same resume credential.
async function reload(room, page) {
  await room.dropped();
  await page.reload();
  await waitFor(page, () => document.body.dataset.seat === "1" && document.body.dataset.flow !== "closed");
}

// Reloaded while the host's request waits for its answer, the page is asked
// again: the request stands.
async function reloadWhileAsked(room, page) {
  await reload(room, page);
  await waitFor(page, () => document.body.dataset.flow === "rematch-requested" &&
    !document.querySelector('button[data-flow="rematch"]').hidden &&
    !document.querySelector('button[data-flow="leave"]').hidden);
  assert.equal(await page.textContent("#flow-state"), "The host asked for a rematch. Play again?");
  assert.deepEqual(await room.flow(), { phase: 2, accepted: 1 });
}

// After its decline the page offers the way back to the room, and shows the
// room there until the flow moves on: the host leaves the return dialog
// with "Stay here" and asks again, and the question is back.
async function backToTheRoom(room, page, link, shots) {
  await waitForShown(page, ['button[data-flow="room"]']);
  assert.equal(await page.textContent("#flow-state"),
    "You declined the rematch. The host takes everyone back to the lobby.");
  await shootBothWays(page, join(shots, "rematch-declined"));
  await page.click('button[data-flow="room"]');
  await waitForShown(page, ["#room"], ["#flow"]);
  assert.equal(await page.textContent("#room .hint"), "The host picks the game on the big screen.");
  assert.equal(await page.textContent("#players"), "Players: Host, You");
  assert.equal(await page.evaluate(() => document.querySelector('section[data-game="1"]').hidden), true);
  assert.equal(await page.textContent("#result"), "");
  // Nor does it tell the seat's part in the finished game ("You play O").
  assert.equal(await page.evaluate(() => document.getElementById("piece").hidden), true);
  assert.equal(await page.textContent("#seat"), "You are Red");
  assert.equal(await hook(page, "flow"), "declined");
  await shootBothWays(page, join(shots, "rematch-declined-back-in-room"));
  // The host's dialog reaches the phone: its line follows the return asked
  // for and then left.
  for (const [step, flow] of [["ask", "return-requested"], ["stay", "settled"]]) {
    const dialog = await room.returnDialog(step);
    assert.equal(dialog.done, 1);
    link.forward(dialog.sent);
    await waitFor(page, (flow) => document.body.dataset.flow === flow, flow);
  }
  await askForRematch(room, page, link, 21);
  assert.equal(await page.evaluate(() => document.getElementById("room").hidden), true);
}

// The page says it is ready while the round is settled: the host's flow
// holds the acceptance, the page keeps saying so, and the host's request
// starts the next game without another tap.
async function readyBeforeTheHostAsks(room, page, link, shots) {
  await waitForShown(page, ['button[data-flow="ready"]']);
  await page.click('button[data-flow="ready"]');
  await waitFor(page, () => document.getElementById("flow-state").textContent ===
    "You're ready. Waiting for the host to ask for a rematch.");
  assert.equal(await page.evaluate(() => document.querySelector('button[data-flow="ready"]').hidden), true);
  assert.deepEqual(await room.flow(), { phase: 1, accepted: PAGE_SEAT_BIT });
  await shootBothWays(page, join(shots, "rematch-ready-before-asked"));
  // Reloaded, the page is still ready and is not offered "ready" again.
  await reload(room, page);
  await waitFor(page, () => document.getElementById("flow-state").textContent ===
    "Everyone is back. You're ready. Waiting for the host to ask for a rematch.");
  assert.equal(await page.evaluate(() => document.querySelector('button[data-flow="ready"]').hidden), true);
  assert.deepEqual(await room.flow(), { phase: 1, accepted: PAGE_SEAT_BIT });
  await shootBothWays(page, join(shots, "rematch-ready-reloaded"));
  const asked = await room.host(REMATCH_REQUEST, 14);
  assert.equal(asked.result, 0);
  assert.equal((await room.flow()).phase, 7, "the request started the rematch");
  link.forward(asked.sent);
  await waitForBoard(page, "000000000");
  assert.equal(await hook(page, "flow"), "closed");
}

test("every rematch question comes with its buttons, four games in one page", async () => {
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
    await backToTheRoom(room, page, link, shots);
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
    await reloadWhileAsked(room, page);
    await page.click('button[data-flow="rematch"]');
    await waitForBoard(page, "000000000");

    // The rematch itself ends and is asked about in turn.
    await playHostWin(room, page, link);
    await askForRematch(room, page, link, 13);
    await page.click('button[data-flow="rematch"]');
    await waitForBoard(page, "000000000");
    assert.equal(await hook(page, "flow"), "closed");

    // Ready before the host asks, and the fourth game starts on the request.
    await playHostWin(room, page, link);
    await readyBeforeTheHostAsks(room, page, link, shots);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});
