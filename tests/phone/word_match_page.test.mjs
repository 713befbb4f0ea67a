// The phone page playing word match from seat 1, in headless Chromium
// (Debian's /usr/bin/chromium, or TALVEX_CHROMIUM), against the guest's own
// room (phone_guest_room, named by TALVEX_GUEST_ROOM), whose round clock the
// test runs tick by tick: the page's files come from the packed site folder
// (TALVEX_PHONE_SITE) and its WebSocket is carried to the room. The host
// plays seat 0 by commands; in round r both seats pick slot r - 1, so every
// round is a match and the game ends a draw at 5 points each. The page must
// show the prompt and the six words by slot, send exactly [9, slot] for a
// tap and nothing once it has picked, show the reveal with who picked what,
// follow both timers, and end in a draw. Screenshots on a portrait and a
// landscape phone go to TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import wordMatch from "../../phone/games/word_match.js";
import * as session from "../../phone/session.js";
import { GuestRoom } from "./guest_room_process.mjs";
import { askRematch, hook, openPage, scoreListRows, waitFor, wholeViews, winnerRows } from "./page_in_chromium.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const { shootBothWays } = await import(join(here, "page_layout.mjs"));

const SELECT = 5;
const START = 1;
const PICK = 9;
const GAME_WORD_MATCH = 6;
const REVEAL_TICKS = 180;
const SECOND = 60;

const slot = (n) => `section[data-game="6"] button[data-slot="${n}"]`;
const SECTION = 'section[data-game="6"]';

// Waits until every named hook holds its value.
async function waitForHooks(page, hooks) {
  await waitFor(page, (hooks) => Object.entries(hooks).every(([name, value]) => document.body.dataset[name] === value),
    hooks);
}

async function text(page, selector) {
  return (await page.textContent(`${SECTION} ${selector}`)).trim();
}

async function openSlots(page) {
  return page.evaluate(() => [...document.querySelectorAll('section[data-game="6"] button[data-slot]:enabled')]
    .map((b) => Number(b.dataset.slot)));
}

// The words shown in slots 0..5, and the colour dots (seats) under each.
async function grid(page) {
  return page.evaluate(() => [...document.querySelectorAll('section[data-game="6"] button[data-slot]')].map((b) => ({
    word: b.querySelector(".wm-word").textContent,
    seats: [...b.querySelectorAll(".wm-dot")].map((d) => Number(d.dataset.seatColour)),
    own: b.dataset.own !== undefined,
    matched: b.dataset.matched !== undefined,
  })));
}

