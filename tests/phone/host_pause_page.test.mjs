// The page while the host has paused the game (a dialog open over word
// match on the big screen), in headless Chromium against the guest's own
// room: a pick tapped as the pause begins is refused by the room as paused;
// the page says that the host paused the game, on the first screen, in place
// of the "Tap one word" hint, shuts the words and keeps the pick, which goes again once the host is back and
// is taken. The room's clock does not run meanwhile. Screenshots of the
// paused page go to TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { GuestRoom } from "./guest_room_process.mjs";
import { hook, openPage, STEP_MS, tap, waitFor } from "./page_in_chromium.mjs";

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

// Word match's hint line is there to read.
async function hintShown(page) {
  return page.evaluate(() => document.querySelector('section[data-game="6"] .wm-hint')
    .checkVisibility({ visibilityProperty: true }));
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
      shown: true, text: "The host paused the game. Play goes on when they are back.", onFirstScreen: true,
      message: "",
    });
    assert.deepEqual(await openSlots(page), []);
    // "Tap one word to lock." gives way to the notice while the words are shut.
    assert.equal(await hintShown(page), false);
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
    assert.equal(await hintShown(page), true);
    assert.equal(await hook(page, "phase"), "1");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// Maze bombers while the host has paused the game: its pad and Bomb, which
// the maze leaves enabled, read shut, its "Hold an arrow" line gives way to
// the notice, and a tap on the pad and on Bomb meanwhile moves nothing after
// the pause (no steps pile up to go at once); a tap after it walks as ever.
const GAME_MAZE = 3;
const INPUT = 6;
const LEFT = 4;
const MAZE = 'section[data-game="3"]';
const TAP_MS = 80;

// The maze's controls and its status line as the page shows them.
async function mazeControls(page) {
  return page.evaluate((section) => ({
    shut: [...document.querySelectorAll(`${section} button`)].map((b) => b.getAttribute("aria-disabled")),
    status: document.querySelector(`${section} .mz-status`).checkVisibility({ visibilityProperty: true }),
  }), MAZE);
}

test("maze's pad and Bomb read shut while paused, a press then moves nothing, and they walk after", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, commands, errors, link } = await openPage(room, GAME_MAZE);
  const host = async (kind, arg0, arg1 = 0) => {
    const done = await room.host(kind, arg0, arg1);
    assert.equal(done.result, 0, `host ${kind} ${arg0} ${arg1}`);
    link.forward(done.sent);
  };
  const sentFor = async (turn) => {
    for (const deadline = Date.now() + STEP_MS; ;) {
      const found = commands.find((c) => c[1] === turn);
      if (found) return found;
      assert.ok(Date.now() < deadline, `no input for turn ${turn}; sent ${JSON.stringify(commands)}`);
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  };
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    await host(SELECT, GAME_MAZE);
    await host(START, 1);
    await waitFor(page, () => document.body.dataset.status === "playing" && document.body.dataset.turn === "2");
    assert.deepEqual(await sentFor(2), [INPUT, 2, 0]);
    assert.deepEqual(await mazeControls(page), { shut: [null, null, null, null, null], status: true });
    assert.deepEqual(await shootBothWays(page, join(shots, "host-pause-maze-before")), []);

    link.forward(await room.pause(true));
    await waitFor(page, () => document.body.dataset.paused === "yes");
    assert.deepEqual(await mazeControls(page), { shut: ["true", "true", "true", "true", "true"], status: false });
    // Paused, the maze shows no running text (its status line gave way to
    // the notice, set in the display face), so the text face is not asked for.
    const paused = await shootBothWays(page, join(shots, "host-paused-maze"));
    assert.deepEqual(paused.filter((problem) => !problem.endsWith("font Varela Round unloaded")), []);
    await tap(page, page.locator(`${MAZE} button[data-dir="${LEFT}"]`), TAP_MS);
    await tap(page, page.locator(`${MAZE} button[data-bomb]`), TAP_MS);

    // The host is back: the presses made meanwhile send nothing.
    link.forward(await room.pause(false));
    await waitFor(page, () => document.body.dataset.paused === "no");
    assert.deepEqual(await mazeControls(page), { shut: [null, null, null, null, null], status: true });
    await host(INPUT, 2, 0);
    assert.deepEqual(await sentFor(3), [INPUT, 3, 0]);
    await host(INPUT, 3, 0);
    assert.deepEqual(await sentFor(4), [INPUT, 4, 0]);

    // A tap now walks one cell's worth: its turn carries Left.
    await tap(page, page.locator(`${MAZE} button[data-dir="${LEFT}"]`), TAP_MS);
    await host(INPUT, 4, 0);
    assert.deepEqual(await sentFor(5), [INPUT, 5, LEFT]);
    await host(INPUT, 5, 0);
    assert.deepEqual(await sentFor(6), [INPUT, 6, 0]);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// Every game while the host has paused it, at each of the four phone sizes:
// the notice is on the first screen and lies over the game without pushing
// any of its controls off the first screen or covering what the first
// screen must say. Each game as its most crowded page shows it: the party
// games, go fish and the rally with a full room of eight, in each game's
// first turn or round.
const EVERY_GAME = [
  { game: 1, name: "tic-tac-toe", seed: 5, seats: 2 },
  { game: 2, name: "go-fish", seed: 1, seats: 8 },
  { game: 3, name: "maze-bombers", seed: 1, seats: 4 },
  { game: 4, name: "checkers", seed: 9, seats: 2 },
  { game: 5, name: "naval-grid", seed: 1, seats: 2 },
  { game: 6, name: "word-match", seed: 1, seats: 8 },
  { game: 7, name: "sketch-guess", seed: 1, seats: 8 },
  { game: 8, name: "caption-party", seed: 1, seats: 8 },
  { game: 9, name: "chess", seed: 9, seats: 2 },
  { game: 10, name: "overhead-rally", seed: 1, seats: 8 },
];

test("every game paused: the notice lies over the game, its controls on the first screen at every size", async () => {
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const problems = [];
  for (const { game, name, seed, seats } of EVERY_GAME) {
    const room = new GuestRoom();
    const { browser, page, errors, link } = await openPage(room, game);
    const host = async (kind, arg) => {
      const done = await room.host(kind, arg);
      assert.equal(done.result, 0, `${name}: host ${kind} ${arg}`);
      link.forward(done.sent);
    };
    try {
      await waitFor(page, () => document.body.dataset.status === "lobby");
      for (let seat = 2; seat < seats; seat++) assert.equal(await room.seat(100 + seat), seat);
      await host(SELECT, game);
      await host(START, seed);
      await waitFor(page, (game) => document.body.dataset.status === "playing" &&
        document.body.dataset.game === game &&
        document.querySelector(`section[data-game="${game}"]:not([hidden]) button`) !== null, String(game));
      link.forward(await room.pause(true));
      await waitFor(page, () => document.body.dataset.paused === "yes");
      for (const problem of await shootBothWays(page, join(shots, `host-paused-every-${name}`))) {
        problems.push(`${name} ${problem}`);
      }
      link.forward(await room.pause(false));
      await waitFor(page, () => document.body.dataset.paused === "no");
      assert.deepEqual(errors, [], name);
    } finally {
      await browser.close();
      await room.close();
    }
  }
  assert.deepEqual(problems, []);
});
