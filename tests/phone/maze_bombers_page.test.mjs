// The phone page playing maze bombers from seat 1, in headless Chromium
// (Debian's /usr/bin/chromium, or TALVEX_CHROMIUM), against the guest's own
// room (phone_guest_room, named by TALVEX_GUEST_ROOM), whose simulation the
// test steps six ticks at a time: the page's files come from the packed
// site folder (TALVEX_PHONE_SITE) and its WebSocket is carried to the room.
// The host plays seat 0 by commands and stands still. Seed 1: the page
// draws the arena from the view, sends exactly one [6, turn, input] for
// each turn the view names next (idle 0, the held d-pad's direction, 8 for
// the turn after a bomb press), walks left onto (6, 1), plants a bomb there
// and stays on it until its blast puts it out: the host wins. Screenshots
// on a portrait and a landscape phone go to TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { fileURLToPath } from "node:url";
import mazeBombers from "../../phone/games/maze_bombers.js";
import * as session from "../../phone/session.js";
import { GuestRoom } from "./guest_room_process.mjs";
import { askRematch, hook, openPage, press, STEP_MS, tap, waitFor, wholeViews } from "./page_in_chromium.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const { shootBothWays } = await import(join(here, "page_layout.mjs"));

const SELECT = 5;
const START = 1;
const INPUT = 6;
const GAME_MAZE = 3;
const STEP_TICKS = 6;
const LEFT = 4;
const BOMB = 8;
const SECTION = 'section[data-game="3"]';
const TAP_MS = 80;

// The host's commands and the room's simulation, stepped six ticks at a
// time, with what the room sends the page carried to it.
function driveRoom(room, link) {
  return {
    host: async (kind, arg0, arg1 = 0) => {
      const done = await room.host(kind, arg0, arg1);
      assert.equal(done.result, 0, `host ${kind} ${arg0} ${arg1}`);
      link.forward(done.sent);
    },
    step: async () => {
      const run = await room.ticks(STEP_TICKS);
      assert.equal(run.changed, STEP_TICKS);
      link.forward(run.sent);
    },
  };
}

// The page's input for a turn, once it has sent it.
async function inputFor(commands, turn) {
  const deadline = Date.now() + STEP_MS;
  for (;;) {
    const found = commands.find((c) => c[1] === turn);
    if (found) return found;
    assert.ok(Date.now() < deadline, `no input for turn ${turn}; sent ${JSON.stringify(commands)}`);
    await sleep(10);
  }
}

// The page's player's cell (seat 1, the game's player 1) in the last view
// the room sent it.
function lastViewCell(views) {
  const word = wholeViews(views).at(-1).words[16];
  return `${word % 16},${Math.trunc(word / 16) % 16}`;
}

async function waitForHooks(page, hooks) {
  await waitFor(page, (hooks) => Object.entries(hooks).every(([name, value]) => document.body.dataset[name] === value),
    hooks);
}

// What the arena shows: the cells of each kind, the flames, the players
// (seat and whether it is the page's own) and the bombs by cell.
async function arena(page) {
  return page.evaluate((section) => {
    const cells = [...document.querySelectorAll(`${section} .mz-cell`)];
    const at = (cell) => `${cell.dataset.x},${cell.dataset.y}`;
    const kind = (name) => cells.filter((c) => c.dataset.kind === name).map(at);
    return {
      blocks: kind("block").length,
      crates: kind("crate"),
      flames: cells.filter((c) => c.dataset.flame !== undefined).map(at),
      players: cells.flatMap((c) => [...c.querySelectorAll(".mz-player")].map((p) =>
        `${p.dataset.seatColour}@${at(c)}${p.dataset.own !== undefined ? " own" : ""}`)),
      bombs: cells.flatMap((c) => [...c.querySelectorAll(".mz-bomb-mark")].map((b) =>
        `${b.dataset.seatColour}@${at(c)} stage ${b.dataset.stage}`)),
    };
  }, SECTION);
}

