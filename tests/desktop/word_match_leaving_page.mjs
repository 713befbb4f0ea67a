// node word_match_leaving_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop word match test of phones that leave:
// opens the join link in headless Chromium on a portrait phone's screen,
// waits for its seat and the game ("step lobby seat=N", "step playing"),
// then takes the STEPS in order:
// - "ROUND-pick" (or "ROUND-pick@MASK"): waits for round ROUND open, for
//   the seats in MASK to be gone (a phone that closed is waited for ten
//   seconds before its game counts it gone) and for every connected
//   playing seat below its own to have picked, taps the first word and
//   prints the phase of the first view that carries its pick:
//   "step picked ROUND phase=P last=L away=MASK offline=SEATS", L 1 when
//   no other connected player was still to pick, SEATS the seats its
//   scores mark "Offline";
// - "ROUND-leave": waits for round ROUND open, closes the page ("step left
//   ROUND"), opens its link again in a new tab once told (SIGUSR1) and
//   takes its seat back ("step back seat=N");
// - "ROUND-gone": waits for round ROUND open and, when it is not the first
//   round, for the host's pick, then closes the page for good
//   (page_player.mjs's "gone");
// - "ROUND-waiting@MASK": waits in round ROUND open for the seats in MASK
//   to be reconnecting (their phones dropped, the room still holding their
//   seats), then prints what the page says of it: "step waiting
//   hint=HINT marks=SEAT:MARK,..." (every score row's mark) and takes the
//   screenshots ("reconnecting"); then waits until they are no longer
//   reconnecting (back, or gone past their grace) and prints the marks
//   again: "step waited marks=...";
// - "over", "shoot:NAME": page_player.mjs's.
// The end is page_player.mjs's.
import { leaveAndReturn, runPlayer, sharedStep, step, waitForGame } from "./page_player.mjs";

const slot = (n) => `section[data-game="6"] button[data-slot="${n}"]`;
const data = (page) => page.evaluate(() => ({ ...document.body.dataset }));
const has = (mask, seat) => (Number(mask) & (1 << seat)) !== 0;

// Waits for round ROUND open to picks, or for the game to have gone past it.
async function roundOpen(page, round) {
  await page.waitForFunction((round) => {
    const d = document.body.dataset;
    return Number(d.round) > round || d.phase === "3" || (Number(d.round) === round && d.phase === "1");
  }, round);
  return data(page);
}

// Waits until the round has moved on or `seats` (a mask) have picked.
async function pickedBy(page, round, seats) {
  await page.waitForFunction(([round, seats]) => {
    const d = document.body.dataset;
    return d.round !== round || d.phase !== "1" || (Number(d.picked) & seats) === seats;
  }, [String(round), seats]);
}

// The connected playing seats below the page's own.
function connectedBelow(seen) {
  let mask = 0;
  for (let seat = 0; seat < Number(seen.seat); seat++) {
    if (has(seen.players, seat) && !has(seen.away, seat)) mask |= 1 << seat;
  }
  return mask;
}

async function pick(page, round, gone) {
  await roundOpen(page, round);
  await page.waitForFunction((gone) => (Number(document.body.dataset.away) & gone) === gone, gone);
  const open = await data(page);
  if (open.round !== String(round) || open.phase !== "1") throw new Error(`round ${round} passed by unpicked`);
  await pickedBy(page, round, connectedBelow(open));
  const before = await data(page);
  if (before.round !== String(round) || before.phase !== "1") throw new Error(`round ${round} ended unpicked`);
  let last = 1;
  for (let seat = 0; seat < 8; seat++) {
    const waited = has(before.players, seat) && !has(before.away, seat) && !has(before.picked, seat);
    if (waited && String(seat) !== before.seat) last = 0;
  }
  await page.click(slot(0));
  await page.waitForFunction(
    (round) => document.body.dataset.round !== round || document.body.dataset.pick !== "-1", String(round));
  const after = await data(page);
  const offline = await page.evaluate(() => [...document.querySelectorAll(".wm-scores li")]
    .filter((li) => li.querySelector(".wm-picked").textContent === "Offline").map((li) => li.dataset.seat).join(""));
  step(`picked ${round} phase=${after.phase} last=${last} away=${after.away} offline=${offline}`);
}

async function goForGood(page, round, shared) {
  await roundOpen(page, round);
  if (round > 1) await pickedBy(page, round, 1);
  await sharedStep(page, "gone", shared);
}

// Every score row's seat and mark, "1:picked,2:Reconnecting".
async function marks(page) {
  return page.evaluate(() => [...document.querySelectorAll(".wm-scores li")]
    .map((li) => `${li.dataset.seat}:${li.querySelector(".wm-picked").textContent}`).join(","));
}

async function waitingFor(page, round, mask, shared) {
  await roundOpen(page, round);
  await page.waitForFunction((mask) => (Number(document.body.dataset.reconnecting) & mask) === mask, mask);
  const hint = (await page.textContent('section[data-game="6"] .wm-hint')).trim();
  step(`waiting hint=${hint} marks=${await marks(page)}`);
  await sharedStep(page, "shoot:reconnecting", shared);
  await page.waitForFunction((mask) => (Number(document.body.dataset.reconnecting) & mask) === 0, mask);
  step(`waited marks=${await marks(page)}`);
}

async function play(page, steps, shared) {
  await waitForGame(page);
  for (const item of steps) {
    if (await sharedStep(page, item, shared)) continue;
    const [round, action] = item.split("-");
    const [act, gone] = action.split("@");
    if (act === "pick") {
      await pick(page, Number(round), Number(gone ?? 0));
    } else if (act === "waiting") {
      await waitingFor(page, Number(round), Number(gone ?? 0), shared);
    } else if (act === "leave") {
      await roundOpen(page, Number(round));
      page = await leaveAndReturn(page, `left ${Number(round)}`, shared);
    } else if (act === "gone") {
      await goForGood(page, Number(round), shared);
      return page;
    } else {
      throw new Error("unknown step " + item);
    }
  }
  return page;
}

process.exitCode = await runPlayer("word_match_leaving_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
