// The phone page playing caption party from seat 1, in headless Chromium
// (Debian's /usr/bin/chromium, or TALVEX_CHROMIUM), against the guest's own
// room (phone_guest_room, named by TALVEX_GUEST_ROOM), whose phase clock the
// test runs tick by tick: the page's files come from the packed site folder
// (TALVEX_PHONE_SITE) and its WebSocket is carried to the room. The host
// plays seat 0 by commands. Seed 1: in rounds 1 and 2 both seats play a card
// and vote for the other's caption; round 3 the page lets both timers run
// out, and the default card and vote come from the room. Every round both
// captions get one vote, so the game ends a draw at 3 each. The page must
// show the prompt's two lines and its four cards, send exactly [12, position]
// and [13, entry] and nothing more, keep its own caption out of the vote,
// show the authors and votes with the results, and end in a draw.
// Screenshots on a portrait and a landscape phone go to TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import captionParty from "../../phone/games/caption_party.js";
import * as session from "../../phone/session.js";
import { GuestRoom } from "./guest_room_process.mjs";
import { askRematch, hook, openPage, scoreListRows, waitFor, wholeViews, winnerRows } from "./page_in_chromium.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const { shootBothWays } = await import(join(here, "page_layout.mjs"));

const SELECT = 5;
const START = 1;
const CARD = 12;
const VOTE = 13;
const GAME_CAPTION_PARTY = 8;
const CHOOSE_TICKS = 1200;
const VOTE_TICKS = 900;
const RESULT_TICKS = 180;
// A phone that drops mid-game is waited for ten seconds before it is gone.
const RECONNECT_GRACE_TICKS = 600;
const SECOND = 60;

const SECTION = 'section[data-game="8"]';
const card = (n) => `${SECTION} button[data-card="${n}"]`;
const entry = (n) => `${SECTION} button[data-entry="${n}"]`;

// Waits until every named hook holds its value.
async function waitForHooks(page, hooks) {
  await waitFor(page, (hooks) => Object.entries(hooks).every(([name, value]) => document.body.dataset[name] === value),
    hooks);
}

async function text(page, selector) {
  return (await page.textContent(`${SECTION} ${selector}`)).trim();
}

// The open (enabled, shown) buttons of one kind, by their number.
async function open(page, kind) {
  return page.evaluate((kind) => [...document.querySelectorAll(`section[data-game="8"] button[data-${kind}]:enabled`)]
    .filter((b) => b.offsetParent !== null).map((b) => Number(b.dataset[kind])), kind);
}

// The captions as shown: text, author label and votes text, and their marks.
async function captions(page) {
  return page.evaluate(() => [...document.querySelectorAll('section[data-game="8"] button[data-entry]')]
    .filter((b) => !b.hidden).map((b) => ({
      text: b.querySelector(".cp-text").textContent,
      author: (b.querySelector(".cp-author") || { textContent: "" }).textContent,
      votes: (b.querySelector(".cp-votes") || { textContent: "" }).textContent,
      mine: b.dataset.mine !== undefined,
      won: b.dataset.won !== undefined,
    })));
}

