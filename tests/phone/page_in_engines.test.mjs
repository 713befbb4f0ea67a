// The phone page in WebKit or in Gecko (TALVEX_ENGINE "webkit" or "gecko";
// page_in_engine.mjs starts either), as iPhones and Firefox phones run it,
// against the guest's own room (phone_guest_room, named by
// TALVEX_GUEST_ROOM) behind a real HTTP and WebSocket server of the packed
// site (room_site.mjs). The page loads, joins and takes seat 1; then the
// host plays each of the ten games with it in turn, and on each first
// playing screen the page passes the Chromium tests' layout check
// (page_layout.mjs) on a phone and a small phone held upright. One control
// of each kind acts: a tap on a cell (tic-tac-toe), a pick then its target
// (checkers, and go fish with four players, whose seats stand two to a row
// through the picks), a stroke on the canvas (sketch guess) and a held
// direction that stops at its release (overhead rally). Screenshots go to
// TALVEX_SCREENSHOTS. A browser that cannot start fails the test.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { GuestRoom } from "./guest_room_process.mjs";
import { middleOf, openInEngine, STEP_MS, tap, waitFor } from "./page_in_engine.mjs";
import { serveRoomSite } from "./room_site.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const { shootBothWays, UPRIGHT_PHONES } = await import(join(here, "page_layout.mjs"));
const { wholeViews } = await import(join(here, "page_in_chromium.mjs"));

const ENGINE = process.env.TALVEX_ENGINE;
const START = 1;
const PLACE = 2;
const ASK = 4;
const SELECT = 5;
const MOVE = 7;
const POINT = 10;
const RALLY_INPUT = 15;
const RIGHT = 2;
const NO_SUCH_RANK = 14;
const START_FLAG = 1024;
const RALLY_COUNTDOWN_TICKS = 61;
const RALLY_TURN_TICKS = 6;

const game = (id) => `section[data-game="${id}"]`;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until the page's hooks (document.body.dataset) show these values.
function waitForHooks(page, hooks) {
  return waitFor(page, (hooks) => Object.entries(hooks).every(([name, value]) => document.body.dataset[name] === value),
    hooks, JSON.stringify(hooks));
}

// Waits until the page has sent a command that passes `fits`; that command.
async function sent(commands, fits, what) {
  const deadline = Date.now() + STEP_MS;
  for (;;) {
    const found = commands.find(fits);
    if (found) return found;
    assert.ok(Date.now() < deadline, `${what}: sent ${JSON.stringify(commands)}`);
    await sleep(20);
  }
}

// Go fish's seats and Ask where the page shows them: each seat's row and
// Ask with its box, and whether four seats or more stand two to a row (the
// first two rows side by side).
async function fishPlaces(page) {
  return page.evaluate((section) => {
    const box = (el) => {
      const r = el.getBoundingClientRect();
      return [Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height)];
    };
    const rows = [...document.querySelectorAll(`${section} .fish-seat`)];
    const ask = document.querySelector(`${section} button[data-action="ask"]`);
    return {
      boxes: [...rows.map((row) => [row.dataset.seat ?? "own", ...box(row)]), ["ask", ...box(ask)]],
      paired: rows.length >= 4 && box(rows[0])[1] === box(rows[1])[1] && box(rows[0])[0] < box(rows[1])[0],
    };
  }, game(2));
}

