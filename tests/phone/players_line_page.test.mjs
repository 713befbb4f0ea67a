// The lobby's "Players:" line of a page in headless Chromium against the
// guest's own room (see checkers_page.test.mjs for the set-up), while phones
// leave, come back and arrive in every order: a page whose tab was closed
// and opened again in the same browser comes back to its held seat, and a
// page opened as a newcomer takes a free one. Either way the page names
// every seat that has a phone in it, and goes on doing so as phones arrive,
// leave and come back, with no reload. The other phones are the room's own
// (seat/join/leave); what the room sends the page meanwhile is carried down
// the page's socket. Screenshots go to TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { GuestRoom } from "./guest_room_process.mjs";
import { openPage, openTab, waitFor } from "./page_in_chromium.mjs";
import { shootBothWays } from "./page_layout.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
const { SEAT_NAMES } = await import(join(process.env.TALVEX_PHONE_SITE, "kit.js"));
const SELECT = 5;
const GO_FISH = 2;
const START = 1;
const WAIT_GAME_ON = 12;

// The line a page in seat `own` shows for the phones in `seats`.
function playersLine(seats, own) {
  const names = [...seats].sort((a, b) => a - b).map((s) => (s === own ? "You" : s === 0 ? "Host" : SEAT_NAMES[s]));
  return "Players: " + names.join(", ");
}

async function showsPlayers(page, seats, own) {
  const line = playersLine(seats, own);
  await waitFor(page, (line) => document.body.dataset.status === "lobby" && !document.getElementById("room").hidden &&
    document.getElementById("players").textContent === line, line);
}

// The page's tab is closed (the room hears its socket end) and, after
// `meanwhile`, the link is opened again in a new tab of the same browser.
async function closeAndReopen(opened, room, meanwhile) {
  await opened.page.close();
  opened.link.socket = null;
  await room.dropped();
  await meanwhile();
  opened.page = await openTab(opened);
  await waitFor(opened.page, () => document.body.dataset.connection === "open" &&
    document.body.dataset.status !== "joining");
}

// Where the host is while the page is away: in the lobby, in solo practice,
// or playing go fish (a newcomer then waits for the lobby).
const hostPlaces = {
  lobby: { go: async () => {}, back: async () => [] },
  practice: { go: (room) => room.away("practice"), back: (room) => room.away("back") },
  game: {
    go: async (room) => {
      const selected = await room.host(SELECT, GO_FISH);
      assert.equal(selected.result, 0);
      const started = await room.host(START, 1);
      assert.equal(started.result, 0);
      return [...selected.sent, ...started.sent];
    },
    back: async (room) => {
      const left = await room.host(SELECT, 0);
      assert.equal(left.result, 0);
      return left.sent;
    },
  },
};

// Phones 3 and 4 take seats 1 and 2; the page seat 3; phone 3 leaves (its
// seat is held). The page's tab closes, a newcomer (phone 20) opens the link
// before or after the page is back, then the room changes on: another
// newcomer, phone 4 leaves, phone 3 comes back to its held seat.
for (const place of Object.keys(hostPlaces)) {
  for (const newcomerFirst of [true, false]) {
    const order = newcomerFirst ? "before" : "after";
    test(`a page back in its held seat names every player (host ${place}, newcomer ${order} it is back)`, async () => {
      mkdirSync(shots, { recursive: true });
      const room = new GuestRoom();
      assert.equal(await room.seat(3), 1);
      assert.equal(await room.seat(4), 2);
      const opened = await openPage(room, 0);
      room.others = opened.link.forward;
      try {
        await showsPlayers(opened.page, [0, 1, 2, 3], 3);
        await room.leave(3);
        await showsPlayers(opened.page, [0, 2, 3], 3);
        const where = hostPlaces[place];
        opened.link.forward(await where.go(room));

        const newcomer = async () => {
          const joined = await room.join(20);
          assert.deepEqual(joined, place === "game" ? { seat: -1, result: WAIT_GAME_ON } : { seat: 4, result: 0 });
        };
        await closeAndReopen(opened, room, newcomerFirst ? newcomer : async () => {});
        if (!newcomerFirst) {
          if (place !== "game") await showsPlayers(opened.page, [0, 2, 3], 3);
          else assert.equal(await opened.page.evaluate(() => document.body.dataset.game), String(GO_FISH));
          await newcomer();
        }
        if (place !== "game") await showsPlayers(opened.page, [0, 2, 3, 4], 3);
        opened.link.forward(await where.back(room));
        await showsPlayers(opened.page, [0, 2, 3, 4], 3);
        assert.equal(await opened.page.evaluate(() => document.body.dataset.seat), "3");
        assert.deepEqual(await shootBothWays(opened.page, join(shots, `players-back-${place}-${order}`)), []);

        assert.deepEqual(await room.join(21), { seat: 5, result: 0 });
        await showsPlayers(opened.page, [0, 2, 3, 4, 5], 3);
        await room.leave(4);
        await showsPlayers(opened.page, [0, 3, 4, 5], 3);
        assert.deepEqual(await room.join(3), { seat: 1, result: 0 });
        await showsPlayers(opened.page, [0, 1, 3, 4, 5], 3);
        assert.deepEqual(opened.errors, []);
      } finally {
        await opened.browser.close();
        await room.close();
      }
    });
  }
}

// The page as the newcomer: phones 3, 4 and 5 take seats 1 to 3, phones 3
// and 5 leave; the page takes seat 4, and phone 5 comes back to seat 3
// before or after it, with the host in the lobby.
for (const returnFirst of [true, false]) {
  test(`a newcomer's page names a phone back in its held seat (${returnFirst ? "back before" : "back after"} the page joins)`, async () => {
    const room = new GuestRoom();
    for (const phone of [3, 4, 5]) assert.equal(await room.seat(phone), phone - 2);
    await room.leave(3);
    await room.leave(5);
    if (returnFirst) assert.deepEqual(await room.join(5), { seat: 3, result: 0 });
    const opened = await openPage(room, 0);
    room.others = opened.link.forward;
    try {
      if (!returnFirst) {
        await showsPlayers(opened.page, [0, 2, 4], 4);
        assert.deepEqual(await room.join(5), { seat: 3, result: 0 });
      }
      await showsPlayers(opened.page, [0, 2, 3, 4], 4);
      assert.deepEqual(await room.join(3), { seat: 1, result: 0 });
      await showsPlayers(opened.page, [0, 1, 2, 3, 4], 4);
      assert.deepEqual(opened.errors, []);
    } finally {
      await opened.browser.close();
      await room.close();
    }
  });
}