test("the page plays seat 1: [12, position] and [13, entry], its own caption not votable, three rounds to a draw",
  async () => {
    const room = new GuestRoom();
    const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
    mkdirSync(shots, { recursive: true });
    const { browser, page, commands, views, errors, link } = await openPage(room, GAME_CAPTION_PARTY);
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
      await host(SELECT, GAME_CAPTION_PARTY);
      await host(START, 1);

      // Seed 1's first round: prompt 1, seat 1 holds cards 13, 16, 19, 22.
      await waitForHooks(page, {
        game: "8", phase: "1", round: "1", prompt: "1", hand: "13,16,19,22", choice: "-1", entries: "",
        ownEntry: "-1", vote: "-1", scores: "0,0,0,0,0,0,0,0",
      });
      assert.deepEqual(await page.$$eval(`${SECTION} .cp-line`, (lines) => lines.map((l) => l.textContent)),
        ["Last photo", "before trouble"]);
      assert.deepEqual(await page.$$eval(`${SECTION} button[data-card] .cp-text`, (cards) => cards.map((c) => c.textContent)),
        ["Keep it casual", "Seemed smart", "Maximum effort", "New record"]);
      assert.deepEqual(await open(page, "card"), [0, 1, 2, 3]);
      assert.equal(await text(page, ".cp-timer"), "20 s to pick");
      assert.equal(await text(page, ".cp-hint"), "Pick your caption.");
      const problems = await shootBothWays(page, join(shots, "caption-party-choosing"));

      // The timer counts down on the page, one view a second.
      assert.equal(await ticks(SECOND), 1);
      await waitFor(page, () => document.querySelector('section[data-game="8"] .cp-timer').textContent === "19 s to pick");

      for (let round = 1; round <= 2; round++) {
        const position = round === 1 ? 2 : 0;
        if (round === 2) await host(CARD, 0);
        await page.click(card(position));
        if (round === 1) {
          // Locked in and waiting: no card is open, another tap sends nothing.
          await waitForHooks(page, { choice: String(position), phase: "1" });
          assert.deepEqual(commands.at(-1), [CARD, position]);
          assert.deepEqual(await open(page, "card"), []);
          assert.equal(await text(page, ".cp-hint"), "Caption locked. Waiting for others.");
          await page.click(card(3), { force: true });
          await host(CARD, 1);
        }
        // Voting: two captions, the page's own marked and closed to its vote.
        await waitForHooks(page, { round: String(round), phase: "2", vote: "-1" });
        assert.deepEqual(commands.at(-1), [CARD, position]);
        const own = Number(await hook(page, "ownEntry"));
        const other = 1 - own;
        const hand = (await hook(page, "hand")).split(",");
        assert.equal((await hook(page, "entries")).split(",")[own], hand[position]);
        let shown = await captions(page);
        assert.equal(shown.length, 2);
        assert.ok(shown[own].mine && !shown[other].mine, JSON.stringify(shown));
        assert.equal(shown[own].author, "Your caption");
        assert.equal(shown[other].author, "");
        assert.deepEqual(await open(page, "entry"), [other]);
        assert.equal(await text(page, ".cp-hint"), "Vote for the funniest one.");
        if (round === 1) problems.push(...await shootBothWays(page, join(shots, "caption-party-voting")));
        await page.click(entry(own), { force: true });
        await page.click(entry(other));
        await waitForHooks(page, { vote: String(other) });
        assert.deepEqual(commands.at(-1), [VOTE, other]);
        assert.deepEqual(await open(page, "entry"), []);
        await host(VOTE, own);

        // The results: each caption's author and one vote each, both winning.
        await waitForHooks(page, { round: String(round), phase: "3", scores: `${round},${round},0,0,0,0,0,0` });
        shown = await captions(page);
        assert.deepEqual(shown.map((c) => [c.author, c.votes, c.won]),
          own === 0 ? [["You", "1 vote", true], ["Host", "1 vote", true]]
            : [["Host", "1 vote", true], ["You", "1 vote", true]]);
        assert.equal(await text(page, ".cp-hint"), "The reveal: see who wrote what.");
        assert.equal(await text(page, ".cp-timer"), "Next round in 3 s");
        if (round === 1) problems.push(...await shootBothWays(page, join(shots, "caption-party-results")));
        assert.ok(await ticks(RESULT_TICKS) >= 1);
        await waitForHooks(page, { round: String(round + 1), phase: "1", choice: "-1", vote: "-1", entries: "" });
      }

      // Round 3: nobody plays; the room's defaults carry the round.
      assert.ok(await ticks(CHOOSE_TICKS) >= 1);
      await waitForHooks(page, { round: "3", phase: "2", vote: "-1" });
      assert.notEqual(await hook(page, "choice"), "-1");
      assert.ok(await ticks(VOTE_TICKS) >= 1);
      await waitForHooks(page, { round: "3", phase: "3", scores: "3,3,0,0,0,0,0,0" });
      assert.equal(await text(page, ".cp-timer"), "Results in 3 s");
      assert.ok(await ticks(RESULT_TICKS) >= 1);

      await waitForHooks(page, { phase: "4", status: "draw", result: "draw", scores: "3,3,0,0,0,0,0,0" });
      assert.equal(await page.textContent("#result"), "It's a draw.");
      assert.equal(await text(page, ".cp-hint"), "Party's over");
      assert.deepEqual(await winnerRows(page, `${SECTION} .cp-scores`),
        [["Host", "Top score", "3"], ["You", "Top score", "3"]]);
      assert.deepEqual(await open(page, "entry"), []);
      problems.push(...await shootBothWays(page, join(shots, "caption-party-over")));
      assert.deepEqual(problems, []);

      // The page sent one card and one vote in each of the rounds it played,
      // exactly as [kind, number], and every view it took passes caption
      // party's hash form (the seat the first factor).
      assert.equal(commands.length, 4, JSON.stringify(commands));
      assert.deepEqual(commands.map((c) => c.length), [2, 2, 2, 2]);
      assert.deepEqual(commands.map((c) => c[0]), [CARD, VOTE, CARD, VOTE]);
      assert.deepEqual([commands[0][1], commands[2][1]], [2, 0]);
      const whole = wholeViews(views);
      assert.ok(whole.length >= 12, `${whole.length} views`);
      for (const { e, words } of whole) {
        assert.equal(words.length, captionParty.view.words);
        assert.equal(session.viewHash(captionParty.view.hash, e.authoritative_revision, e.seat_handle, words),
          e.authoritative_hash, `revision ${e.authoritative_revision}`);
      }
      // The host asks for a rematch: its question and buttons on the first screen.
      await askRematch(room, page, link);
      assert.deepEqual(await shootBothWays(page, join(shots, "caption-party-rematch")), []);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
      await room.close();
    }
  });

