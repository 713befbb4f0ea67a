// node go_fish_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop go fish test: opens the join link in
// headless Chromium on a portrait phone's screen, waits for its seat in the
// room and for the game, then takes the STEPS ("ask,ask,shoot:mid,asks,over")
// in order:
// - "ask": waits for its turn, prints what it shows then ("step saw
//   hand=... pond=... turn=... books=..."), asks the host for its next rank
//   round-robin (the first rank it holds from the one after its last ask,
//   starting at the ace) by tapping that rank's card, the host's row and
//   Ask, and waits until the room has answered with a new view ("step asked
//   RANK hand=... pond=... turn=... books=...");
// - "asks": the same on each of its turns until the round ends;
// - "over": waits for the round to end and prints the page's state as one
//   line "round {...}" (document.body.dataset, the result text, the flow's
//   words, any page errors);
// - "shoot:NAME": takes screenshots on a portrait and a landscape phone
//   (SCREENSHOT_PREFIX-NAME-portrait.png, -landscape.png), the layout
//   checked at both.
// The end is page_player.mjs's.
import { runPlayer, sharedStep, step, waitForGame } from "./page_player.mjs";

const GAME = 'section[data-game="2"]';
const HOST = 0;
const RANKS = 13;

async function shown(page) {
  return page.evaluate(() => {
    const { hand, pond, turn, books } = document.body.dataset;
    return { hand, pond, turn, books };
  });
}

const line = (s) => `hand=${s.hand} pond=${s.pond} turn=${s.turn} books=${s.books}`;

// Waits for the page's turn with its cards open, or for the round's end;
// true on its turn. The host's asks before it (several clicks each, waiting
// for the host's screen) may take minutes on a loaded machine.
async function myTurn(page) {
  await page.waitForFunction((game) => {
    const data = document.body.dataset;
    if (data.status === "won" || data.status === "draw") return true;
    return data.turn === data.seat && document.querySelector(game + " button[data-rank]:enabled") !== null;
  }, GAME);
  return page.evaluate(() => document.body.dataset.status === "playing");
}

// One ask of the host for the first rank held from `next` on; the rank after
// it is the next ask's start.
async function ask(page, next) {
  const before = await shown(page);
  step("saw " + line(before));
  let rank = next;
  for (let i = 0; i < RANKS && before.hand[rank] === "0"; i++) rank = (rank + 1) % RANKS;
  await page.click(`${GAME} button[data-rank="${rank}"]`);
  await page.click(`${GAME} button[data-seat="${HOST}"]`);
  await page.click(`${GAME} button[data-action="ask"]`);
  // Every ask changes the hand (a catch), the pond (a fish) or the turn (a
  // miss with the pond empty).
  await page.waitForFunction((before) => {
    const data = document.body.dataset;
    return data.status !== "playing" || ["hand", "pond", "turn", "books"].some((name) => data[name] !== before[name]);
  }, before);
  step(`asked ${rank} ` + line(await shown(page)));
  return (rank + 1) % RANKS;
}

async function play(page, steps, { prefix, errors, problems }) {
  await waitForGame(page);
  let next = 0;
  for (const item of steps) {
    if (await sharedStep(page, item, { prefix, errors, problems })) continue;
    if (item === "ask") {
      if (!(await myTurn(page))) throw new Error("the round ended before an ask");
      next = await ask(page, next);
    } else if (item === "asks") {
      while (await myTurn(page)) next = await ask(page, next);
    } else {
      throw new Error("unknown step " + item);
    }
  }
  return page;
}

process.exitCode = await runPlayer("go_fish_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