test(`the page joins and plays the ten games in ${ENGINE}`, async () => {
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const room = new GuestRoom();
  const site = await serveRoomSite(room);
  const { commands, views, link } = site;
  const took = [];
  let page = null;
  let since = Date.now();
  const lap = (what) => {
    took.push(`${what} ${((Date.now() - since) / 1000).toFixed(1)} s`);
    since = Date.now();
  };
  const host = async (kind, arg0 = 0, arg1 = 0) => {
    const done = await room.host(kind, arg0, arg1);
    assert.equal(done.result, 0, `host ${kind} ${arg0} ${arg1}`);
    link.forward(done.sent);
  };
  const ticks = async (count) => link.forward((await room.ticks(count)).sent);
  // The race runs a turn at a time until the room's view has the page's
  // car (seat 1's) steering with `input`, and the page shows it.
  const steersWith = async (input) => {
    const inEffect = () => wholeViews(views.filter((e) => e.game_id === 10)).at(-1).words[21];
    for (let turns = 0; inEffect() !== input; turns++) {
      assert.ok(turns < 60, `the car never steered ${input}; sent ${JSON.stringify(commands.slice(-4))}`);
      await ticks(RALLY_TURN_TICKS);
    }
    await waitForHooks(page, { input: String(input) });
  };
  const problems = [];
  const shoot = async (name) => {
    for (const problem of await shootBothWays(page, join(shots, `${ENGINE}-${name}`), UPRIGHT_PHONES)) {
      problems.push(`${name}: ${problem}`);
    }
  };
  // The game on the page's first playing screen once `ready` holds there.
  const play = async (id, seed, ready) => {
    await host(SELECT, 0);
    await waitForHooks(page, { status: "lobby" });
    await host(SELECT, id);
    await host(START, seed);
    await waitFor(page, ([id, section, ready]) => document.body.dataset.game === String(id) &&
      document.body.dataset.status === "playing" && !document.querySelector(section).hidden &&
      Object.entries(ready).every(([name, value]) => document.body.dataset[name] === value),
    [id, game(id), ready], `game ${id} to start`);
  };
  try {
    page = await openInEngine(ENGINE, site.url, UPRIGHT_PHONES[1]);
    lap("start");
    await waitForHooks(page, { status: "lobby", seat: "1" });
    lap("join");

    // Tic-tac-toe: the host's mark, then a tap on a cell places the page's.
    await play(1, 5, {});
    await shoot("tic-tac-toe");
    await host(PLACE, 0);
    await waitForHooks(page, { board: "100000000" });
    await tap(page, `${game(1)} button[data-cell="3"]`);
    await waitForHooks(page, { board: "100200000" });
    lap("tic-tac-toe");

    // Checkers: after the host's step the page picks its man on 8, then
    // the square 12 it moves to.
    await play(4, 9, { turn: "0" });
    await shoot("checkers");
    await host(MOVE, 20, 16);
    await waitForHooks(page, { turn: "1" });
    await tap(page, `${game(4)} button[data-square="8"]`);
    await waitFor(page, (s) => document.querySelector(`${s} button[data-square="8"]`).dataset.chosen !== undefined,
      game(4), "the man on 8 chosen");
    await tap(page, `${game(4)} button[data-square="12"]`);
    assert.deepEqual(await sent(commands, (c) => c[0] === MOVE, "the checkers move"), [MOVE, 8, 12]);
    await waitForHooks(page, { turn: "0" });
    lap("checkers");

    await play(9, 9, { turn: "0" });
    await shoot("chess");
    lap("chess");
    await play(5, 1, { turn: "0" });
    await shoot("naval-grid");
    lap("naval grid");

    // Sketch guess, seed 1: the page draws first; a stroke up the canvas
    // from cell (14, 21) to (14, 14) sends each cell it crosses.
    await play(7, 1, { phase: "1", artist: "1" });
    await shoot("sketch-guess");
    const canvas = `${game(7)} canvas[data-grid]`;
    const box = await page.evaluate((canvas) => {
      const r = document.querySelector(canvas).getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    }, canvas);
    const centre = (x, y) => [box.x + ((x + 0.5) * box.width) / 32, box.y + ((y + 0.5) * box.height) / 24];
    const trunk = [21, 20, 19, 18, 17, 16, 15, 14].map((y) => 14 + 32 * y);
    await page.down(...centre(14, 21));
    for (let y = 21; y >= 14; y -= 0.25) await page.move(...centre(14, y));
    await page.up();
    await waitForHooks(page, { strokes: [trunk[0] + START_FLAG, ...trunk.slice(1)].join(",") });
    assert.deepEqual(commands.filter((c) => c[0] === POINT),
      [[POINT, trunk[0], 1], ...trunk.slice(1).map((cell) => [POINT, cell, 0])]);
    lap("sketch guess");

    await play(6, 1, { phase: "1", pick: "-1" });
    await shoot("word-match");
    lap("word match");
    await play(8, 1, { phase: "1", choice: "-1" });
    await shoot("caption-party");
    lap("caption party");

    // Four players from here on.
    await host(SELECT, 0);
    await waitForHooks(page, { status: "lobby" });
    for (const seat of [2, 3]) assert.equal(await room.seat(100 + seat), seat);

    // Go fish with four players: the host asks the page for ranks it lacks
    // until the turn comes to it; then a rank and a seat move none of the
    // seats nor Ask, which stay two to a row, and Ask sends [4, seat, rank].
    await play(2, 1, {});
    await waitFor(page, (s) => document.querySelectorAll(`${s} .fish-seat`).length === 4, game(2), "four seats");
    await shoot("go-fish");
    const fishView = () => wholeViews(views.filter((e) => e.game_id === 2)).at(-1).words;
    for (let asks = 0; String(fishView()[2]) !== "1"; asks++) {
      assert.ok(asks < 40, "the turn never came to the page");
      const hand = fishView().slice(4, 17);
      let result = NO_SUCH_RANK;
      for (let rank = 0; rank < 13 && result === NO_SUCH_RANK; rank++) {
        if (hand[rank] !== 0) continue;
        const asked = await room.host(ASK, 1, rank);
        link.forward(asked.sent);
        result = asked.result;
      }
      assert.equal(result, 0, "the host asks the page for a rank it lacks");
    }
    await waitForHooks(page, { turn: "1", pond: String(fishView()[3]) });
    const rank = fishView().slice(4, 17).findIndex((count) => count > 0);
    const before = await fishPlaces(page);
    assert.ok(before.paired, `four seats stand two to a row: ${JSON.stringify(before.boxes)}`);
    await tap(page, `${game(2)} button[data-rank="${rank}"]`);
    await waitFor(page, (s) => document.querySelector(`${s} button[data-rank][data-chosen]`) !== null, game(2),
      "the rank chosen");
    assert.deepEqual(await fishPlaces(page), before, "a rank chosen moves no seat nor Ask");
    await tap(page, `${game(2)} button[data-seat="2"]`);
    await waitFor(page, (s) => document.querySelector(`${s} button[data-seat="2"][data-chosen]`) !== null, game(2),
      "the seat chosen");
    assert.deepEqual(await fishPlaces(page), before, "a seat chosen moves no seat nor Ask");
    await shoot("go-fish-choosing");
    await tap(page, `${game(2)} button[data-action="ask"]`);
    assert.deepEqual(await sent(commands, (c) => c[0] === ASK, "the ask"), [ASK, 2, rank]);
    lap("go fish");

    await play(3, 1, {});
    await shoot("maze-bombers");
    lap("maze bombers");

    // Overhead rally: Right held steers the car until it is let go.
    await play(10, 1, { phase: "countdown" });
    await shoot("overhead-rally");
    await ticks(RALLY_COUNTDOWN_TICKS);
    await waitForHooks(page, { phase: "racing", input: "0" });
    const held = commands.length;
    const right = await middleOf(page, `${game(10)} button[data-control="${RIGHT}"]`);
    await page.down(right.x, right.y);
    await sent(commands, (c, i) => i >= held && c[0] === RALLY_INPUT && c[2] === RIGHT, "Right held");
    await steersWith(RIGHT);
    await page.up();
    await sent(commands, (c, i) => i > held && c[0] === RALLY_INPUT && c[2] === 0, "Right let go");
    await steersWith(0);
    lap("overhead rally");

    assert.deepEqual(problems, [], "layout problems");
    assert.deepEqual(await page.errors(), [], "errors in the page");
  } finally {
    console.log(`${ENGINE}: ${took.join(", ")}`);
    if (page !== null) await page.close();
    await site.close();
    await room.close();
  }
});