// Three players: the host, the page (seat 1) and a silent phone at seat 2,
// seed 1. Both the host and the page vote for seat 2's caption, then seat
// 2's phone goes for good: its caption leaves the vote, and the page, asked
// for its vote again with ten seconds to do it, says why and how long; it
// votes for the host's caption and the host for the page's, which closes the
// vote.
test("a caption the page voted for leaves with its author: the page says so as it asks for the vote again",
  async () => {
    const OTHER_PHONE = 102;
    const OWN_CAPTION = 13;
    const room = new GuestRoom();
    const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
    mkdirSync(shots, { recursive: true });
    const { browser, page, commands, errors, link } = await openPage(room, GAME_CAPTION_PARTY);
    const host = async (kind, arg) => {
      const done = await room.host(kind, arg);
      link.forward(done.sent);
      return done.result;
    };
    try {
      await waitFor(page, () => document.body.dataset.status === "lobby");
      assert.equal(await hook(page, "seat"), "1");
      assert.equal(await room.seat(OTHER_PHONE), 2);
      assert.equal(await host(SELECT, GAME_CAPTION_PARTY), 0);
      assert.equal(await host(START, 1), 0);
      await waitForHooks(page, { game: "8", phase: "1", round: "1", players: "7", choice: "-1" });
      assert.equal(await host(CARD, 0), 0);
      await page.click(card(0));
      await waitForHooks(page, { choice: "0" });
      // Seat 2 lets the clock give it its card.
      const run = await room.ticks(CHOOSE_TICKS);
      link.forward(run.sent);
      await waitForHooks(page, { phase: "2", vote: "-1", voteGivenBack: "0" });
      // The host's own caption answers its vote with 13: the other is seat 2's.
      const own = Number(await hook(page, "ownEntry"));
      const others = [0, 1, 2].filter((e) => e !== own);
      const first = await host(VOTE, others[0]);
      const leaving = first === OWN_CAPTION ? others[1] : others[0];
      const hosts = leaving === others[0] ? others[1] : others[0];
      if (first === OWN_CAPTION) assert.equal(await host(VOTE, leaving), 0);
      await page.click(entry(leaving));
      await waitForHooks(page, { vote: String(leaving), voted: "3" });
      assert.equal(await text(page, ".cp-hint"), "Vote locked. Waiting for others.");

      // Its phone drops: from that moment the page names it as the host
      // does, and says the vote waits for it.
      link.forward(await room.dropped(OTHER_PHONE));
      await waitForHooks(page, { phase: "2", vote: String(leaving), reconnecting: "4", away: "0" });
      assert.equal(await text(page, ".cp-hint"), "Vote locked. Waiting for Gold to reconnect.");
      assert.equal(await text(page, 'li[data-seat="2"] .cp-done'), "Reconnecting");
      assert.deepEqual(await shootBothWays(page, join(shots, "caption-party-reconnecting")), [], "layout problems");

      // Gone for good: away past the ten seconds a dropped phone is waited for.
      link.forward((await room.ticks(RECONNECT_GRACE_TICKS)).sent);
      // Five of the vote's seconds were left: the page is given ten to vote
      // again, and says so.
      await waitForHooks(page, {
        phase: "2", vote: "-1", voteGivenBack: "1", voted: "0", away: "4", reconnecting: "0",
      });
      assert.equal(await text(page, 'li[data-seat="2"] .cp-done'), "Offline");
      assert.equal(await text(page, ".cp-timer"), "10 s to vote");
      assert.equal(await text(page, ".cp-hint"), "Your pick left the game. Vote again within 10 s.");
      assert.deepEqual((await captions(page)).length, 2, "the caption that left is not shown");
      assert.deepEqual(await open(page, "entry"), [hosts]);
      assert.deepEqual(await shootBothWays(page, join(shots, "caption-party-vote-given-back")), [], "layout problems");

      await page.click(entry(hosts));
      await waitForHooks(page, { vote: String(hosts), voteGivenBack: "0" });
      assert.equal(await text(page, ".cp-hint"), "Vote locked. Waiting for others.");
      assert.equal(await host(VOTE, own), 0);
      await waitForHooks(page, { phase: "3", scores: "1,1,0,0,0,0,0,0" });
      assert.deepEqual(commands, [[CARD, 0], [VOTE, leaving], [VOTE, hosts]]);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
      await room.close();
    }
  });

