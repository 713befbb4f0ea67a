// How a phone gets into the room, in headless Chromium against the guest's
// own room (see checkers_page.test.mjs for the set-up): a page opened
// without the room's secret (the bare address typed in) says the room needs
// its private invite link from the host and tries nothing; a second tab of a
// phone already in the room says so, and joins the moment the first tab
// closes; a page the room closes at once as full (every place in it held by
// phones in the room) says the room is full and tries again only when asked.
// Screenshots go to TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { GuestRoom } from "./guest_room_process.mjs";
import { hook, notice, openPage, openTab, waitFor } from "./page_in_chromium.mjs";
import { shootBothWays } from "./page_layout.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
// Longer than the page's whole retry time, in steps of its clock.
const CLOCK_STEP_MS = 1000;
const CLOCK_STEPS = 90;

// The room's Close for a new phone when every place in it is held.
const ROOM_FULL_CLOSE = { code: 4015, reason: "room full" };

// Stops the page's clock a moment ahead of its present time. The clock runs
// on between reading the time and stopping it, so on a busy machine the
// moment may already have passed: then it is read again.
async function pauseClock(page) {
  for (let attempt = 0; ; attempt++) {
    const now = await page.evaluate(() => Date.now());
    try {
      await page.clock.pauseAt(now + 200);
      return;
    } catch (error) {
      if (attempt >= 20 || !/past/.test(String(error))) throw error;
    }
  }
}

async function withRoom(options, body) {
  mkdirSync(shots, { recursive: true });
  const room = new GuestRoom();
  const opened = await openPage(room, 0, options);
  try {
    await body({ ...opened, room });
    assert.deepEqual(opened.errors, []);
  } finally {
    await opened.browser.close();
    await room.close();
  }
}

test("a page opened without its secret asks for the invite link and tries nothing", async () => {
  await withRoom({ clock: true, hash: "" }, async ({ page, link }) => {
    await waitFor(page, () => document.body.dataset.connection === "no-invite");
    for (let step = 0; step < CLOCK_STEPS; step++) await page.clock.runFor(CLOCK_STEP_MS);
    const shown = await notice(page);
    assert.equal(shown.shown, true);
    assert.equal(shown.onFirstScreen, true);
    assert.equal(shown.title, "INVITE LINK NEEDED");
    assert.equal(shown.detail, "This room needs its private invite link from the host.");
    assert.equal(shown.hint, "Ask the host for it, then open it on this phone.");
    assert.equal(shown.tryAgain, null);
    assert.doesNotMatch(shown.words, /Joining the room|shown on the big screen/, "a wait, or a link no screen shows");
    assert.equal(await page.isHidden("#who"), true);
    assert.equal(link.attempts, 0, "the page tried the room without its secret");
    assert.equal(await hook(page, "connection"), "no-invite");
    assert.deepEqual(await shootBothWays(page, join(shots, "no-invite")), []);
  });
});

test("a second tab of a phone in the room says so, and joins when the first tab closes", async () => {
  await withRoom({ clock: true }, async ({ page: first, context, errors, link, room }) => {
    await waitFor(first, () => document.body.dataset.status === "lobby");
    // The room holds the phone's credential while the first tab plays.
    link.refuse = true;
    const second = await openTab({ context, errors });
    await waitFor(second, () => document.body.dataset.connection === "elsewhere");
    const waiting = await notice(second);
    assert.equal(waiting.onFirstScreen, true);
    assert.equal(waiting.title, "ALREADY IN THE ROOM");
    assert.equal(waiting.detail, "This phone is already in the room in another tab or window.");
    assert.equal(waiting.hint, "This page joins as soon as the other one closes.");
    assert.equal(waiting.tryAgain, null);
    assert.deepEqual(await shootBothWays(second, join(shots, "second-tab")), []);

    // It waits as long as the first tab plays, without giving up, and
    // without pressing the room.
    const attempts = link.attempts;
    for (let step = 0; step < CLOCK_STEPS; step++) await second.clock.runFor(CLOCK_STEP_MS);
    assert.equal(await hook(second, "connection"), "elsewhere");
    assert.ok(link.attempts - attempts <= CLOCK_STEPS / 8 + 1, `${link.attempts - attempts} attempts`);
    assert.equal(await hook(first, "connection"), "open");
    assert.equal(await hook(first, "status"), "lobby");

    // The first tab closes: the room lets the credential go, and the second
    // tab joins with its clock stopped, so on the other tab's word and
    // without a wait of its own.
    await pauseClock(second);
    link.refuse = false;
    await room.dropped();
    await first.close();
    await waitFor(second, () => document.body.dataset.connection === "open" &&
      document.body.dataset.status === "lobby");
    assert.equal(await hook(second, "seat"), "1");
    assert.equal((await notice(second)).shown, false);
    await second.screenshot({ path: join(shots, "second-tab-joined-portrait.png") });
  });
});

test("a page the room closes as full says the room is full and tries again only when asked", async () => {
  await withRoom({ clock: true, refuse: ROOM_FULL_CLOSE }, async ({ page, link }) => {
    await waitFor(page, () => document.body.dataset.connection === "full");
    // Longer than the page's whole retry time: no retry, and the notice
    // stays.
    for (let step = 0; step < CLOCK_STEPS; step++) await page.clock.runFor(CLOCK_STEP_MS);
    assert.equal(link.attempts, 1, "the page pressed a full room");
    assert.equal(await hook(page, "connection"), "full");
    const shown = await notice(page);
    assert.equal(shown.shown, true);
    assert.equal(shown.onFirstScreen, true);
    assert.equal(shown.title, "ROOM FULL");
    assert.equal(shown.detail, "Every seat in this room is taken.");
    assert.equal(shown.hint, "Try again when a player has left the room.");
    assert.equal(shown.tryAgain, "Try again");
    assert.doesNotMatch(shown.words, /RECONNECTING|interrupted/, "a full room told as a dropped connection");
    assert.deepEqual(await shootBothWays(page, join(shots, "room-full-at-the-door")), []);

    // A player has left: asked, the page joins.
    link.refuse = false;
    await page.click("#try-again");
    await waitFor(page, () => document.body.dataset.connection === "open" &&
      document.body.dataset.status === "lobby");
    assert.equal(link.attempts, 2);
    assert.equal((await notice(page)).shown, false);
  });
});
