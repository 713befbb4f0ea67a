// node sketch_guess_leaving_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop sketch guess test of phones that leave:
// opens the join link in headless Chromium on a portrait phone's screen,
// waits for its seat and the game ("step lobby seat=N", "step playing"),
// and plays the game out as the role its seat and round 1's artist give it
// ("step role ROLE"), one of three phones at seats 1 to 3:
// - seat 1, "artist-leaves": guesses until its turn to draw, draws one
//   stroke (DRAWN) and, once the room shows it, closes for good mid-round
//   ("step left-drawing ROUND");
// - of seats 2 and 3, the one that does not draw round 1 is "returner": it
//   closes in round 1 ("step left ROUND"), opens its link again in a new
//   tab once told (SIGUSR1), takes its seat back ("step back seat=N") and
//   plays on to the end, drawing when its turn comes ("step drew ROUND
//   strokes=... ok");
// - the other is "gone": it closes for good in the first round it guesses
//   ("step gone").
// A guesser waits for the artist's first point and for every connected
// guesser on a lower seat to have guessed (the host, seat 0, is driven by
// the test), taps the first word and prints the phase of the first view
// that carries its guess: "step guessed ROUND phase=P last=L", L 1 when no
// other connected guesser was still to guess. At every round's start it
// prints "step round ROUND artist=A away=MASK", at every reveal whose artist
// has gone "step artist-gone ROUND hint=TEXT". The players that stay wait
// for the end ("round {...}", page_player.mjs's "over"). The end is
// page_player.mjs's.
import { leaveAndReturn, runPlayer, sharedStep, shoot, step, waitForGame } from "./page_player.mjs";
import { choice, data, drawStroke, guessTurn, section } from "./sketch_guess_pages.mjs";

const has = (mask, seat) => (Number(mask) & (1 << seat)) !== 0;

// A guesser's turn: once the artist has drawn and the connected guessers on
// lower seats are in, the first word.
async function guess(page, round) {
  const before = await guessTurn(page, round);
  if (before === null) return;
  let last = 1;
  for (let seat = 0; seat < 8; seat++) {
    const guesser = has(before.players, seat) && String(seat) !== before.artist && !has(before.away, seat);
    if (guesser && String(seat) !== before.seat && !has(before.guessed, seat)) last = 0;
  }
  await page.click(choice(0));
  await page.waitForFunction(
    (round) => document.body.dataset.round !== round || document.body.dataset.guess !== "-1", String(round));
  const after = await data(page);
  step(`guessed ${round} phase=${after.phase} last=${last}`);
}

// Waits for a round from ROUND on to be drawn, or for the game to end; the
// view then (a page back from away may have missed rounds).
async function roundOpen(page, round) {
  await page.waitForFunction(
    (round) => (Number(document.body.dataset.round) >= round && document.body.dataset.phase === "1") ||
      document.body.dataset.phase === "3",
    round);
  return data(page);
}

// Waits for the round's end and says so when its artist has gone.
async function roundEnd(page, round) {
  await page.waitForFunction(
    (round) => document.body.dataset.round !== round || document.body.dataset.phase !== "1", String(round));
  const seen = await data(page);
  if (seen.round === String(round) && seen.phase === "2" && has(seen.away, Number(seen.artist))) {
    step(`artist-gone ${round} hint=${await page.textContent(`${section} .sg-hint`)}`);
  }
}

function roleOf(seat, firstArtist) {
  if (seat === "1") return "artist-leaves";
  const returner = firstArtist === "3" ? "2" : "3";
  return seat === returner ? "returner" : "gone";
}

async function play(page, steps, shared) {
  await waitForGame(page);
  let role = null;
  for (let next = 1; ; ) {
    const seen = await roundOpen(page, next);
    if (seen.phase === "3") break;
    const round = Number(seen.round);
    next = round + 1;
    step(`round ${round} artist=${seen.artist} away=${seen.away}`);
    if (role === null) {
      role = roleOf(seen.seat, seen.artist);
      step("role " + role);
    }
    const drawing = seen.artist === seen.seat;
    if (role === "gone" && !drawing) {
      await sharedStep(page, "gone", shared);
      return page;
    }
    if (role === "returner" && round === 1) {
      page = await leaveAndReturn(page, `left ${round}`, shared);
      const now = await data(page);
      if (now.round === String(round) && now.phase === "1") await guess(page, round);
    } else if (drawing) {
      await drawStroke(page, round);
      if (role === "artist-leaves") {
        await shoot(page, shared.prefix, "leaving", shared.problems);
        await page.close();
        step(`left-drawing ${round}`);
        return page;
      }
    } else {
      await guess(page, round);
    }
    await roundEnd(page, round);
  }
  for (const item of steps) await sharedStep(page, item, shared);
  return page;
}

process.exitCode = await runPlayer("sketch_guess_leaving_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
