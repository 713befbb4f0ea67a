// A phone that opens the link while the host cannot seat it in the room's
// lobby, in headless Chromium against the guest's own room (see
// checkers_page.test.mjs for the set-up). The room answers at once, and the
// page says truly why it is not in the lobby: during a game, that a game is
// on and that it joins when the host is back in the lobby, which it then
// does with no reload and nothing asked again; while the host is in solo
// practice or the quick demo, that the host stepped away and its seat is
// kept, and a reload there keeps that seat and says so again. With seats
// held for phones that left, the page takes the one held longest, at once
// while the host is away and without a tap when a game ends; when the last
// seat is promised to a phone that came before it, the page reads "ROOM
// FULL" at once. Every join the page sends is counted: the page never has to
// ask twice. Screenshots go to TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { GuestRoom } from "./guest_room_process.mjs";
import { notice, openPage, waitFor } from "./page_in_chromium.mjs";
import { shootBothWays } from "./page_layout.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
const SELECT = 5;
const START = 1;
const TIC_TAC_TOE = 1;
const GO_FISH = 2;
const OTHER_PHONE = 9;
const GAME_ON = "A game is on. You join when the host is back in the lobby.";
const HOST_AWAY = "The host stepped away. Your seat is kept.";
const KIND_JOIN = 1;
const WAIT_GAME_ON = 12;

// Phones 3, 4, ... take seats 1, 2, ...; then the phones `leaving` close,
// in that order, and their seats are held for them.
async function seatPhones(room, count, leaving = []) {
  for (let n = 0; n < count; n++) assert.equal(await room.seat(3 + n), 1 + n);
  for (const phone of leaving) await room.leave(phone);
}

// The page has been answered: seated in the lobby, told a game is on, or
// told the room is full.
function answered() {
  const d = document.body.dataset;
  return d.status === "lobby" || d.waiting === "game" || d.connection === "full";
}

async function withRoom(before, body) {
  mkdirSync(shots, { recursive: true });
  const room = new GuestRoom();
  await before(room);
  // The joins the page sends, counted as the room takes them.
  const joins = { count: 0 };
  const phone = room.phone.bind(room);
  room.phone = (bytes) => {
    if (bytes !== null && bytes[11] === KIND_JOIN) joins.count += 1;
    return phone(bytes);
  };
  const opened = await openPage(room, 0);
  try {
    await body({ ...opened, room, joins });
    assert.deepEqual(opened.errors, []);
  } finally {
    await opened.browser.close();
    await room.close();
  }
}

async function shown(page) {
  return page.evaluate(() => ({
    who: document.getElementById("seat").textContent,
    message: document.getElementById("message").textContent,
    hint: document.getElementById("room").hidden ? null : document.getElementById("room-hint").textContent,
    data: { ...document.body.dataset },
  }));
}

test("during a game the page is told at once that a game is on, and takes its seat when the host is back in the lobby", async () => {
  const gameOn = async (room) => {
    assert.equal(await room.seat(OTHER_PHONE), 1);
    assert.equal((await room.host(SELECT, TIC_TAC_TOE)).result, 0);
    assert.equal((await room.host(START, 5)).result, 0);
  };
  await withRoom(gameOn, async ({ page, link, room, joins }) => {
    await waitFor(page, () => document.body.dataset.waiting === "game");
    const waiting = await shown(page);
    assert.equal(waiting.who, "Joining the room...");
    assert.equal(waiting.message, GAME_ON);
    assert.equal(waiting.data.status, "joining");
    assert.equal(waiting.data.connection, "open");
    assert.equal((await notice(page)).shown, false);
    assert.deepEqual(await shootBothWays(page, join(shots, "joining-game-on")), []);

    // The host leaves the game for the lobby: the room seats the page on its
    // own, in the seat after the other phone's.
    const left = await room.host(SELECT, 0);
    assert.equal(left.result, 0);
    link.forward(left.sent);
    await waitFor(page, () => document.body.dataset.status === "lobby");
    const seated = await shown(page);
    assert.equal(seated.data.seat, "2");
    assert.match(seated.who, /^You are \S+/);
    assert.equal(seated.message, "");
    assert.equal(seated.data.waiting, "");
    assert.equal(seated.hint, "The host picks the game on the big screen.");
    assert.equal(link.attempts, 1, "the page opened another socket");
    assert.equal(joins.count, 1, "the page asked again");
    assert.deepEqual(await shootBothWays(page, join(shots, "joining-seated-after-game")), []);
  });
});

