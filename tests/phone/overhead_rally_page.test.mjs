// The phone page racing overhead rally from seat 1, in headless Chromium
// (Debian's /usr/bin/chromium, or TALVEX_CHROMIUM), against the guest's own
// room (phone_guest_room, named by TALVEX_GUEST_ROOM), whose race the test
// ticks: the page's files come from the packed site folder
// (TALVEX_PHONE_SITE) and its WebSocket is carried to the room. The host's
// car 0 stands idle. Fingers hold the left, right and brake buttons in
// turn; the page must send [15, view word 2 + 6, input] each time the held
// input changes (left with right steers nowhere), nothing while it stays,
// and send a refused input again with a fresh turn. Its hooks follow the
// race: the countdown, the phase, its car's input and heading. Taps of
// 80 ms on Left each give the car left for a turn at least, a refused one
// too. Screenshots on a portrait and a landscape phone go to
// TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import rally, { heldInput } from "../../phone/games/overhead_rally.js";
import * as session from "../../phone/session.js";
import { GuestRoom } from "./guest_room_process.mjs";
import { askRematch, hook, openPage, press, STEP_MS, tap, waitFor, wholeViews } from "./page_in_chromium.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const { shootBothWays } = await import(join(here, "page_layout.mjs"));

const SELECT = 5;
const START = 1;
const INPUT = 15;
const GAME_RALLY = 10;
const SECTION = 'section[data-game="10"]';
const LEFT = 1;
const RIGHT = 2;
const BRAKE = 4;
const TAP_MS = 80;

