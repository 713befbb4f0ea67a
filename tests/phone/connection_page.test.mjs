// The phone page losing its room, in headless Chromium against the guest's
// own room (see checkers_page.test.mjs for the set-up): a room closed as
// "going away" (what the room server sends every phone when the host stops)
// shows the recovery screen's "HOST ENDED THE ROOM" and is not retried; any
// other drop is retried for a bounded time, with the notice at the top of the
// page, then says the retries are finished and offers "Try again", which
// brings the page back to its seat. Screenshots go to TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { GuestRoom } from "./guest_room_process.mjs";
import { hook, notice, openPage, waitFor } from "./page_in_chromium.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
const ROOM_ENDED_CLOSE = 1001;
const SELECT = 5;
const START = 1;
const GAME_TIC_TAC_TOE = 1;
const TIC_TAC_TOE = 'section[data-game="1"]';
// Longer than the page's whole retry time, in steps of its clock.
const CLOCK_STEP_MS = 1000;
const CLOCK_STEPS = 120;

async function withPage(body) {
  mkdirSync(shots, { recursive: true });
  const room = new GuestRoom();
  const opened = await openPage(room, 0, { clock: true });
  try {
    await waitFor(opened.page, () => document.body.dataset.status === "lobby");
    await body({ ...opened, room });
    assert.deepEqual(opened.errors, []);
  } finally {
    await opened.browser.close();
    await room.close();
  }
}

test("a room closed as going away: the host ended it, and the page stops there", async () => {
  await withPage(async ({ page, link }) => {
    assert.equal((await notice(page)).shown, false);
    link.refuse = true;
    const attempts = link.attempts;
    await link.socket.close({ code: ROOM_ENDED_CLOSE });
    await waitFor(page, () => document.body.dataset.connection === "ended");
    await page.clock.runFor(CLOCK_STEP_MS * 40);
    const shown = await notice(page);
    assert.equal(shown.shown, true);
    assert.equal(shown.onFirstScreen, true);
    assert.equal(shown.title, "HOST ENDED THE ROOM");
    assert.equal(shown.detail, "The host ended this room.");
    assert.equal(shown.hint, "Go back and ask the host for a fresh invite.");
    assert.equal(shown.tryAgain, null);
    assert.equal(await page.isHidden("#room"), true, "the lobby's words outlived the room");
    assert.equal(link.attempts, attempts, "the page tried to reach a room its host ended");
    await page.screenshot({ path: join(shots, "host-ended-portrait.png") });
  });
});

// Mid-game, on the host's turn: once the host ended the room, no board under
// the notice says the game goes on ("Their turn"), and no control is left.
test("a room ended mid-game leaves no game going on under the notice", async () => {
  mkdirSync(shots, { recursive: true });
  const room = new GuestRoom();
  const { browser, page, errors, link } = await openPage(room, GAME_TIC_TAC_TOE, { clock: true });
  const host = async (kind, arg0) => {
    const done = await room.host(kind, arg0);
    assert.equal(done.result, 0, `host ${kind} ${arg0}`);
    link.forward(done.sent);
  };
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    await host(SELECT, GAME_TIC_TAC_TOE);
    await host(START, 5);
    await waitFor(page, () => document.body.dataset.status === "playing");
    assert.equal(await page.isVisible(TIC_TAC_TOE), true);
    assert.match(await page.textContent(TIC_TAC_TOE), /Their turn/);

    link.refuse = true;
    await link.socket.close({ code: ROOM_ENDED_CLOSE });
    await waitFor(page, () => document.body.dataset.connection === "ended");
    assert.equal((await notice(page)).title, "HOST ENDED THE ROOM");
    const visibleText = await page.evaluate(() => document.body.innerText);
    assert.doesNotMatch(visibleText, /Their turn|Your turn/, "a turn outlived the room");
    for (const id of [TIC_TAC_TOE, "#game-title", "#piece", "#flow"]) {
      assert.equal(await page.isHidden(id), true, id + " outlived the room");
    }
    await page.screenshot({ path: join(shots, "host-ended-mid-game-portrait.png") });
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

test("any other drop is retried for a bounded time, then offers to try again", async () => {
  await withPage(async ({ page, link, room }) => {
    link.refuse = true;
    await link.socket.close();
    await room.dropped();
    await waitFor(page, () => document.body.dataset.connection === "retrying");
    const retrying = await notice(page);
    assert.equal(retrying.onFirstScreen, true);
    assert.equal(retrying.title, "RECONNECTING");
    assert.equal(retrying.hint, "Keep this screen open while we make a bounded retry.");
    assert.equal(retrying.tryAgain, null);
    for (let step = 0; step < CLOCK_STEPS && (await hook(page, "connection")) !== "lost"; step++) {
      await page.clock.runFor(CLOCK_STEP_MS);
    }
    assert.equal(await hook(page, "connection"), "lost");
    const lost = await notice(page);
    assert.equal(lost.onFirstScreen, true);
    assert.equal(lost.title, "RECONNECTING");
    assert.equal(lost.hint, "Retries are finished. Go back and start again when ready.");
    assert.equal(lost.tryAgain, "Try again");
    await page.screenshot({ path: join(shots, "retries-finished-portrait.png") });

    // No more attempts once the retries are finished, until asked.
    const attempts = link.attempts;
    await page.clock.runFor(CLOCK_STEP_MS * 40);
    assert.equal(link.attempts, attempts);
    link.refuse = false;
    await page.click("#try-again");
    await waitFor(page, () => document.body.dataset.connection === "open" && document.body.dataset.status === "lobby");
    assert.equal(await hook(page, "seat"), "1");
    assert.equal((await notice(page)).shown, false);
  });
});
