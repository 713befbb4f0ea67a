// node sketch_guess_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop sketch guess test: opens the join link in
// headless Chromium on a portrait phone's screen, waits for its seat in the
// room and for the game, then takes the STEPS ("1:5,2:5,over") in order:
// - "ROUND:POINTS": waits for round ROUND's drawing, then plays it as the
//   page's seat is cast:
//   - the artist: notes the word it sees ("step drawing ROUND word=W"),
//     draws one stroke on the canvas through the cells of DRAWN (in
//     sketch_guess_pages.mjs: a press, then moves through the cells while
//     held) and waits until the room shows its points ("step drew ROUND
//     strokes=... ok", or "mismatch"), then waits for the reveal ("step
//     revealed ROUND word=W");
//   - a guesser: waits until the host's POINTS stroke points have arrived,
//     notes the word it sees then and the strokes ("step watched ROUND
//     word=-1 strokes=..."), taps the first word and waits for the reveal
//     ("step revealed ROUND word=W guess=0");
// - "over": waits for the match to end and prints the page's state as one
//   line "round {...}";
// - "shoot:NAME": takes screenshots on a portrait and a landscape phone.
// The end is page_player.mjs's.
import { runPlayer, sharedStep, step, waitForGame } from "./page_player.mjs";
import { choice, data, drawStroke } from "./sketch_guess_pages.mjs";

async function draw(page, round) {
  step(`drawing ${round} word=${(await data(page)).word}`);
  await drawStroke(page, round);
}

async function watch(page, round, points) {
  await page.waitForFunction(
    (points) => Number(document.body.dataset.points) >= points || document.body.dataset.phase !== "1",
    points);
  const seen = await data(page);
  step(`watched ${round} phase=${seen.phase} word=${seen.word} strokes=${seen.strokes}`);
  await page.click(choice(0));
}

async function playRound(page, round, points) {
  await page.waitForFunction(
    (round) => document.body.dataset.round === round && document.body.dataset.phase === "1",
    String(round));
  const seen = await data(page);
  if (seen.artist === seen.seat) await draw(page, round);
  else await watch(page, round, points);
  await page.waitForFunction(
    (round) => document.body.dataset.round !== round || document.body.dataset.phase !== "1",
    String(round));
  const after = await data(page);
  step(`revealed ${round} phase=${after.phase} word=${after.word} guess=${after.guess}`);
}

async function play(page, steps, shared) {
  await waitForGame(page);
  for (const item of steps) {
    if (await sharedStep(page, item, shared)) continue;
    const [round, points] = item.split(":").map(Number);
    await playRound(page, round, points);
  }
  return page;
}

process.exitCode = await runPlayer("sketch_guess_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
