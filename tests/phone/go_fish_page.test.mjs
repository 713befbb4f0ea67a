// The phone page playing go fish from seat 1, in headless Chromium (Debian's
// /usr/bin/chromium, or TALVEX_CHROMIUM), against the guest's own room
// (phone_guest_room, named by TALVEX_GUEST_ROOM): the page's files come from
// the packed site folder (TALVEX_PHONE_SITE) and its WebSocket is carried to
// the room, so every message it sends is seen as the room reads it. The host
// asks as seat 0 by commands. Seed 1 deals seat 0 2 2 3 7 9 10 J and seat 1
// 3 8 9 10 J Q K with 38 cards in the pond, and the pond's next cards are a
// J then a 5. The page must show its hand by rank, every seat's books, the
// pond, the seat to move and the last move in words; offer only the ranks it
// holds and the other playing seats; send exactly [4, target, rank] for a
// rank, a seat and Ask and nothing before; and play on to the end, showing
// the winners. Screenshots on a portrait and a landscape phone go to
// TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import goFish from "../../phone/games/go_fish.js";
import * as session from "../../phone/session.js";
import { GuestRoom } from "./guest_room_process.mjs";
import { askRematch, hook, openPage, STEP_MS, waitFor, wholeViews } from "./page_in_chromium.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const { shootBothWays } = await import(join(here, "page_layout.mjs"));

const SELECT = 5;
const START = 1;
const ASK = 4;
const GAME_GO_FISH = 2;
const NO_SUCH_RANK = 14;
// The go fish art's cells of the last-move card: cards passed, a line cast.
const CELL_PASSED = 9;
const CELL_FISHING = 10;

const GAME = 'section[data-game="2"]';
const rankButton = (rank) => `${GAME} button[data-rank="${rank}"]`;
const seatButton = (seat) => `${GAME} button[data-seat="${seat}"]`;
const ASK_BUTTON = `${GAME} button[data-action="ask"]`;

// What the page shows of go fish, as its hooks say it.
async function shown(page) {
  return page.evaluate(() => {
    const { hand, books, pond, turn, winners } = document.body.dataset;
    return { hand, books, pond, turn, winners };
  });
}

// Waits until the page shows these hooks (any left out are not checked),
// with its cards and seats open only on its own turn.
async function waitForShown(page, expected) {
  await waitFor(page, ([expected, game]) => {
    const data = document.body.dataset;
    if (!Object.entries(expected).every(([name, value]) => data[name] === value)) return false;
    const open = document.querySelector(game + " button[data-rank]:enabled") !== null;
    return open === (data.turn === data.seat && data.status === "playing");
  }, [expected, GAME]);
}

// The hooks a view's words should show.
function hooksOf(words) {
  return {
    hand: words.slice(4, 17).join(""),
    books: Array.from({ length: 8 }, (_, s) => words[20 + 3 * s]).join(","),
    pond: String(words[3]),
    turn: String(words[2]),
    winners: String(words[44]),
  };
}

