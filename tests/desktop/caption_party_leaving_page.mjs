// node caption_party_leaving_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop caption party test of phones that leave:
// opens the join link in headless Chromium on a portrait phone's screen,
// waits for its seat and the game ("step lobby seat=N", "step playing") and
// plays the part its seat gives it, one of three phones at seats 1 to 3:
// - seat 1 plays round 1, then in round 2, once seat 3 is back, puts its
//   card in before anyone else and closes for good mid-caption ("step
//   left-captioning 2");
// - seat 2 puts its card in in round 1, once seat 3 counts gone (a phone
//   that closed is waited for ten seconds), and closes for good as the
//   vote opens, without voting ("step left-voting 1");
// - seat 3 closes as round 1 opens ("step left 1"), opens its link again in
//   a new tab of the same browser once told (SIGUSR1), takes its seat back
//   ("step back seat=3") and plays every round from then on.
// A card or a vote waits for every connected player on a lower seat to have
// put theirs in (the host, seat 0, is driven by the test); then it taps the
// first card, or the first caption open to its vote, and prints the phase of
// the first view that carries it: "step carded ROUND phase=P last=L" and
// "step voted ROUND phase=P last=L", L 1 when every other connected player
// had acted already. The players that stay then take STEPS (page_player.mjs's
// "over", "shoot:NAME"). The end is page_player.mjs's.
import { leaveAndReturn, runPlayer, sharedStep, shoot, step, waitForGame } from "./page_player.mjs";

const section = 'section[data-game="8"]';
const card = (n) => `${section} button[data-card="${n}"]`;
const FINISHED = "4";

const data = (page) => page.evaluate(() => ({ ...document.body.dataset }));
const has = (mask, seat) => (Number(mask) & (1 << seat)) !== 0;

// Every other player still connected is in `done`: this seat's act is the
// last the phase waits for.
function lastToAct(seen, done) {
  for (let seat = 0; seat < 8; seat++) {
    if (String(seat) === seen.seat || !has(seen.players, seat) || has(seen.away, seat)) continue;
    if (!has(done, seat)) return false;
  }
  return true;
}

// Waits until the seat may act in round ROUND's PHASE ("1" its card, "2"
// its vote) and, with `afterLower`, every connected player on a lower seat
// has acted; or the game is over. True when it may act.
async function turn(page, round, phase, afterLower) {
  await page.waitForFunction(([round, phase, afterLower]) => {
    const d = document.body.dataset;
    if (d.phase === "4") return true;
    if (d.round !== round || d.phase !== phase) return false;
    if ((phase === "1" ? d.choice : d.vote) !== "-1") return false;
    if (!afterLower) return true;
    const done = Number(phase === "1" ? d.submitted : d.voted);
    for (let seat = 0; seat < Number(d.seat); seat++) {
      const bit = 1 << seat;
      if ((Number(d.players) & bit) !== 0 && (Number(d.away) & bit) === 0 && (done & bit) === 0) return false;
    }
    return true;
  }, [String(round), phase, afterLower]);
  return (await data(page)).phase !== FINISHED;
}

// Taps the first enabled button of the kind ("card" or "entry") and waits
// for the view that carries it; prints what it saw.
async function act(page, round, kind) {
  const before = await data(page);
  const voting = kind === "entry";
  const last = lastToAct(before, voting ? before.voted : before.submitted) ? 1 : 0;
  const button = page.locator(`${section} button[data-${kind}]:not([disabled]):not([hidden])`).first();
  await button.click();
  const field = voting ? "vote" : "choice";
  await page.waitForFunction(
    ([round, field]) => document.body.dataset.round !== round || document.body.dataset[field] !== "-1",
    [String(round), field]);
  const after = await data(page);
  step(`${voting ? "voted" : "carded"} ${round} phase=${after.phase} last=${last}`);
}

// Round ROUND from its card to its vote; false once the game is over.
async function playRound(page, round) {
  if (!(await turn(page, round, "1", true))) return false;
  await act(page, round, "card");
  if (!(await turn(page, round, "2", true))) return false;
  await act(page, round, "entry");
  return true;
}

async function seatOne(page, shared) {
  await playRound(page, 1);
  // Round 2: once seat 3 is back (alone with the host the game would end),
  // its card in before anyone else's, then gone.
  if (!(await turn(page, 2, "1", false))) throw new Error("the game ended before round 2");
  await page.waitForFunction(() => (Number(document.body.dataset.away) & 8) === 0);
  await act(page, 2, "card");
  await shoot(page, shared.prefix, "leaving", shared.problems);
  await page.close();
  step("left-captioning 2");
}

async function seatTwo(page, shared) {
  if (!(await turn(page, 1, "1", true))) throw new Error("the game ended in round 1");
  await page.waitForFunction(() => (Number(document.body.dataset.away) & 8) !== 0);
  await act(page, 1, "card");
  await page.waitForFunction(() => document.body.dataset.phase === "2");
  await shoot(page, shared.prefix, "leaving", shared.problems);
  await page.close();
  step("left-voting 1");
}

async function seatThree(page, shared) {
  await page.waitForFunction(() => document.body.dataset.round === "1" && document.body.dataset.phase === "1");
  page = await leaveAndReturn(page, "left 1", shared);
  await page.waitForFunction(() => document.body.dataset.hand !== undefined);
  for (let round = Number((await data(page)).round); round <= 3; round++) {
    if (!(await playRound(page, round))) break;
  }
  return page;
}

async function play(page, steps, shared) {
  const seat = await waitForGame(page);
  if (seat === "1") {
    await seatOne(page, shared);
    return page;
  }
  if (seat === "2") {
    await seatTwo(page, shared);
    return page;
  }
  page = await seatThree(page, shared);
  for (const item of steps) await sharedStep(page, item, shared);
  return page;
}

process.exitCode = await runPlayer("caption_party_leaving_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