// Eight players, seed 1: every round each seat plays its first card, and
// everyone votes for the first caption shown, its author for the second.
// Once the party is over the page's result, and the rows of the seats with
// the top score, first in the list and marked, are on the first screen of
// every phone size.
test("with eight players the final card lists the winners first, on the first screen", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, errors, link } = await openPage(room, GAME_CAPTION_PARTY);
  // A command of seat `seat`; the room's answer.
  const act = async (seat, kind, arg) => {
    const done = await room.act(seat, kind, arg);
    link.forward(done.sent);
    return done.result;
  };
  const ticks = async (count) => {
    const run = await room.ticks(count);
    link.forward(run.sent);
    return run.changed;
  };
  const OTHERS = [0, 2, 3, 4, 5, 6, 7];
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    for (let seat = 2; seat < 8; seat++) assert.equal(await room.seat(100 + seat), seat);
    assert.equal(await act(0, SELECT, GAME_CAPTION_PARTY), 0);
    assert.equal(await act(0, START, 1), 0);
    for (let round = 1; round <= 3; round++) {
      await waitForHooks(page, { round: String(round), phase: "1", choice: "-1" });
      for (const seat of OTHERS) assert.equal(await act(seat, CARD, 0), 0, `round ${round}: seat ${seat}'s card`);
      await page.click(card(0));
      await waitForHooks(page, { round: String(round), phase: "2", vote: "-1" });
      assert.equal((await hook(page, "entries")).split(",").length, 8);
      // A seat's own caption is refused it: it votes for the next one.
      for (const seat of OTHERS) {
        if (await act(seat, VOTE, 0) !== 0) assert.equal(await act(seat, VOTE, 1), 0, `round ${round}: seat ${seat}'s vote`);
      }
      await page.click(entry(await hook(page, "ownEntry") === "0" ? 1 : 0));
      await waitForHooks(page, { round: String(round), phase: "3" });
      assert.ok(await ticks(RESULT_TICKS) >= 1);
    }
    await waitFor(page, () => document.body.dataset.phase === "4" && ["won", "draw"].includes(document.body.dataset.status));
    // The top score's seats won; the page's result says where it stands.
    const scores = (await hook(page, "scores")).split(",").map(Number);
    const top = Math.max(...scores);
    const winners = scores.map((score, seat) => seat).filter((seat) => scores[seat] === top);
    const losers = scores.map((score, seat) => seat).filter((seat) => scores[seat] !== top);
    assert.ok(winners.length < 8, `scores ${scores}`);
    const result = !winners.includes(1) ? "lost" : winners.length === 1 ? "won" : "shared";
    assert.equal(await hook(page, "result"), result);
    await waitFor(page, () => !document.getElementById("result").hidden);
    const rows = await scoreListRows(page, `${SECTION} .cp-scores`);
    assert.deepEqual(rows.map((row) => row.seat), [...winners, ...losers]);
    assert.deepEqual(rows.filter((row) => row.winner).map((row) => row.seat), winners);
    assert.deepEqual(await shootBothWays(page, join(shots, "caption-party-eight-over")), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});

