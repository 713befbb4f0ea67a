// The page while the host has paused the game (a dialog open over word
// match on the big screen), in headless Chromium against the guest's own
// room: a pick tapped as the pause begins is refused by the room as paused;
// the page says that the host paused the game, on the first screen, shuts
// the words and keeps the pick, which goes again once the host is back and
// is taken. The room's clock does not run meanwhile. Screenshots of the
// paused page go to TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { GuestRoom } from "./guest_room_process.mjs";
import { hook, openPage, waitFor } from "./page_in_chromium.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const { shootBothWays } = await import(join(here, "page_layout.mjs"));

const SELECT = 5;
const START = 1;
const PICK = 9;
const GAME_WORD_MATCH = 6;
const ROUND_TICKS = 1500;  // past the round's 20 s

async function openSlots(page) {
  return page.evaluate(() => [...document.querySelectorAll('section[data-game="6"] button[data-slot]:enabled')]
    .map((b) => Number(b.dataset.slot)));
}

// The pause notice as the page shows it.
async function pauseNotice(page) {
  return page.evaluate(() => {
    const el = document.getElementById("paused");
    const box = el.getBoundingClientRect();
    return {
      shown: !el.hidden, text: el.textContent,
      onFirstScreen: box.top >= 0 && box.bottom <= window.innerHeight,
      message: document.getElementById("message").textContent,
    };
  });
}

test("a pick refused as paused is kept, the page says the host paused and shuts its words, then sends it", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, commands, errors, link } = await openPage(room, GAME_WORD_MATCH);
  const host = async (kind, arg) => {
    const done = await room.host(kind, arg);
    assert.equal(done.result, 0, `host ${kind} ${arg}`);
    link.forward(done.sent);
  };
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    await host(SELECT, GAME_WORD_MATCH);
    await host(START, 1);
    await waitFor(page, () => document.body.dataset.phase === "1" && document.body.dataset.pick === "-1");
    assert.equal(await hook(page, "paused"), "no");
    assert.deepEqual(await openSlots(page), [0, 1, 2, 3, 4, 5]);

    // The host opens a dialog; the page taps a word before it hears of it.
    const told = await room.pause(true);
    await page.click('section[data-game="6"] button[data-slot="2"]');
    await waitFor(page, () => document.body.dataset.paused === "yes");
    assert.deepEqual(commands, [[PICK, 2]]);
    assert.equal(await hook(page, "pick"), "-1");
    link.forward(told);
    assert.deepEqual(await pauseNotice(page), {
      shown: true, text: "The host paused the game. Your moves wait until they are back.", onFirstScreen: true,
      message: "",
    });
    assert.deepEqual(await openSlots(page), []);
    // Nothing runs on behind the dialog: the round's clock stands.
    const run = await room.ticks(ROUND_TICKS);
    assert.equal(run.changed, 0);
    link.forward(run.sent);
    assert.deepEqual(await shootBothWays(page, join(shots, "host-paused-word-match")), []);
    assert.deepEqual(commands, [[PICK, 2]], "the page sent nothing while paused");

    // The host is back: the kept pick goes again and is taken.
    link.forward(await room.pause(false));
    await waitFor(page, () => document.body.dataset.paused === "no" && document.body.dataset.pick !== "-1");
    assert.deepEqual(commands, [[PICK, 2], [PICK, 2]]);
    assert.equal((await pauseNotice(page)).shown, false);
    assert.equal(await hook(page, "phase"), "1");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});