for (const mode of ["practice", "demo"]) {
  test(`while the host is in ${mode} the page is seated at once and told the host stepped away; reloaded, it keeps that seat`, async () => {
    await withRoom((room) => room.away(mode), async ({ page, link, room, joins }) => {
      const away = () => document.body.dataset.status === "lobby" && document.body.dataset.host === "away";
      await waitFor(page, away);
      assert.equal(joins.count, 1);
      const first = await shown(page);
      assert.equal(first.data.seat, "1");
      assert.match(first.who, /^You are \S+/);
      assert.equal(first.hint, HOST_AWAY);
      assert.equal(first.message, "");
      assert.deepEqual(await shootBothWays(page, join(shots, `joining-host-in-${mode}`)), []);

      // A reload: the old socket closes, the new page joins naming its seat.
      await room.dropped();
      await page.reload();
      await waitFor(page, away);
      const reloaded = await shown(page);
      assert.equal(reloaded.data.seat, "1");
      assert.equal(reloaded.who, first.who);
      assert.equal(reloaded.hint, HOST_AWAY);
      assert.equal(link.attempts, 2);
      assert.equal(joins.count, 2);

      // The host back from it: the room's session holds that seat.
      link.forward(await room.away("back"));
      await waitFor(page, () => document.body.dataset.host === "here");
      const back = await shown(page);
      assert.equal(back.data.seat, "1");
      assert.equal(back.data.status, "lobby");
      assert.equal(back.who, first.who);
    });
  });
}

test("while the host is in practice with every free seat gone, the page takes the seat held longest at once", async () => {
  const heldAway = async (room) => {
    await seatPhones(room, 7, [8, 4, 6, 5]);
    await room.away("practice");
  };
  await withRoom(heldAway, async ({ page, link, room, joins }) => {
    await waitFor(page, answered);
    const first = await shown(page);
    assert.equal(first.data.connection, "open", "the page was told the room is full");
    assert.equal(first.data.status, "lobby");
    assert.equal(first.data.host, "away");
    assert.equal(first.data.seat, "6");
    assert.equal(first.hint, HOST_AWAY);
    assert.equal(joins.count, 1);
    assert.deepEqual(await shootBothWays(page, join(shots, "joining-held-seat-host-away")), []);

    link.forward(await room.away("back"));
    await waitFor(page, () => document.body.dataset.host === "here");
    const back = await shown(page);
    assert.equal(back.data.seat, "6");
    assert.equal(back.who, first.who);
  });
});

test("during a game the page waits for the seat held longest and takes it when the host is back, unasked", async () => {
  const gameOn = async (room) => {
    await seatPhones(room, 7, [7, 4]);
    assert.equal((await room.host(SELECT, GO_FISH)).result, 0);
  };
  await withRoom(gameOn, async ({ page, link, room, joins }) => {
    await waitFor(page, answered);
    assert.equal((await shown(page)).data.waiting, "game");
    const left = await room.host(SELECT, 0);
    assert.equal(left.result, 0);
    link.forward(left.sent);
    await waitFor(page, () => document.body.dataset.status === "lobby");
    const seated = await shown(page);
    assert.equal(seated.data.seat, "5");
    assert.equal(seated.message, "");
    assert.equal(link.attempts, 1);
    assert.equal(joins.count, 1);
  });
});

test("during a game whose last seat is promised to a phone that came first, the page reads ROOM FULL at once", async () => {
  const lastSeatPromised = async (room) => {
    await seatPhones(room, 6);
    assert.equal((await room.host(SELECT, GO_FISH)).result, 0);
    assert.deepEqual(await room.join(20), { seat: -1, result: WAIT_GAME_ON });
  };
  await withRoom(lastSeatPromised, async ({ page, link, room, joins }) => {
    await waitFor(page, answered);
    const full = await notice(page);
    assert.equal((await shown(page)).data.connection, "full", "the page was told to wait");
    assert.equal(full.title, "ROOM FULL");
    assert.equal(full.tryAgain, "Try again");
    assert.equal(joins.count, 1);
    assert.deepEqual(await shootBothWays(page, join(shots, "joining-full-seat-promised")), []);

    // The host back in the lobby seats the phone that came first; the page,
    // which let the room go, is sent nothing.
    const left = await room.host(SELECT, 0);
    assert.equal(left.result, 0);
    assert.deepEqual(left.sent, []);
    assert.equal((await shown(page)).data.connection, "full");
  });
});