// Eight players, seed 1: the vote of eight captions, then of seven once the
// author of the caption the page voted for has gone for good and the page
// is asked to vote again, its hint saying why; and that vote while the host
// has paused the game. Every caption, the hint and the notice are on the
// first screen of every phone size.
test("a vote of eight captions and of seven with the vote given back fits the first screen at every size",
  async () => {
    const OWN_CAPTION = 13;
    const room = new GuestRoom();
    const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
    mkdirSync(shots, { recursive: true });
    const { browser, page, errors, link } = await openPage(room, GAME_CAPTION_PARTY);
    const act = async (seat, kind, arg) => {
      const done = await room.act(seat, kind, arg);
      link.forward(done.sent);
      return done.result;
    };
    const OTHERS = [0, 2, 3, 4, 5, 6, 7];
    try {
      await waitFor(page, () => document.body.dataset.status === "lobby");
      for (let seat = 2; seat < 8; seat++) assert.equal(await room.seat(100 + seat), seat);
      assert.equal(await act(0, SELECT, GAME_CAPTION_PARTY), 0);
      assert.equal(await act(0, START, 1), 0);
      await waitForHooks(page, { round: "1", phase: "1", choice: "-1" });
      for (const seat of OTHERS) assert.equal(await act(seat, CARD, 0), 0, `seat ${seat}'s card`);
      await page.click(card(0));
      await waitForHooks(page, { round: "1", phase: "2", vote: "-1" });
      assert.equal((await captions(page)).length, 8);
      assert.equal(await text(page, ".cp-hint"), "Vote for the funniest one.");
      const problems = await shootBothWays(page, join(shots, "caption-party-vote-of-eight"));

      // A caption neither the page's nor the host's (the room refuses a
      // seat its own caption); the page votes for it, and its author is
      // the phone that refuses it too.
      const own = Number(await hook(page, "ownEntry"));
      let chosen = -1;
      for (let entry = 0; entry < 8 && chosen < 0; entry++) {
        if (entry !== own && await act(0, VOTE, entry) !== OWN_CAPTION) chosen = entry;
      }
      await page.click(entry(chosen));
      await waitForHooks(page, { vote: String(chosen) });
      let author = -1;
      for (let seat = 2; seat < 8 && author < 0; seat++) {
        if (await act(seat, VOTE, chosen) === OWN_CAPTION) author = seat;
      }
      assert.ok(author >= 2, "the caption's author");
      link.forward(await room.dropped(100 + author));
      link.forward((await room.ticks(RECONNECT_GRACE_TICKS)).sent);
      await waitForHooks(page, { phase: "2", vote: "-1", voteGivenBack: "1" });
      assert.equal((await captions(page)).length, 7);
      assert.match(await text(page, ".cp-hint"), /^Your pick left the game\. Vote again within \d+ s\.$/);
      problems.push(...await shootBothWays(page, join(shots, "caption-party-vote-of-seven-given-back")));

      link.forward(await room.pause(true));
      await waitFor(page, () => document.body.dataset.paused === "yes");
      problems.push(...await shootBothWays(page, join(shots, "caption-party-vote-of-seven-paused")));
      link.forward(await room.pause(false));
      await waitFor(page, () => document.body.dataset.paused === "no");
      assert.deepEqual(problems, []);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
      await room.close();
    }
  });