test("the page plays seat 1: a tap sends [9, slot], the reveal shows the match, five matches end a draw", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, commands, views, errors, link } = await openPage(room, GAME_WORD_MATCH);
  const ticks = async (count) => {
    const run = await room.ticks(count);
    link.forward(run.sent);
    return run.changed;
  };
  const host = async (kind, arg) => {
    const done = await room.host(kind, arg);
    assert.equal(done.result, 0, `host ${kind} ${arg}`);
    link.forward(done.sent);
  };
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    assert.equal(await hook(page, "seat"), "1");
    await host(SELECT, GAME_WORD_MATCH);
    await host(START, 1);

    // Seed 1's first round: prompt 1, and ids 8..12, 7 in slots 0..5.
    await waitForHooks(page, {
      game: "6", phase: "1", round: "1", prompt: "1", choices: "8,9,10,11,12,7", pick: "-1",
      scores: "0,0,0,0,0,0,0,0",
    });
    assert.equal(await text(page, ".wm-prompt-text"), "Rainy day");
    assert.deepEqual((await grid(page)).map((cell) => cell.word), ["Moon", "Star", "Wave", "Leaf", "Fire", "Sun"]);
    assert.deepEqual(await openSlots(page), [0, 1, 2, 3, 4, 5]);
    assert.equal(await text(page, ".wm-timer"), "20 s to pick");
    assert.equal(await text(page, ".wm-hint"), "Tap one word to lock.");
    const problems = await shootBothWays(page, join(shots, "word-match-picking"));

    // The pick timer counts down on the page, one view a second.
    assert.equal(await ticks(SECOND), 1);
    await waitFor(page, () => document.querySelector('section[data-game="6"] .wm-timer').textContent === "19 s to pick");

    for (let round = 1; round <= 5; round++) {
      const target = round - 1;
      if (round % 2 === 1) {
        // The host picks first: the page shows that seat 0 has picked.
        await host(PICK, target);
        await waitFor(page, () => document.querySelector('.wm-scores li[data-seat="0"] .wm-picked').textContent === "picked");
      }
      await page.click(slot(target));
      if (round % 2 === 0) {
        // Picked and waiting: no word is open, and another tap sends nothing.
        await waitForHooks(page, { round: String(round), phase: "1" });
        await waitFor(page, () => document.body.dataset.pick !== "-1");
        assert.deepEqual(commands.at(-1), [PICK, target]);
        assert.deepEqual(await openSlots(page), []);
        assert.equal(await text(page, ".wm-hint"), "Locked in. Waiting for the others.");
        if (round === 2) problems.push(...await shootBothWays(page, join(shots, "word-match-locked")));
        await page.click(slot((target + 1) % 6), { force: true });
        await host(PICK, target);
      }
      // The round is revealed: both seats on the same word, one more point each.
      await waitForHooks(page, { round: String(round), phase: "2", scores: `${round},${round},0,0,0,0,0,0` });
      assert.deepEqual(commands.at(-1), [PICK, target]);
      const ids = (await hook(page, "choices")).split(",");
      assert.equal(await hook(page, "pick"), ids[target]);
      const cells = await grid(page);
      assert.deepEqual(cells[target], { word: cells[target].word, seats: [0, 1], own: true, matched: true });
      assert.ok(cells.every((cell, n) => n === target || (cell.seats.length === 0 && !cell.matched)), JSON.stringify(cells));
      assert.deepEqual(await openSlots(page), []);
      assert.equal(await text(page, ".wm-hint"), "It's a match!");
      assert.equal(await text(page, ".wm-timer"), round < 5 ? "Next round in 3 s" : "Results in 3 s");
      if (round === 1) problems.push(...await shootBothWays(page, join(shots, "word-match-reveal")));
      // The reveal lasts three seconds; then the next round, or the end.
      assert.ok(await ticks(REVEAL_TICKS) >= 1);
      if (round < 5) await waitForHooks(page, { round: String(round + 1), phase: "1", pick: "-1" });
    }

    await waitForHooks(page, { phase: "3", status: "draw", result: "draw", scores: "5,5,0,0,0,0,0,0" });
    assert.equal(await page.textContent("#result"), "It's a draw.");
    assert.equal(await text(page, ".wm-hint"), "Match over");
    assert.deepEqual(await winnerRows(page, `${SECTION} .wm-scores`),
      [["Host", "Top score", "5"], ["You", "Top score", "5"]]);
    assert.deepEqual(await openSlots(page), []);
    problems.push(...await shootBothWays(page, join(shots, "word-match-over")));
    assert.deepEqual(problems, []);

    // The page sent one pick a round, each exactly [9, slot], and every view
    // it took passes word match's hash form.
    assert.deepEqual(commands, [[PICK, 0], [PICK, 1], [PICK, 2], [PICK, 3], [PICK, 4]]);
    const whole = wholeViews(views);
    assert.ok(whole.length >= 20, `${whole.length} views`);
    for (const { e, words } of whole) {
      assert.equal(words.length, wordMatch.view.words);
      assert.equal(session.viewHash(wordMatch.view.hash, e.authoritative_revision, e.seat_handle, words),
        e.authoritative_hash, `revision ${e.authoritative_revision}`);
    }
    // The host asks for a rematch: its question and buttons on the first screen.
    await askRematch(room, page, link);
    assert.deepEqual(await shootBothWays(page, join(shots, "word-match-rematch")), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});


