// The phone page playing naval grid from seat 1, in headless Chromium
// (Debian's /usr/bin/chromium, or TALVEX_CHROMIUM), against the guest's own
// room (phone_guest_room, named by TALVEX_GUEST_ROOM): the page's files come
// from the packed site folder (TALVEX_PHONE_SITE) and its WebSocket is
// carried to the room, so every message it sends is seen as the room reads
// it. The host plays seat 0 by commands. The page must show its own fleet
// and the host's shots at it, never the host's fleet, send exactly [8, cell]
// for a cell then Fire and nothing for a pick alone, mark its hits and
// misses and the host's sunk ships, and show the end. Screenshots on a
// portrait and a landscape phone go to TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import naval from "../../phone/games/naval_grid.js";
import * as session from "../../phone/session.js";
import { GuestRoom } from "./guest_room_process.mjs";
import { askRematch, hook, openPage, waitFor, wholeViews } from "./page_in_chromium.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const { shootBothWays } = await import(join(here, "page_layout.mjs"));

const SELECT = 5;
const START = 1;
const FIRE = 8;
const GAME_NAVAL = 5;

const SECTION = 'section[data-game="5"]';
const cell = (n) => `${SECTION} button[data-cell="${n}"]`;
const FIRE_BUTTON = `${SECTION} button[data-action="fire"]`;

// Seed 1: seat 1's fleet B3-E3, F3-H3 (21..27), G4-G5 (36, 46), H9-J9
// (87..89); seat 0's D5-G5 (43..46), B9-D9 (81..83), A4-A6 (30, 40, 50),
// I2-I3 (18, 28).
const PAGE_FLEET = [21, 22, 23, 24, 25, 26, 27, 36, 46, 87, 88, 89];
const HOST_FLEET = [43, 44, 45, 46, 81, 82, 83, 30, 40, 50, 18, 28];

// A sea of 100 characters with the given marks on the given cells.
function seaOf(...marked) {
  const sea = new Array(100).fill(".");
  for (const [mark, cells] of marked) for (const n of cells) sea[n] = mark;
  return sea.join("");
}

async function waitForSeas(page, own, sea, turn) {
  await waitFor(page, ([own, sea, turn]) => {
    const data = document.body.dataset;
    return data.own === own && data.sea === sea && data.turn === turn;
  }, [own, sea, turn]);
}

// The cell picked on the page now, or -1.
async function picked(page) {
  return page.evaluate((section) => {
    const button = document.querySelector(`${section} button[data-picked]`);
    return button ? Number(button.dataset.cell) : -1;
  }, SECTION);
}

// The seat's own sea on a phone held at `size`: the label nearest above it,
// by which a player reads whose sea it is, and whether it is whole on the
// first screen.
async function ownSeaOnItsSide(page, size) {
  await page.setViewportSize(size);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return page.evaluate(() => {
    const sea = document.querySelector(".naval-own").getBoundingClientRect();
    const bottom = (label) => label.getBoundingClientRect().bottom;
    const above = [...document.querySelectorAll(".naval-label")].filter((label) => bottom(label) <= sea.top + 1);
    above.sort((a, b) => bottom(b) - bottom(a));
    return { label: above.length > 0 ? above[0].textContent : "", whole: sea.bottom <= innerHeight };
  });
}

