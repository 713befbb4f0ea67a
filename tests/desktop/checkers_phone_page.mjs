// node checkers_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop checkers test: opens the join link in
// headless Chromium on a portrait phone's screen, waits for its seat in the
// room and for the game, then takes the STEPS ("8-12,4-8,over") in order:
// - "FROM-TO": waits for its turn with FROM open to a tap, prints the board
//   it shows then ("step saw board=..."), taps FROM (unless it is already
//   chosen, as the piece that must jump again is) and TO in checkers'
//   section, and waits until the room has made the move ("step moved
//   FROM-TO board=...");
// - "over": waits for the round to end and prints the page's state as one
//   line "round {...}" (document.body.dataset, the result text, the flow's
//   words, any page errors);
// - "shoot:NAME": takes screenshots on a portrait and a landscape phone
//   (SCREENSHOT_PREFIX-NAME-portrait.png, -landscape.png), the layout
//   checked at both.
// The end is page_player.mjs's.
import { runPlayer, sharedStep, step, waitForGame } from "./page_player.mjs";

const square = (n) => `section[data-game="4"] button[data-square="${n}"]`;

// The host's move before it (two clicks, each waiting for the host's screen)
// may take minutes on a loaded machine.
async function move(page, from, to) {
  await page.waitForFunction(
    ([player, selector]) => document.body.dataset.turn === player && !document.querySelector(selector).disabled,
    [await page.evaluate(() => document.body.dataset.player), square(from)]);
  step("saw board=" + (await page.evaluate(() => document.body.dataset.board)));
  if (!(await page.evaluate((selector) => "chosen" in document.querySelector(selector).dataset, square(from)))) {
    await page.click(square(from));
  }
  await page.click(square(to));
  await page.waitForFunction(
    ([from, to]) => document.body.dataset.board[from] === "0" && document.body.dataset.board[to] !== "0",
    [from, to]);
  step(`moved ${from}-${to} board=` + (await page.evaluate(() => document.body.dataset.board)));
}

async function play(page, steps, { prefix, errors, problems }) {
  await waitForGame(page);
  for (const item of steps) {
    if (await sharedStep(page, item, { prefix, errors, problems })) continue;
    const [from, to] = item.split("-").map(Number);
    await move(page, from, to);
  }
  return page;
}

process.exitCode = await runPlayer("checkers_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