// Eight players: seats 5, 6 and 7 pick slot 0 every round and share the
// win at 10 points each, every other seat picks a word of its own. The
// page lost; its final card says so and lists the three winners first, on
// the first screen of every phone size.
test("with eight players the final card lists the winners first, on the first screen", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, errors, link } = await openPage(room, GAME_WORD_MATCH);
  const act = async (seat, kind, arg) => {
    const done = await room.act(seat, kind, arg);
    assert.equal(done.result, 0, `seat ${seat}: ${kind} ${arg}`);
    link.forward(done.sent);
  };
  const SLOT_OF_SEAT = [1, 2, 3, 4, 5, 0, 0, 0];
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    assert.equal(await hook(page, "seat"), "1");
    for (let seat = 2; seat < 8; seat++) assert.equal(await room.seat(100 + seat), seat);
    await act(0, SELECT, GAME_WORD_MATCH);
    await act(0, START, 1);
    for (let round = 1; round <= 5; round++) {
      await waitForHooks(page, { round: String(round), phase: "1", pick: "-1" });
      for (const seat of [0, 2, 3, 4, 5, 6, 7]) await act(seat, PICK, SLOT_OF_SEAT[seat]);
      await page.click(slot(SLOT_OF_SEAT[1]));
      await waitForHooks(page, { round: String(round), phase: "2" });
      const reveal = await room.ticks(REVEAL_TICKS);
      link.forward(reveal.sent);
      assert.ok(reveal.changed >= 1);
    }
    await waitForHooks(page, { phase: "3", status: "won", result: "lost", scores: "0,0,0,0,0,10,10,10" });
    assert.equal(await page.textContent("#result"), "You lost.");
    // The final position stands alone for a moment; then the result and
    // the flow come above it, and the card is looked at as it stays.
    await waitFor(page, () => !document.getElementById("result").hidden);
    const rows = await scoreListRows(page, `${SECTION} .wm-scores`);
    assert.deepEqual(rows.map((row) => row.seat), [5, 6, 7, 0, 1, 2, 3, 4]);
    assert.deepEqual(rows.filter((row) => row.winner).map((row) => row.seat), [5, 6, 7]);
    assert.deepEqual(await shootBothWays(page, join(shots, "word-match-eight-over")), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// A phone drops while the page has picked: from that moment the page names
// it in the scores, as the host's seat card does, and says the round waits
// for it; once its ten seconds of grace have run out it reads "Offline" and
// the round is revealed without it.
test("a phone that dropped is named reconnecting while the round waits for it, then offline", async () => {
  const OTHER_PHONE = 102;
  const GRACE_TICKS = 600;
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, errors, link } = await openPage(room, GAME_WORD_MATCH);
  const host = async (kind, arg) => {
    const done = await room.host(kind, arg);
    assert.equal(done.result, 0, `host ${kind} ${arg}`);
    link.forward(done.sent);
  };
  const mark = (seat) => text(page, `.wm-scores li[data-seat="${seat}"] .wm-picked`);
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    assert.equal(await room.seat(OTHER_PHONE), 2);
    await host(SELECT, GAME_WORD_MATCH);
    await host(START, 1);
    await waitForHooks(page, { game: "6", phase: "1", round: "1", pick: "-1", players: "7" });
    await host(PICK, 0);
    await page.click(slot(1));
    await waitForHooks(page, { pick: "9", picked: "3" });
    assert.equal(await text(page, ".wm-hint"), "Locked in. Waiting for the others.");

    link.forward(await room.dropped(OTHER_PHONE));
    await waitForHooks(page, { reconnecting: "4", away: "0", phase: "1" });
    assert.equal(await text(page, ".wm-hint"), "Locked in. Waiting for Gold to reconnect.");
    assert.equal(await mark(2), "Reconnecting");
    assert.deepEqual(await shootBothWays(page, join(shots, "word-match-reconnecting")), [], "layout problems");

    link.forward((await room.ticks(GRACE_TICKS)).sent);
    await waitForHooks(page, { reconnecting: "0", away: "4", phase: "2" });
    assert.equal(await mark(2), "Offline");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});