test("the page plays seat 1: its own fleet, a cell then Fire sends [8, cell]", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, commands, views, errors, link } = await openPage(room, GAME_NAVAL);
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    assert.equal(await hook(page, "seat"), "1");
    assert.equal((await room.host(SELECT, GAME_NAVAL)).result, 0);
    const started = await room.host(START, 1);
    assert.equal(started.result, 0);
    link.forward(started.sent);
    const own = { hits: [], misses: [] };
    const sea = { hits: [], misses: [] };
    const ownSea = () => seaOf(["s", PAGE_FLEET], ["x", own.hits], ["o", own.misses]);
    const targetSea = () => seaOf(["x", sea.hits], ["o", sea.misses]);
    await waitForSeas(page, ownSea(), targetSea(), "0");
    assert.equal(await hook(page, "game"), "5");
    assert.equal(await hook(page, "winner"), "");
    assert.equal(await page.locator(`${SECTION} button[data-cell]:enabled`).count(), 0, "nothing open on the host's turn");
    assert.ok(await page.locator(FIRE_BUTTON).isDisabled());

    // The host's shots land on the page's own sea: a hit, then a miss.
    const host = async (n, hit) => {
      const fired = await room.host(FIRE, n);
      assert.equal(fired.result, 0, `host fires at ${n}`);
      link.forward(fired.sent);
      (hit ? own.hits : own.misses).push(n);
      await waitForSeas(page, ownSea(), targetSea(), "1");
    };
    // The page picks a cell, then Fire sends the shot.
    const fire = async (n, hit) => {
      await page.click(cell(n));
      assert.equal(await picked(page), n);
      await page.click(FIRE_BUTTON);
      (hit ? sea.hits : sea.misses).push(n);
      await waitForSeas(page, ownSea(), targetSea(), "0");
      assert.deepEqual(commands.at(-1), [FIRE, n]);
      assert.equal(await picked(page), -1);
    };
    await host(21, true);

    // Picks alone send nothing: 43, 0, 43 again; Fire sends the last pick.
    assert.ok(await page.locator(FIRE_BUTTON).isDisabled(), "Fire waits for a pick");
    for (const n of [43, 0, 43]) {
      await page.click(cell(n));
      assert.equal(await picked(page), n, `after a tap on ${n}`);
    }
    assert.equal(await page.textContent(`${SECTION} .turn`), "Fire at D5?");
    assert.deepEqual(await shootBothWays(page, join(shots, "naval-picked")), []);
    assert.deepEqual(commands, []);
    await page.click(FIRE_BUTTON);
    sea.hits.push(43);
    await waitForSeas(page, ownSea(), targetSea(), "0");
    assert.deepEqual(commands, [[FIRE, 43]]);

    await host(5, false);
    assert.ok(await page.locator(cell(43)).isDisabled(), "a cell fired at stays shut");
    await fire(0, false);
    assert.deepEqual(await shootBothWays(page, join(shots, "naval-midgame")), []);
    for (const side of [{ width: 844, height: 390 }, { width: 640, height: 360 }]) {
      assert.deepEqual(await ownSeaOnItsSide(page, side), { label: "Your fleet", whole: true }, side.width);
    }
    await page.setViewportSize({ width: 390, height: 844 });

    // The host misses on; the page sinks the host's fleet ship by ship, each
    // struck through on the page once it sinks.
    const misses = [0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11];
    const sunk = async () => page.evaluate((section) => [...document.querySelectorAll(
      `${section} .naval-fleet.theirs .naval-ship`)].map((ship) => "sunk" in ship.dataset), SECTION);
    for (const [i, n] of HOST_FLEET.slice(1).entries()) {
      await host(misses[i], false);
      if (i === HOST_FLEET.length - 2) {
        // The last ship cell wins: the page shows the end.
        await page.click(cell(n));
        await page.click(FIRE_BUTTON);
        sea.hits.push(n);
        await waitFor(page, () => document.body.dataset.status === "won");
        // The shot that won stays marked on the target sea.
        const last = await page.evaluate((section) => [...document.querySelectorAll(`${section} [data-last]`)]
          .map((square) => [square.closest(".naval-target") !== null, Number(square.dataset.cell)]), SECTION);
        assert.deepEqual(last, [[true, n]]);
        break;
      }
      await fire(n, true);
      if (n === 46) assert.deepEqual(await sunk(), [true, false, false, false]);
      if (n === 83) assert.deepEqual(await sunk(), [true, true, false, false]);
    }
    assert.equal(await hook(page, "winner"), "1");
    assert.equal(await hook(page, "result"), "won");
    assert.equal(await hook(page, "sea"), targetSea());
    assert.equal(await hook(page, "own"), ownSea());
    assert.deepEqual(await sunk(), [true, true, true, true]);
    assert.ok(await page.locator(FIRE_BUTTON).isHidden(), "no Fire once the battle is over");
    assert.equal(await page.locator(`${SECTION} button[data-cell]:enabled`).count(), 0);
    assert.deepEqual(await shootBothWays(page, join(shots, "naval-won")), []);

    // Every command the page sent was exactly a shot's two words; every view
    // it took passes naval grid's hash form and holds its own fleet, its own
    // hits and none of the host's ships it has not hit.
    assert.equal(commands.length, 13);
    assert.ok(commands.every((c) => c.length === 2 && c[0] === FIRE), JSON.stringify(commands));
    const whole = wholeViews(views);
    assert.ok(whole.length >= 26, `${whole.length} views`);
    for (const { e, words } of whole) {
      assert.equal(words.length, naval.view.words);
      assert.equal(session.viewHash(naval.view.hash, e.authoritative_revision, e.seat_handle, words),
        e.authoritative_hash, `revision ${e.authoritative_revision}`);
      const summary = naval.summarise(words, 1);
      assert.equal(summary.hooks.own.replace(/[xo]/g, (m, i) => (PAGE_FLEET.includes(i) ? "s" : ".")),
        seaOf(["s", PAGE_FLEET]));
      assert.ok(![...summary.hooks.sea].some((m, i) => m === "x" && !HOST_FLEET.includes(i)));
    }
    // The host asks for a rematch: its question and buttons on the first screen.
    await askRematch(room, page, link);
    assert.deepEqual(await shootBothWays(page, join(shots, "naval-rematch")), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});