test("the page plays seat 1: one input a turn, walks, bombs, and is put out by its own bomb", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, commands, views, errors, link } = await openPage(room, GAME_MAZE);
  const { step, host } = driveRoom(room, link);
  const sentFor = (turn) => inputFor(commands, turn);
  const dpad = (dir, type) => page.locator(`${SECTION} button[data-dir="${dir}"]`).dispatchEvent(type, { pointerId: 1 });
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    assert.equal(await hook(page, "seat"), "1");
    await host(SELECT, GAME_MAZE);
    await host(START, 1);

    // Seed 1: the crates of the golden start, the players in their corners,
    // no bomb (the never-used slots' words are -1), and the first input.
    await waitForHooks(page, { game: "3", status: "playing", cell: "7,1", alive: "1", turn: "2" });
    assert.deepEqual(await sentFor(2), [INPUT, 2, 0]);
    const start = await arena(page);
    assert.equal(start.blocks, 34);
    assert.deepEqual(start.crates, ["4,1", "5,1", "3,2", "5,2", "1,3", "3,3", "5,3", "6,3", "7,3", "3,4", "3,5", "5,5"]);
    assert.deepEqual(start.players, ["0@1,1", "1@7,1 own"]);
    assert.deepEqual(start.bombs, []);
    assert.deepEqual(start.flames, []);
    const problems = await shootBothWays(page, join(shots, "maze-start"));

    // Held left: the next turns carry 4; the committed input walks the
    // player one cell on the next step, and the crate at (5, 1) stops it.
    await dpad(LEFT, "pointerdown");
    await host(INPUT, 2, 0);
    assert.deepEqual(await sentFor(3), [INPUT, 3, LEFT]);
    await host(INPUT, 3, 0);
    assert.deepEqual(await sentFor(4), [INPUT, 4, LEFT]);
    await step();
    await waitForHooks(page, { cell: "6,1", turn: "4" });

    // Released: the turn after the last one sent goes at once, empty (ahead
    // of the view naming it); then a bomb press: 8 for one turn, then 0.
    await dpad(LEFT, "pointerup");
    assert.deepEqual(await sentFor(5), [INPUT, 5, 0]);
    await page.click(`${SECTION} button[data-bomb]`);
    await host(INPUT, 4, 0);
    await host(INPUT, 5, 0);
    assert.deepEqual(await sentFor(6), [INPUT, 6, BOMB]);
    await host(INPUT, 6, 0);
    assert.deepEqual(await sentFor(7), [INPUT, 7, 0]);
    await step();
    await waitFor(page, (s) => document.querySelector(`${s} .mz-cell[data-x="6"][data-y="1"] .mz-bomb-mark`) !== null,
      SECTION);
    assert.deepEqual((await arena(page)).bombs, ["1@6,1 stage 7"]);
    problems.push(...await shootBothWays(page, join(shots, "maze-bomb")));

    // Standing on its bomb, the page sends 0 a turn until the blast; after
    // each step the page shows what the room's last view says.
    for (let turn = 7; ; turn++) {
      assert.ok(turn < 40, "the bomb never went off");
      assert.deepEqual(await sentFor(turn), [INPUT, turn, 0]);
      await host(INPUT, turn, 0);
      await step();
      const last = wholeViews(views).at(-1).words;
      const alive = Math.trunc(last[16] / 256) % 2;
      await waitForHooks(page, { alive: String(alive), turn: String(last[2]) });
      if (alive === 0) break;
    }
    await waitForHooks(page, { alive: "0", status: "won", result: "lost", cell: "6,1" });
    assert.equal(await page.textContent("#result"), "You lost.");
    assert.equal(await page.textContent(`${SECTION} .winners-line`), "Host wins");
    const over = await arena(page);
    assert.ok(over.flames.includes("6,1") && over.flames.includes("5,1"), JSON.stringify(over.flames));
    assert.ok(!over.flames.includes("4,1"), "the crate at (5, 1) stops the flames");
    assert.deepEqual(over.players, ["0@1,1"]);
    assert.deepEqual(over.bombs, []);
    problems.push(...await shootBothWays(page, join(shots, "maze-over")));
    assert.deepEqual(problems, []);

    // One input a turn, in turn order, the last for the turn the final view
    // names; every view the page took passes the maze's hash form.
    const sentTurns = commands.map((c) => c[1]);
    assert.deepEqual(sentTurns, sentTurns.map((_, i) => i + 2));
    assert.equal(String(sentTurns.at(-1)), await hook(page, "turn"));
    assert.ok(commands.every((c) => c.length === 3 && c[0] === INPUT));
    const whole = wholeViews(views);
    assert.ok(whole.length >= 20, `${whole.length} views`);
    for (const { e, words } of whole) {
      assert.equal(words.length, mazeBombers.view.words);
      assert.equal(session.viewHash(mazeBombers.view.hash, e.authoritative_revision, e.seat_handle, words),
        e.authoritative_hash, `revision ${e.authoritative_revision}`);
    }
    // The host asks for a rematch: its question and buttons on the first screen.
    await askRematch(room, page, link);
    assert.deepEqual(await shootBothWays(page, join(shots, "maze-rematch")), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// Seed 11 leaves row 1 open from (2, 1) to the page's corner (7, 1). The
// host commits each turn once the page has sent it and steps the game by
// hand, so a tap of 80 ms always falls between two of the page's turns:
// the page must keep it for the next turn, which walks the bomber one cell,
// also when the turn after it, let go, commits before the step. A held arrow
// walks a cell a step and stops at the release: the page sends the turn
// after its last one at once, before the room has committed the held turn
// sent before it, and the next step leaves the bomber where it stood. A tap
// of Bomb goes in one turn and plants one bomb.
test("taps of 80 ms each walk a cell, a hold stops at the release, a bomb tap plants one bomb", async () => {
  const room = new GuestRoom();
  const { browser, page, commands, views, errors, link } = await openPage(room, GAME_MAZE);
  const DOWN = 3;
  const UP = 1;
  const RIGHT = 2;
  const { step, host } = driveRoom(room, link);
  const sentFor = (turn) => inputFor(commands, turn);
  // The host sends the turn the page sent last, which commits it; the page
  // then sends the next one: its input.
  let next = 2;
  const commit = async () => {
    await host(INPUT, next, 0);
    next += 1;
    return (await sentFor(next))[2];
  };
  const arrow = (dir) => page.locator(`${SECTION} button[data-dir="${dir}"]`);
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    await host(SELECT, GAME_MAZE);
    await host(START, 11);
    await waitForHooks(page, { game: "3", status: "playing", cell: "7,1", alive: "1", turn: "2" });
    assert.deepEqual(await sentFor(2), [INPUT, 2, 0]);
    assert.deepEqual((await arena(page)).crates.filter((c) => c.endsWith(",1")), []);

    // Each tap: its turn carries the arrow, the next one nothing; every
    // other tap has that empty turn commit before the step too.
    const taps = [[LEFT, "6,1"], [LEFT, "5,1"], [RIGHT, "6,1"], [RIGHT, "7,1"], [DOWN, "7,2"], [UP, "7,1"]];
    for (const [i, [dir, cell]] of taps.entries()) {
      const first = next + 1;
      await tap(page, arrow(dir), TAP_MS);
      assert.equal(await commit(), dir, `tap ${i}: the turn after it carries it`);
      assert.equal(await commit(), 0, `tap ${i}: let go`);
      if (i % 2 === 0) assert.equal(await commit(), 0);
      await step();
      await waitForHooks(page, { cell });
      assert.deepEqual(commands.filter((c) => c[1] >= first).map((c) => c[2]).filter((input) => input !== 0), [dir],
        `tap ${i}: one turn carries it`);
    }

    // Held left: a cell a step. Let go while the turn sent last (left) waits
    // for the host: the page sends the turn after it at once, and the step
    // that follows, before that turn commits, and those after leave the
    // bomber where it stood.
    await press(page, arrow(LEFT));
    assert.equal(await commit(), LEFT);
    for (const cell of ["6,1", "5,1", "4,1"]) {
      assert.equal(await commit(), LEFT);
      await step();
      await waitForHooks(page, { cell });
    }
    await page.mouse.up();
    const letGo = next + 1;
    assert.deepEqual(await sentFor(letGo), [INPUT, letGo, 0], "the release goes ahead of its view");
    const ownCell = () => lastViewCell(views);
    await step();
    assert.equal(ownCell(), "4,1", "the step after the release");
    for (let i = 0; i < 3; i++) {
      assert.equal(await commit(), 0);
      await step();
      assert.equal(ownCell(), "4,1");
    }
    await waitForHooks(page, { cell: "4,1" });
    assert.ok(commands.filter((c) => c[1] >= letGo).every((c) => c[2] === 0));

    // A tap of Bomb: one turn carries it, even with the next committed
    // before the step, and one bomb lies where the bomber stands.
    const bombFrom = next + 1;
    await tap(page, page.locator(`${SECTION} button[data-bomb]`), TAP_MS);
    assert.equal(await commit(), BOMB);
    assert.equal(await commit(), 0);
    await step();
    await waitFor(page, (s) => document.querySelector(`${s} .mz-cell[data-x="4"][data-y="1"] .mz-bomb-mark`) !== null,
      SECTION);
    assert.deepEqual((await arena(page)).bombs, ["1@4,1 stage 7"]);
    assert.equal(commands.filter((c) => c[1] >= bombFrom && c[2] >= BOMB).length, 1);

    // One input a turn, in turn order.
    assert.deepEqual(commands.map((c) => c[1]), commands.map((_, i) => i + 2));
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// Four players, the most the maze takes: the page and seats 2 and 3 each
// plant a bomb where they start and stay on it; the host alone is left
// standing. The page's final card says it lost and who won, on the first
// screen of every phone size.
test("with four players the final card names the winner on the first screen", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, commands, views, errors, link } = await openPage(room, GAME_MAZE);
  const { step, host } = driveRoom(room, link);
  const act = async (seat, turn, input) => {
    const done = await room.act(seat, INPUT, turn, input);
    assert.equal(done.result, 0, `seat ${seat}: turn ${turn}, input ${input}`);
    link.forward(done.sent);
  };
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    for (const seat of [2, 3]) assert.equal(await room.seat(100 + seat), seat);
    await host(SELECT, GAME_MAZE);
    await host(START, 1);
    await waitForHooks(page, { game: "3", status: "playing", alive: "1", turn: "2" });
    await page.click(`${SECTION} button[data-bomb]`);
    for (let turn = 2; ; turn++) {
      assert.ok(turn < 60, "the bombs never went off");
      assert.ok((await inputFor(commands, turn)).length === 3);
      await host(INPUT, turn, 0);
      for (const seat of [2, 3]) await act(seat, turn, turn === 3 ? BOMB : 0);
      await step();
      if (wholeViews(views).at(-1).words[1] !== 1) break;
    }
    await waitForHooks(page, { alive: "0", status: "won", result: "lost" });
    assert.equal(await page.textContent(`${SECTION} .winners-line`), "Host wins");
    await waitFor(page, () => !document.getElementById("result").hidden);
    assert.deepEqual(await shootBothWays(page, join(shots, "maze-four-over")), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// A tap whose turn the socket drops with: lost before it reached the room
// (which stood in for the gone seat with an empty turn), the page sends it
// again once it is back and the bomber walks its cell then; reached the room
// with only its answer lost, it walked already and is not sent again. The
// room's count of the seat's commands, in its answer to the join, tells the
// page which.
test("a tap the socket drops with walks once the page is back, and only once", async () => {
  const room = new GuestRoom();
  const { browser, page, commands, views, errors, link } = await openPage(room, GAME_MAZE);
  const { step, host } = driveRoom(room, link);
  const sentFor = (turn) => inputFor(commands, turn);
  const ownCell = () => lastViewCell(views);
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    await host(SELECT, GAME_MAZE);
    await host(START, 11);
    await waitForHooks(page, { game: "3", status: "playing", cell: "7,1", turn: "2" });
    assert.deepEqual(await sentFor(2), [INPUT, 2, 0]);
    let next = 2;
    for (const [lose, dropped, back] of [["command", "7,1", "6,1"], ["answer", "5,1", "5,1"]]) {
      const attempts = link.attempts;
      link.lose = lose;
      await tap(page, page.locator(`${SECTION} button[data-dir="${LEFT}"]`), TAP_MS);
      // The host commits the page's turn; the page sends the tap in the next
      // one, and the socket drops with it.
      await host(INPUT, next, 0);
      next += 1;
      await waitFor(page, () => document.body.dataset.connection === "retrying");
      assert.equal(link.lose, null, `${lose}: the page sent a turn`);
      await room.dropped();
      await host(INPUT, next, 0);
      await step();
      // Back, the page shows where the step left the bomber, and the turn
      // the view names next carries the tap only when it never reached the
      // room.
      link.refuse = false;
      await waitFor(page, () => document.body.dataset.connection === "open");
      assert.ok(link.attempts > attempts);
      await waitForHooks(page, { cell: dropped });
      next += 1;
      assert.deepEqual(await sentFor(next), [INPUT, next, lose === "command" ? LEFT : 0], lose);
      for (let i = 0; i < 2; i++) {
        await host(INPUT, next, 0);
        next += 1;
        assert.deepEqual(await sentFor(next), [INPUT, next, 0], lose);
        await step();
        assert.equal(ownCell(), back, `${lose}: back, step ${i}`);
      }
      await waitForHooks(page, { cell: back });
    }
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// The host leaves a game mid-way while the page holds Left and has pressed
// Bomb for a turn still to come, and starts the maze again with the same
// seed: the page sends the new game's first turn, standing still, and every
// turn after it; nothing pressed in the game left carries over.
test("a game started again after one left mid-way: its first turn goes, with nothing of the game before", async () => {
  const room = new GuestRoom();
  const { browser, page, commands, errors, link } = await openPage(room, GAME_MAZE);
  const { host } = driveRoom(room, link);
  const dpad = (dir, type) => page.locator(`${SECTION} button[data-dir="${dir}"]`).dispatchEvent(type, { pointerId: 1 });
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    await host(SELECT, GAME_MAZE);
    await host(START, 1);
    await waitForHooks(page, { game: "3", status: "playing", cell: "7,1", turn: "2" });
    for (let turn = 2; turn < 6; turn++) {
      assert.deepEqual(await inputFor(commands, turn), [INPUT, turn, 0]);
      await host(INPUT, turn, 0);
    }
    await inputFor(commands, 6);
    await dpad(LEFT, "pointerdown");
    await page.click(`${SECTION} button[data-bomb]`);

    const before = commands.length;
    await host(SELECT, 0);
    await waitFor(page, () => document.body.dataset.status === "lobby");
    await host(SELECT, GAME_MAZE);
    await host(START, 1);
    await waitForHooks(page, { game: "3", status: "playing", cell: "7,1", turn: "2" });
    const again = [];
    const sentAgain = async (turn) => {
      const deadline = Date.now() + STEP_MS;
      for (;;) {
        again.splice(0, again.length, ...commands.slice(before));
        const found = again.find((c) => c[1] === turn);
        if (found) return found;
        assert.ok(Date.now() < deadline, `no input for turn ${turn} of the new game; sent ${JSON.stringify(again)}`);
        await sleep(10);
      }
    };
    assert.deepEqual(await sentAgain(2), [INPUT, 2, 0]);
    await host(INPUT, 2, 0);
    assert.deepEqual(await sentAgain(3), [INPUT, 3, 0]);
    assert.deepEqual(again, [[INPUT, 2, 0], [INPUT, 3, 0]]);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// Seats 1, 2 and 4 held for phones that left, a phone in seat 3 and the
// page in seat 5: the game's players 0, 1 and 2 are drawn in the colours of
// the seats they sit in (Blue, Mint, Green), as the host's screen draws
// them, the page's own marked.
test("with gaps between the seats each player is drawn in its seat's colour", async () => {
  const room = new GuestRoom();
  for (let seat = 1; seat <= 4; seat++) assert.equal(await room.seat(100 + seat), seat);
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, errors, link } = await openPage(room, GAME_MAZE);
  const { host } = driveRoom(room, link);
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    assert.equal(await hook(page, "seat"), "5");
    for (const phone of [101, 102, 104]) await room.leave(phone);
    await host(SELECT, GAME_MAZE);
    await host(START, 1);
    await waitForHooks(page, { game: "3", status: "playing", cell: "1,5" });
    assert.deepEqual((await arena(page)).players, ["0@1,1", "3@7,1", "5@1,5 own"]);
    assert.deepEqual(await shootBothWays(page, join(shots, "maze-seat-gaps")), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// A bomber's phone drops: the other page names it and dims it, as the
// host's badge does, "Reconnecting" while the room holds the seat for it
// and "Offline" once the ten seconds of its grace have run out.
test("a bomber whose phone dropped is named reconnecting, then offline, on the other phones", async () => {
  const OTHER_PHONE = 102;
  const GRACE_TICKS = 600;
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, errors, link } = await openPage(room, GAME_MAZE);
  const { host } = driveRoom(room, link);
  const awayLine = async () => (await page.textContent(`${SECTION} .away-line`)).trim();
  const dimmed = () => page.evaluate(() => [...document.querySelectorAll(`section[data-game="3"] .mz-player[data-away]`)]
    .map((p) => Number(p.dataset.seatColour)));
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    assert.equal(await room.seat(OTHER_PHONE), 2);
    await host(SELECT, GAME_MAZE);
    await host(START, 1);
    await waitForHooks(page, { game: "3", status: "playing", reconnecting: "0", away: "0" });
    assert.equal(await awayLine(), "");
    assert.deepEqual(await dimmed(), []);

    link.forward(await room.dropped(OTHER_PHONE));
    await waitForHooks(page, { reconnecting: "4", away: "0" });
    assert.equal(await awayLine(), "Gold: Reconnecting");
    assert.deepEqual(await dimmed(), [2]);
    assert.deepEqual(await shootBothWays(page, join(shots, "maze-reconnecting")), [], "layout problems");

    link.forward((await room.ticks(GRACE_TICKS)).sent);
    await waitForHooks(page, { reconnecting: "0", away: "4" });
    assert.equal(await awayLine(), "Gold: Offline");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});