// The words of the newest view once the room has sent more than `seen`.
async function viewAfter(views, seen) {
  const deadline = Date.now() + STEP_MS;
  for (;;) {
    const whole = wholeViews(views);
    if (whole.length > seen) return whole.at(-1).words;
    assert.ok(Date.now() < deadline, "no view came");
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function buttons(page, selector) {
  return page.evaluate((selector) => [...document.querySelectorAll(selector)].map((b) => ({
    value: b.dataset.rank ?? b.dataset.seat, enabled: !b.disabled, chosen: "chosen" in b.dataset,
  })), selector);
}

async function lastMove(page) {
  return [await page.textContent(`${GAME} .fish-last-text`), await page.textContent(`${GAME} .fish-last-detail`)];
}

test("the page plays seat 1: its hand by rank, the table, and a rank, a seat and Ask send [4, target, rank]",
  async () => {
    const room = new GuestRoom();
    const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
    mkdirSync(shots, { recursive: true });
    const { browser, page, commands, views, errors, link } = await openPage(room, GAME_GO_FISH);
    const host = async (rank) => {
      const asked = await room.host(ASK, 1, rank);
      link.forward(asked.sent);
      return asked.result;
    };
    try {
      await waitFor(page, () => document.body.dataset.status === "lobby");
      assert.equal(await hook(page, "seat"), "1");
      assert.equal((await room.host(SELECT, GAME_GO_FISH)).result, 0);
      const started = await room.host(START, 1);
      assert.equal(started.result, 0);
      link.forward(started.sent);
      await waitForShown(page, {
        hand: "0010000111111", books: "0,0,0,0,0,0,0,0", pond: "38", turn: "0", winners: "0",
      });
      assert.equal(await hook(page, "game"), "2");
      assert.equal(await hook(page, "status"), "playing");
      assert.equal(await page.isHidden("#piece"), true, "go fish deals no piece to name");
      assert.deepEqual(await lastMove(page), ["The pond is ready", ""]);
      assert.equal(await page.textContent(`${GAME} .turn`), "Host's turn");
      // Only the ranks it holds have a card, with their counts; only the
      // other playing seat is offered; nothing is open off its turn.
      assert.deepEqual((await buttons(page, `${GAME} button[data-rank]`)).map((b) => b.value),
        ["2", "7", "8", "9", "10", "11", "12"]);
      assert.deepEqual(await page.$$eval(`${GAME} button[data-rank] .fish-rank`, (l) => l.map((e) => e.textContent)),
        ["3", "8", "9", "10", "J", "Q", "K"]);
      assert.deepEqual(await buttons(page, `${GAME} button[data-seat]`), [{ value: "0", enabled: false, chosen: false }]);
      assert.equal(await page.isDisabled(ASK_BUTTON), true);
      assert.equal(await page.textContent(ASK_BUTTON), "Waiting");
      assert.deepEqual(await page.$$eval(`${GAME} .fish-seat`, (rows) => rows.map((r) => [
        r.querySelector(".fish-seat-name").textContent, r.querySelector(".fish-seat-hand").textContent,
        r.querySelector(".fish-seat-books strong").textContent, "turn" in r.dataset])),
      [["You", "7 cards", "0", false], ["Host", "7 cards", "0", true]]);

      // The host asks for a 3 and gets the page's one 3; then for a 2, which
      // the page lacks: the host fishes a J and the turn comes to the page.
      assert.equal(await host(2), 0);
      await waitForShown(page, { hand: "0000000111111", pond: "38", turn: "0" });
      assert.deepEqual(await lastMove(page), ["A match! Cards passed", "Host asked you for a 3"]);
      assert.deepEqual(await page.$$eval(`${GAME} .fish-seat-hand`, (l) => l.map((e) => e.textContent)),
        ["6 cards", "8 cards"]);
      assert.equal(await host(1), 0);
      await waitForShown(page, { hand: "0000000111111", pond: "37", turn: "1" });
      assert.deepEqual(await lastMove(page), ["Go fish! Next turn", "Host asked you and went fishing"]);
      assert.equal(await page.textContent(`${GAME} .turn`), "Your turn: pick a card");

      // A rank alone, then a seat alone, sends nothing; Ask opens with both,
      // and a rank chosen again replaces the first.
      await page.click(rankButton(8));
      assert.equal(await page.isDisabled(ASK_BUTTON), true);
      await page.click(ASK_BUTTON, { force: true });
      assert.equal(await page.textContent(`${GAME} .turn`), "Pick a player");
      await page.click(rankButton(11));
      await page.click(rankButton(8));
      await page.click(seatButton(0));
      assert.deepEqual((await buttons(page, `${GAME} button[data-chosen]`)).map((b) => b.value), ["0", "8"]);
      assert.equal(await page.textContent(`${GAME} .turn`), "Ask Host for a 9?");
      assert.deepEqual(await shootBothWays(page, join(shots, "go-fish-choosing")), [], "layout problems");
      assert.deepEqual(commands, []);
      // The host's 9 comes over and the page keeps the turn.
      await page.click(ASK_BUTTON);
      await waitForShown(page, { hand: "0000000121111", pond: "37", turn: "1" });
      assert.deepEqual(commands, [[ASK, 0, 8]]);
      assert.deepEqual(await lastMove(page), ["A match! Cards passed", "You asked Host for a 9"]);
      assert.deepEqual(await buttons(page, `${GAME} button[data-chosen]`), [], "a sent ask chooses afresh");
      // The host holds no Q: the page fishes the 5 and the turn passes.
      await page.click(rankButton(11));
      await page.click(seatButton(0));
      await page.click(ASK_BUTTON);
      await waitForShown(page, { hand: "0000100121111", pond: "36", turn: "0" });
      assert.deepEqual(commands.at(-1), [ASK, 0, 11]);
      assert.deepEqual(await lastMove(page), ["Go fish! Next turn", "You asked Host and went fishing"]);
      assert.deepEqual(await shootBothWays(page, join(shots, "go-fish-their-turn")), [], "layout problems");

      // On to the end: the host asks for the first rank it holds (the room
      // refuses the others with 14), the page for its ranks in turn from the
      // one after its last ask, each seen on the page as its view says.
      let next = 0;
      for (let asks = 0; asks < 400; asks++) {
        const data = await shown(page);
        const seen = wholeViews(views).length;
        if (wholeViews(views).at(-1).words[1] !== 1) break;
        if (data.turn === "0") {
          let result = NO_SUCH_RANK;
          for (let rank = 0; rank < 13 && result === NO_SUCH_RANK; rank++) result = await host(rank);
          assert.equal(result, 0, "the host holds a rank to ask for");
        } else {
          const held = data.hand;
          let rank = next;
          while (held[rank] === "0") rank = (rank + 1) % 13;
          next = (rank + 1) % 13;
          const before = commands.length;
          await page.click(rankButton(rank));
          await page.click(seatButton(0));
          await page.click(ASK_BUTTON);
          assert.deepEqual(commands.slice(before), [[ASK, 0, rank]]);
        }
        await waitForShown(page, hooksOf(await viewAfter(views, seen)));
      }

      // The end: the winners are every seat with the most books, the page's
      // result follows from its bit, and nothing is left to tap.
      const final = wholeViews(views).at(-1).words;
      assert.equal(final[1], 2, "the game finished");
      await waitForShown(page, hooksOf(final));
      const books = [final[20], final[23]];
      const best = Math.max(...books);
      const winners = books.reduce((mask, b, s) => (b === best ? mask | (1 << s) : mask), 0);
      assert.equal(await hook(page, "winners"), String(winners));
      assert.equal(books[0] + books[1], 13);
      assert.equal(await hook(page, "status"), "won");
      assert.equal(await hook(page, "result"), winners & 2 ? "won" : "lost");
      assert.equal(await page.textContent(`${GAME} .turn`),
        winners === 3 ? "Tie game" : winners === 2 ? "You win" : "Host wins");
      assert.equal(await page.isHidden(ASK_BUTTON), true);
      assert.equal(await page.locator(`${GAME} button:visible:enabled`).count(), 0);
      assert.deepEqual(await shootBothWays(page, join(shots, "go-fish-over")), [], "layout problems");

      // Every command the page sent was exactly an ask's three words, and
      // every view it took passes go fish's hash form.
      assert.ok(commands.every((c) => c.length === 3 && c[0] === ASK && c[1] === 0), JSON.stringify(commands));
      const whole = wholeViews(views);
      assert.ok(whole.length >= 20, `${whole.length} views`);
      for (const { e, words } of whole) {
        assert.equal(words.length, goFish.view.words);
        assert.equal(session.viewHash(goFish.view.hash, e.authoritative_revision, e.seat_handle, words),
          e.authoritative_hash, `revision ${e.authoritative_revision}`);
      }
      // The host asks for a rematch: its question and buttons on the first screen.
      await askRematch(room, page, link);
      assert.deepEqual(await shootBothWays(page, join(shots, "go-fish-rematch")), []);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
      await room.close();
    }
  });

// A table of `tableSize`: more phones take seats 2.. before the game, so
// the page lists every seat; its seats to ask, its hand and Ask stay on the
// first screen of every phone size, and so they do once the hands of
// `givers` gather in seat 1's, as a long game may: `ranks` ranks or more.
async function longHandAtTable(tableSize, givers, ranks, name) {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, errors, link, views } = await openPage(room, GAME_GO_FISH);
  const FULL_TABLE = tableSize;
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    assert.equal(await hook(page, "seat"), "1");
    for (let seat = 2; seat < FULL_TABLE; seat++) assert.equal(await room.seat(100 + seat), seat);
    assert.equal((await room.host(SELECT, GAME_GO_FISH)).result, 0);
    const started = await room.host(START, 1);
    assert.equal(started.result, 0);
    link.forward(started.sent);
    await waitFor(page, ([game, seats]) => document.body.dataset.status === "playing" &&
      document.querySelectorAll(`${game} .fish-seat`).length === seats &&
      document.querySelector(`${game} button[data-rank]`) !== null, [GAME, FULL_TABLE]);
    assert.deepEqual(await shootBothWays(page, join(shots, `go-fish-${name}-table`)), [], "layout problems");
    for (const seat of givers) link.forward(await room.give(seat, 1));
    const { hand } = hooksOf(wholeViews(views).at(-1).words);
    assert.ok([...hand].filter((count) => count !== "0").length >= ranks, `seat 1 holds ${hand}`);
    await waitForShown(page, { hand });
    assert.deepEqual(await shootBothWays(page, join(shots, `go-fish-${name}-long-hand`)), [], "layout problems");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
}

// A full table: seat 1 gathers three other hands, a card of every rank,
// three rows of cards on the small phone.
test("with eight seats at the table the page's seats, hand and Ask fit the first screen", async () => {
  await longHandAtTable(8, [0, 3, 7], 13, "full");
});

// Three at the table: on a small phone on its side a hand of nine ranks
// or more still stands in cards a finger wide.
test("with three seats at the table a long hand's cards stay a finger wide", async () => {
  await longHandAtTable(3, [0, 2], 9, "three");
});

// A full table played to its end, seat 7 (the last row) with three more
// hands than the others from the start: on each turn the seat to move asks
// the seats holding cards in turn, for the ranks it holds in turn (the
// room refuses a rank not held with 14); the page asks through its
// buttons. Its final card says who won, and every winner's seat, on the
// first screen of every phone size.
test("with eight seats at the table the final card names the winners on the first screen", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, errors, link, views } = await openPage(room, GAME_GO_FISH);
  const FULL_TABLE = 8;
  const handOf = (words, seat) => words[19 + 3 * seat];
  const tries = [];
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    for (let seat = 2; seat < FULL_TABLE; seat++) assert.equal(await room.seat(100 + seat), seat);
    assert.equal((await room.host(SELECT, GAME_GO_FISH)).result, 0);
    const started = await room.host(START, 1);
    assert.equal(started.result, 0);
    link.forward(started.sent);
    // Seat 7, whose row comes last, gathers three more hands and so the
    // most books.
    for (const seat of [2, 3, 4]) link.forward(await room.give(seat, 7));
    for (let asks = 0; ; asks++) {
      assert.ok(asks < 1000, "the game never ended");
      const seen = wholeViews(views).length;
      const words = wholeViews(views).at(-1).words;
      if (words[1] !== 1) break;
      const asker = words[2];
      // Each seat's asks go round the others holding cards, and round the
      // ranks, so that every rank a seat holds is asked of everyone.
      const others = [...Array(FULL_TABLE).keys()].filter((s) => s !== asker && handOf(words, s) > 0);
      assert.ok(others.length > 0, "nobody else holds a card");
      const turn = (tries[asker] = (tries[asker] ?? -1) + 1);
      const target = others[turn % others.length];
      const first = Math.floor(turn / others.length);
      if (asker === 1) {
        await waitForShown(page, hooksOf(words));
        const held = [...hooksOf(words).hand].flatMap((count, rank) => (count !== "0" ? [rank] : []));
        await page.click(rankButton(held[first % held.length]));
        await page.click(seatButton(target));
        await page.click(ASK_BUTTON);
      } else {
        let result = NO_SUCH_RANK;
        for (let k = 0; k < 13 && result === NO_SUCH_RANK; k++) {
          const rank = (first + k) % 13;
          const asked = await room.act(asker, ASK, target, rank);
          link.forward(asked.sent);
          result = asked.result;
        }
        assert.equal(result, 0, `seat ${asker} holds a rank to ask seat ${target} for`);
      }
      await viewAfter(views, seen);
    }
    const final = wholeViews(views).at(-1).words;
    assert.equal(final[1], 2, "the game finished");
    await waitForShown(page, hooksOf(final));
    const books = Array.from({ length: FULL_TABLE }, (_, s) => final[20 + 3 * s]);
    const best = Math.max(...books);
    const winners = books.map((b, s) => s).filter((s) => books[s] === best);
    assert.equal(await hook(page, "result"), !winners.includes(1) ? "lost" : winners.length === 1 ? "won" : "shared");
    await waitFor(page, () => !document.getElementById("result").hidden);
    const marked = await page.evaluate((game) => [...document.querySelectorAll(`${game} .fish-seat[data-winner]`)]
      .map((row) => Number(row.dataset.seatColour)), GAME);
    assert.deepEqual(marked.sort(), winners);
    const order = await page.evaluate((game) => [...document.querySelectorAll(`${game} .fish-seat`)]
      .map((row) => Number(row.dataset.seatColour)), GAME);
    assert.deepEqual(order.slice(0, winners.length).sort(), winners, `rows ${order}`);
    assert.equal(order.length, FULL_TABLE);
    assert.deepEqual(await shootBothWays(page, join(shots, "go-fish-eight-over")), [], "layout problems");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// The host fishes the rank it asked for. Seed 13's pond starts with a K, of
// which the host holds one and the page none; seed 37's with an 8, of which
// the host holds two and the page one. The last move says what happened: a
// K that makes no book lets the host go again, and the 8 that completes the
// host's book (after the page's own 8 came over) reads "Book complete!".
test("a fish of the asked rank reads as a book only when it completed one", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, errors, link } = await openPage(room, GAME_GO_FISH);
  const host = async (rank) => {
    const asked = await room.host(ASK, 1, rank);
    link.forward(asked.sent);
    return asked.result;
  };
  const start = async (seed) => {
    const started = await room.host(START, seed);
    assert.equal(started.result, 0);
    link.forward(started.sent);
  };
  const NO_BOOKS = "0,0,0,0,0,0,0,0";
  const lastMoveColour = () => page.$eval(`${GAME} .fish-last-text`, (e) => getComputedStyle(e).color);
  const lastMoveCell = () => page.$eval(`${GAME} .fish-last .fish-icon`, (e) => e.dataset.cell);
  const colours = [];
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    assert.equal((await room.host(SELECT, GAME_GO_FISH)).result, 0);
    await start(13);
    await waitForShown(page, { hand: "1002200001100", books: NO_BOOKS, pond: "38", turn: "0" });
    assert.equal(await host(12), 0);
    await waitForShown(page, { hand: "1002200001100", books: NO_BOOKS, pond: "37", turn: "0" });
    assert.deepEqual(await lastMove(page), ["Lucky fish! Go again", "Host fished a K"]);
    // The card shows the line cast into the pond, as a miss does: nothing was passed.
    assert.equal(await lastMoveCell(), String(CELL_FISHING));
    colours.push(await lastMoveColour());
    assert.deepEqual(await shootBothWays(page, join(shots, "go-fish-lucky-fish")), [], "layout problems");

    await start(37);
    await waitForShown(page, { hand: "0211100100001", books: NO_BOOKS, pond: "38", turn: "0" });
    assert.equal(await host(7), 0);
    await waitForShown(page, { hand: "0211100000001", books: NO_BOOKS, pond: "38", turn: "0" });
    assert.deepEqual(await lastMove(page), ["A match! Cards passed", "Host asked you for an 8"]);
    assert.equal(await lastMoveCell(), String(CELL_PASSED));
    colours.push(await lastMoveColour());
    assert.equal(await host(7), 0);
    await waitForShown(page, { hand: "0211100000001", books: "1,0,0,0,0,0,0,0", pond: "37", turn: "0" });
    assert.deepEqual(await lastMove(page), ["Book complete!", "Host fished an 8"]);
    // The lucky fish, the catch and the book read in one colour, as on the host's card.
    colours.push(await lastMoveColour());
    assert.equal(new Set(colours).size, 1, colours.join(" "));
    assert.deepEqual(await shootBothWays(page, join(shots, "go-fish-lucky-book")), [], "layout problems");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

test("the last move is read from its code only when it fits the playing seats", () => {
  // Seat 1's view of seats 0 and 1 playing, with the last move's code.
  const view = (code) => {
    const words = new Array(48).fill(0);
    Object.assign(words, { 0: 1, 1: 1, 2: 0, 3: 38, 21: 1, 24: 1, 43: code, 45: 3, 46: 2 });
    return goFish.summarise(words, 1).goFish.action;
  };
  const none = { kind: 0, asker: -1, target: -1, rank: -1 };
  for (const [code, action] of [
    [0, none],
    [100102, { kind: 1, asker: 0, target: 1, rank: 2 }],
    [101008, { kind: 1, asker: 1, target: 0, rank: 8 }],
    [201005, { kind: 2, asker: 1, target: -1, rank: 5 }],
    [231005, { kind: 5, asker: 1, target: -1, rank: 5 }],
    [230013, none],   // no rank 13
    [233005, none],   // an asker that does not play
    [210101, { kind: 3, asker: 0, target: 1, rank: -1 }],
    [210102, none],   // a fish of another rank always ends in 01
    [100002, none],   // a seat asking itself
    [100202, none],   // a target that does not play
    [100113, none],   // no rank 13
    [203005, none],   // an asker that does not play
    [220000, none],
  ]) {
    assert.deepEqual(view(code), action, String(code));
  }
});

test("a seat whose phone is gone is read from the view's last word", () => {
  // Seat 1's view of seats 0, 1 and 3 playing, seat 3's phone gone.
  const words = new Array(goFish.view.words).fill(0);
  Object.assign(words, { 0: 1, 1: 1, 2: 0, 3: 30, 21: 1, 24: 1, 30: 1, 45: 11, 46: 3, 48: 8 });
  const summary = goFish.summarise(words, 1);
  assert.equal(goFish.view.words, 49);
  assert.deepEqual(summary.goFish.seats.map((s) => s.away), [false, false, false, true, false, false, false, false]);
  assert.equal(summary.hooks.away, "8");
  assert.equal(summary.hooks.reconnecting, "0");

  // Seat 0's phone has dropped and the room holds its seat for it: its turn
  // waits for it, and the page says so.
  words[48] = 8 | (1 << 8);
  const waiting = goFish.summarise(words, 1);
  assert.equal(waiting.hooks.away, "8");
  assert.equal(waiting.hooks.reconnecting, "1");
  assert.deepEqual(waiting.goFish.seats.map((s) => s.reconnecting),
    [true, false, false, false, false, false, false, false]);
  assert.deepEqual(waiting.goFish.seats.map((s) => s.away), [false, false, false, true, false, false, false, false]);
});