// Waits until the page has sent a command that passes `fits`.
async function sentCommand(commands, fits, what) {
  const deadline = Date.now() + STEP_MS;
  while (!commands.some(fits)) {
    assert.ok(Date.now() < deadline, `${what}: ${JSON.stringify(commands)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function waitForHooks(page, hooks) {
  await waitFor(page, (hooks) => Object.entries(hooks).every(([name, value]) => document.body.dataset[name] === value),
    hooks);
}

// A finger (pointer id) goes down on a control's button, or lifts.
async function finger(page, id, control) {
  await page.evaluate(({ id, control }) => {
    const pad = document.querySelector('section[data-game="10"] .ra-pad');
    const button = pad.querySelector(`button[data-control="${control}"]`);
    const box = button.getBoundingClientRect();
    pad.dispatchEvent(new PointerEvent("pointerdown", {
      pointerId: id, bubbles: true, cancelable: true, clientX: box.x + box.width / 2, clientY: box.y + box.height / 2,
    }));
  }, { id, control });
}
async function lift(page, id) {
  await page.evaluate((id) => {
    const pad = document.querySelector('section[data-game="10"] .ra-pad');
    pad.dispatchEvent(new PointerEvent("pointerup", { pointerId: id, bubbles: true, clientX: 0, clientY: 0 }));
  }, id);
}

test("held buttons make the input: left with right steers nowhere, brake adds 4", () => {
  const held = (...controls) => heldInput(new Map(controls.map((c, i) => [i, c])));
  assert.equal(held(), 0);
  assert.equal(held(LEFT), 1);
  assert.equal(held(RIGHT, BRAKE), 6);
  assert.equal(held(LEFT, RIGHT), 0);
  assert.equal(held(LEFT, RIGHT, BRAKE), 4);
  assert.equal(held(RIGHT, RIGHT), 2);
});

test("a finished race: winners win, a shared finish is a draw, the places are the race's", () => {
  const words = new Array(rally.view.words).fill(0);
  words[1] = 2;
  words[5] = 3;
  words[6] = 2;
  words[7] = 2;
  words[9] = 3;
  words[16 + 4] = 3 * 1024 + 32768 + 5;  // car 1: three laps, heading 5
  words[48] = 2;  // the race's places: car 0 second, car 1 first
  words[49] = 1;
  const won = rally.summarise(words, 1);
  assert.equal(won.status, "won");
  assert.equal(won.result, "won");
  assert.deepEqual(won.hooks, {
    phase: "finished", countdown: "0", lap: "3", checkpoint: "0", place: "1", input: "0", heading: "5", away: "0",
    reconnecting: "0",
  });
  assert.equal(rally.summarise(words, 0).result, "lost");
  assert.equal(rally.summarise(words, 0).hooks.place, "2");
  words[7] = 3;
  words[48] = 1;  // both won: the race places both first
  assert.equal(rally.summarise(words, 0).status, "draw");
  assert.equal(rally.summarise(words, 0).hooks.place, "1");
  assert.equal(rally.summarise(words, 1).hooks.place, "1");
});

test("the page races seat 1: held buttons send [15, turn, input] on each change, a refused turn goes again", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, commands, views, errors, link } = await openPage(room, GAME_RALLY);
  const ticks = async (count, forward = true) => {
    const run = await room.ticks(count);
    if (forward) link.forward(run.sent);
    return run.changed;
  };
  const host = async (kind, arg) => {
    const done = await room.host(kind, arg);
    assert.equal(done.result, 0, `host ${kind} ${arg}`);
    link.forward(done.sent);
  };
  const lastTurn = () => wholeViews(views).at(-1).words[2];
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    assert.equal(await hook(page, "seat"), "1");
    await host(SELECT, GAME_RALLY);
    await host(START, 1);
    await waitForHooks(page, {
      game: "10", status: "playing", phase: "countdown", countdown: "10", lap: "0", place: "2", input: "0", heading: "0",
    });
    assert.equal((await page.textContent(`${SECTION} .ra-call`)).trim(), "Ready... 3");
    assert.equal((await page.textContent(`${SECTION} .ra-lap`)).trim(), "Lap 1 / 3");
    const problems = await shootBothWays(page, join(shots, "rally-countdown"));
    assert.deepEqual(commands, []);

    // Fingers go down and up; after each change one command for the view's
    // turn + 6, then six ticks (one countdown step) so the answer is in.
    const steps = [
      [() => finger(page, 1, RIGHT), 2],
      [() => finger(page, 2, BRAKE), 6],
      [() => finger(page, 3, LEFT), 4],  // left with right: no steering
      [() => lift(page, 2), 0],
      [() => lift(page, 3), 2],
    ];
    let countdown = 10;
    for (const [act, input] of steps) {
      const turn = lastTurn() + 6;
      const before = commands.length;
      await act();
      await sentCommand(commands, (c) => c === commands[before], `no command for input ${input}`);
      assert.deepEqual(commands[before], [INPUT, turn, input]);
      assert.equal(await ticks(6), 6);
      countdown -= 1;
      await waitForHooks(page, { countdown: String(countdown) });
    }
    assert.deepEqual(commands.map((c) => c[2]), [2, 6, 4, 0, 2]);
    assert.ok(commands.every((c) => c.length === 3 && c[0] === INPUT));

    // The countdown runs out with right held: the first racing tick turns
    // the car, then every sixth; nothing more is sent.
    await ticks(60 - 30);
    await waitForHooks(page, { phase: "racing", countdown: "0", input: "2", heading: "0" });
    await ticks(1);
    await waitForHooks(page, { phase: "racing", input: "2", heading: "1" });
    assert.equal((await page.textContent(`${SECTION} .ra-call`)).trim(), "Go!");
    await ticks(6);
    await waitForHooks(page, { heading: "2" });
    problems.push(...await shootBothWays(page, join(shots, "rally-racing")));
    assert.equal(commands.length, 5);

    // Views held back: the page's turn is stale when the brake goes down,
    // the room refuses it (7), and the next view's fresh turn takes it.
    await ticks(30, false);
    const stale = lastTurn() + 6;
    await finger(page, 4, BRAKE);
    await sentCommand(commands, (c) => c === commands[5], "no input sent for the brake");
    assert.deepEqual(commands[5], [INPUT, stale, 6]);
    await ticks(1);
    await sentCommand(commands, (c) => c === commands[6], "the refused input was not sent again");
    // Sent again from a fresh view, with a turn more of margin.
    const fresh = lastTurn() + 12;
    assert.deepEqual(commands[6], [INPUT, fresh, 6]);
    assert.ok(fresh > stale);
    await ticks(30);
    await waitForHooks(page, { input: "6", phase: "racing" });
    assert.equal(commands.length, 7);
    assert.deepEqual(problems, []);

    // Every view the page took passes the rally's hash form (no seat term).
    const whole = wholeViews(views);
    assert.ok(whole.length >= 80, `${whole.length} views`);
    for (const { e, words } of whole) {
      assert.equal(words.length, rally.view.words);
      assert.equal(session.viewHash(rally.view.hash, e.authoritative_revision, e.seat_handle, words),
        e.authoritative_hash, `revision ${e.authoritative_revision}`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// Each tap of 80 ms on Left, made while the room's race stands, must reach
// the car: the page sends left and then, the finger up, nothing, a turn
// later at least, so the race's views show car 1 steering left for six
// ticks at least. A tap whose turn the room refuses (the page's views held
// back) goes again with a fresh turn although the finger is up by then.
// A held Right steers until it is let go.
test("taps of 80 ms on Left each steer the car for a turn, a refused one too", async () => {
  const room = new GuestRoom();
  const { browser, page, commands, views, errors, link } = await openPage(room, GAME_RALLY);
  const ticks = async (count, forward = true) => {
    const run = await room.ticks(count);
    if (forward) link.forward(run.sent);
  };
  const host = async (kind, arg) => {
    const done = await room.host(kind, arg);
    assert.equal(done.result, 0, `host ${kind} ${arg}`);
    link.forward(done.sent);
  };
  const last = () => wholeViews(views).at(-1).words;
  // The view's tick and car 1's input in effect, every view the page got.
  const inputs = () => wholeViews(views).map(({ words }) => [words[3], words[21]]);
  const button = (control) => page.locator(`${SECTION} button[data-control="${control}"]`);
  // Ticks the race past `turn`, then the ticks from `from` on before
  // `until` on which car 1's input was `input`.
  const ticksWith = async (input, from, until) => {
    await ticks(Math.max(1, until - last()[3] + 1));
    return new Set(inputs().filter(([tick, held]) => tick >= from && tick < until && held === input)
      .map(([tick]) => tick)).size;
  };
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    await host(SELECT, GAME_RALLY);
    await host(START, 1);
    await waitForHooks(page, { game: "10", status: "playing", phase: "countdown" });
    await ticks(61);
    await waitForHooks(page, { phase: "racing", input: "0" });

    for (let i = 0; i < 6; i++) {
      const before = commands.length;
      await tap(page, button(LEFT), TAP_MS);
      await sentCommand(commands, (c) => commands.indexOf(c) > before && c[2] === 0, `tap ${i}: let go`);
      const [left, free] = commands.slice(before);
      assert.equal(commands.length, before + 2, JSON.stringify(commands.slice(before)));
      assert.equal(left[2], LEFT, `tap ${i}`);
      assert.ok(free[1] >= left[1] + 6, `tap ${i}: ${JSON.stringify([left, free])}`);
      assert.ok(await ticksWith(LEFT, left[1], free[1]) >= 6, `tap ${i}: the car steered left for a turn`);
      await waitForHooks(page, { input: "0" });
    }

    // The views held back: the tap's turn comes too late, the room refuses
    // it, and a fresh view's turn takes left again, then nothing.
    await ticks(30, false);
    const before = commands.length;
    await tap(page, button(LEFT), TAP_MS);
    await sentCommand(commands, (c) => commands.indexOf(c) === before, "no input sent for the tap");
    assert.equal(commands[before][2], LEFT);
    await ticks(1);
    await sentCommand(commands, (c) => commands.indexOf(c) > before && c[2] === 0, "the refused tap: let go");
    const [refused, again, free] = commands.slice(before);
    assert.equal(commands.length, before + 3, JSON.stringify(commands.slice(before)));
    assert.equal(again[2], LEFT);
    assert.ok(again[1] > refused[1] && free[1] >= again[1] + 6, JSON.stringify([refused, again, free]));
    assert.ok(await ticksWith(LEFT, again[1], free[1]) >= 6, "the refused tap steered the car for a turn");

    // Right held over a second steers right; let go, the car goes straight
    // from the turn sent then.
    const held = commands.length;
    await press(page, button(RIGHT));
    await sentCommand(commands, (c) => commands.indexOf(c) === held, "no input sent for Right");
    await ticks(60);
    await waitForHooks(page, { input: String(RIGHT) });
    assert.equal(commands.length, held + 1);
    await page.mouse.up();
    await sentCommand(commands, (c) => commands.indexOf(c) === held + 1, "no input sent on letting go");
    const [right, letGo] = commands.slice(held);
    assert.equal(right[2], RIGHT);
    assert.equal(letGo[2], 0);
    assert.ok(letGo[1] <= last()[2] + 12, `let go at ${last()[3]}: ${JSON.stringify(letGo)}`);
    assert.ok(await ticksWith(RIGHT, right[1], letGo[1]) >= 60);
    await ticks(12);
    assert.ok(inputs().filter(([tick]) => tick >= letGo[1]).every(([, input]) => input === 0));
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// Left held while the page's socket drops and comes back within the
// reconnect grace (the page is not loaded again): the room let the car run
// straight from the drop, and the page, back, sends left again so the car
// steers while the finger holds it, then straight once it is let go. The
// socket drops once after the left was in effect, once with the left's
// answer (the room took it, and let it go with the drop before its turn
// came), and once with the left itself.
test("Left held across a dropped connection steers the car again once the page is back", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, commands, views, errors, link } = await openPage(room, GAME_RALLY);
  const ticks = async (count) => link.forward((await room.ticks(count)).sent);
  const host = async (kind, arg) => {
    const done = await room.host(kind, arg);
    assert.equal(done.result, 0, `host ${kind} ${arg}`);
    link.forward(done.sent);
  };
  const button = (control) => page.locator(`${SECTION} button[data-control="${control}"]`);
  const tick = () => wholeViews(views).at(-1).words[3];
  // Ticks the race past a command's turn.
  const past = async (command) => ticks(Math.max(1, command[1] - tick() + 1));
  // Ticks the race a turn at a time until car 1's input is `input` (a
  // refused input goes again with a later turn).
  const runUntil = async (input, what) => {
    const deadline = Date.now() + STEP_MS;
    while ((await hook(page, "input")) !== String(input)) {
      assert.ok(Date.now() < deadline, what);
      await ticks(6);
    }
  };
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    await host(SELECT, GAME_RALLY);
    await host(START, 1);
    await waitForHooks(page, { game: "10", status: "playing", phase: "countdown" });
    await ticks(61);
    await waitForHooks(page, { phase: "racing", input: "0" });
    for (const lose of [null, "answer", "command"]) {
      let before = commands.length;
      if (lose === null) {
        await press(page, button(LEFT));
        await sentCommand(commands, (c) => commands.indexOf(c) === before, "no input sent for Left");
        await past(commands[before]);
        await waitForHooks(page, { input: String(LEFT) });
        link.refuse = true;
        await link.socket.close();
      } else {
        link.lose = lose;
        await press(page, button(LEFT));
      }
      await waitFor(page, () => document.body.dataset.connection === "retrying");
      assert.equal(link.lose, null, `${lose}: the page sent Left`);
      // A command the socket drops with never reaches the room's log.
      if (lose !== "command") assert.equal(commands[before][2], LEFT, `${lose}: ${JSON.stringify(commands.slice(before))}`);
      link.forward(await room.dropped());
      await ticks(12);
      const back = wholeViews(views).length;
      before = commands.length;
      link.refuse = false;
      await waitFor(page, () => document.body.dataset.connection === "open");
      // Back, with the finger still on Left: the car ran straight, and
      // steers left again.
      await ticks(30);
      await sentCommand(commands, (c) => commands.indexOf(c) >= before && c[2] === LEFT, `${lose}: Left not sent again`);
      assert.equal(wholeViews(views)[back].words[21], 0, `${lose}: the car ran straight from the drop`);
      await runUntil(LEFT, `${lose}: the car never steered left again`);
      if (lose === null) await page.screenshot({ path: join(shots, "rally-back-after-drop.png") });
      const heading = Number(await hook(page, "heading"));
      await ticks(12);
      await waitForHooks(page, { input: String(LEFT) });
      assert.notEqual(Number(await hook(page, "heading")), heading, `${lose}: the car turned`);
      // Let go: straight again.
      before = commands.length;
      await page.mouse.up();
      await sentCommand(commands, (c) => commands.indexOf(c) === before, `${lose}: nothing sent on letting go`);
      assert.equal(commands[before][2], 0);
      await runUntil(0, `${lose}: the car kept steering once let go`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// Whatever came before a race, its first press steers: the page raced and
// steered late in a race (its last turn named far ahead of where the next
// race starts), then the host left that race mid-way, or finished it and
// asked for a rematch the page took, or left it and practised alone before
// starting again. A race after one left starts with the same seed as that
// one. The next race's first tap on Left,
// once the countdown has run, goes for the view's turn + 6 and steers the
// car left for a turn at least.
const RACE_FIRST_PRESSES = [
  ["after a race left mid-way", async ({ host }) => {
    await host(SELECT, 0);
    await host(SELECT, GAME_RALLY);
    await host(START, 1);
  }],
  ["after a rematch", async ({ room, page, link, ticks }) => {
    for (let lap = 0; lap < 3; lap++) link.forward(await room.lap(0));
    await ticks(6);
    await waitForHooks(page, { phase: "finished" });
    await askRematch(room, page, link);
    await page.click('button[data-flow="rematch"]');
  }],
  ["after a race left mid-way and practice", async ({ room, link, host }) => {
    await host(SELECT, 0);
    link.forward(await room.away("practice"));
    link.forward(await room.away("back"));
    await host(SELECT, GAME_RALLY);
    await host(START, 1);
  }],
];

for (const [history, between] of RACE_FIRST_PRESSES) {
  test(`the first press of a race steers ${history}`, async () => {
    const room = new GuestRoom();
    const { browser, page, commands, views, errors, link } = await openPage(room, GAME_RALLY);
    const ticks = async (count) => link.forward((await room.ticks(count)).sent);
    const host = async (kind, arg) => {
      const done = await room.host(kind, arg);
      assert.equal(done.result, 0, `host ${kind} ${arg}`);
      link.forward(done.sent);
    };
    const button = (control) => page.locator(`${SECTION} button[data-control="${control}"]`);
    // The race's ticks from `from` on before `until` on which car 1's
    // input was left, from the views since `first`.
    const leftTicks = (first, from, until) => new Set(wholeViews(views).slice(first)
      .filter(({ words }) => words[3] >= from && words[3] < until && words[21] === LEFT)
      .map(({ words }) => words[3])).size;
    // A tap on Left sends left and then, let go, nothing; both taken.
    const tapLeft = async () => {
      const before = commands.length;
      await tap(page, button(LEFT), TAP_MS);
      await sentCommand(commands, (c) => commands.indexOf(c) > before && c[2] === 0, "the tap let go");
      const [left, free] = commands.slice(before);
      assert.equal(left[2], LEFT, JSON.stringify(commands.slice(before)));
      return { left, free };
    };
    try {
      await waitFor(page, () => document.body.dataset.status === "lobby");
      await host(SELECT, GAME_RALLY);
      await host(START, 1);
      await waitForHooks(page, { game: "10", status: "playing", phase: "countdown" });
      await ticks(61 + 300);
      await waitForHooks(page, { phase: "racing" });
      const { free } = await tapLeft();
      await ticks(free[1] - wholeViews(views).at(-1).words[3] + 1);

      await between({ room, page, link, host, ticks });
      const first = wholeViews(views).length;
      await waitForHooks(page, { game: "10", status: "playing", phase: "countdown", countdown: "10", input: "0" });
      await ticks(61);
      await waitForHooks(page, { phase: "racing", input: "0" });
      const turn = wholeViews(views).at(-1).words[2] + 6;
      const tapped = await tapLeft();
      assert.equal(tapped.left[1], turn, JSON.stringify(tapped));
      await ticks(tapped.free[1] - wholeViews(views).at(-1).words[3] + 1);
      assert.ok(leftTicks(first, tapped.left[1], tapped.free[1]) >= 6, "the car steered left for a turn");
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
      await room.close();
    }
  });
}

// Eight cars: once the countdown has run, car 7 (Orange's) completes its
// three laps, as a long race would have it, and wins. The page's final card
// says it lost and who won, on the first screen of every phone size.
test("with eight cars the final card names the winner on the first screen", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, errors, link } = await openPage(room, GAME_RALLY);
  const LAPS = 3;
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    for (let seat = 2; seat < 8; seat++) assert.equal(await room.seat(100 + seat), seat);
    for (const step of [[SELECT, GAME_RALLY], [START, 1]]) {
      const done = await room.host(...step);
      assert.equal(done.result, 0, `host ${step}`);
      link.forward(done.sent);
    }
    link.forward((await room.ticks(60)).sent);
    await waitForHooks(page, { phase: "racing" });
    for (let lap = 0; lap < LAPS; lap++) link.forward(await room.lap(7));
    link.forward((await room.ticks(6)).sent);
    await waitForHooks(page, { phase: "finished", status: "won", result: "lost" });
    assert.equal((await page.textContent(`${SECTION} .ra-call`)).trim(), "Finished");
    assert.equal(await page.textContent(`${SECTION} .winners-line`), "Orange wins");
    await waitFor(page, () => !document.getElementById("result").hidden);
    assert.deepEqual(await shootBothWays(page, join(shots, "rally-eight-over")), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// A car's phone drops mid-race: the other page names it, as the host's tag
// over the car does, "Reconnecting" while the room holds the seat for it
// and "Offline" once the ten seconds of its grace have run out, while its
// place still counts it.
test("a car whose phone dropped is named reconnecting, then offline, on the other phones", async () => {
  const OTHER_PHONE = 102;
  const GRACE_TICKS = 600;
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, errors, link } = await openPage(room, GAME_RALLY);
  const host = async (kind, arg) => {
    const done = await room.host(kind, arg);
    assert.equal(done.result, 0, `host ${kind} ${arg}`);
    link.forward(done.sent);
  };
  const awayLine = async () => (await page.textContent(`${SECTION} .away-line`)).trim();
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    assert.equal(await room.seat(OTHER_PHONE), 2);
    await host(SELECT, GAME_RALLY);
    await host(START, 1);
    await waitForHooks(page, { game: "10", status: "playing", phase: "countdown", reconnecting: "0", away: "0" });
    assert.equal(await awayLine(), "");

    link.forward(await room.dropped(OTHER_PHONE));
    await waitForHooks(page, { reconnecting: "4", away: "0" });
    assert.equal(await awayLine(), "Gold: Reconnecting");
    assert.deepEqual(await shootBothWays(page, join(shots, "rally-reconnecting")), [], "layout problems");

    link.forward((await room.ticks(GRACE_TICKS)).sent);
    await waitForHooks(page, { reconnecting: "0", away: "4" });
    assert.equal(await awayLine(), "Gold: Offline");
    assert.match((await page.textContent(`${SECTION} .ra-place`)).trim(), /^Place \d \/ 3$/);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});
