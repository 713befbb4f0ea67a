// node chess_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop chess test: opens the join link in
// headless Chromium on a portrait phone's screen, waits for its seat in the
// room and for the game, then takes the STEPS ("62-45,51-35,next,over") in
// order:
// - "FROM-TO": waits for its turn with FROM open to a tap, prints the board
//   it shows then ("step saw board=..." and " check=..."), taps FROM and TO
//   in chess's section, and waits until the room has made the move ("step
//   moved FROM-TO board=...");
// - "next": waits for the host's next game: the pieces set out anew;
// - "over": waits for the round to end and prints the page's state as one
//   line "round {...}" (document.body.dataset, the result text, the flow's
//   words, any page errors);
// - "shoot:NAME": takes screenshots on a portrait and a landscape phone
//   (SCREENSHOT_PREFIX-NAME-portrait.png, -landscape.png), the layout
//   checked at both.
// The end is page_player.mjs's.
import { runPlayer, sharedStep, step, waitForGame } from "./page_player.mjs";

const square = (n) => `section[data-game="9"] button[data-square="${n}"]`;
const SET_OUT = "RNBQKBNR" + "P".repeat(8) + ".".repeat(32) + "p".repeat(8) + "rnbqkbnr";

// The host's move before it (two clicks, each waiting for the host's screen)
// may take minutes on a loaded machine.
async function move(page, from, to) {
  await page.waitForFunction(
    ([player, selector]) => document.body.dataset.turn === player && !document.querySelector(selector).disabled,
    [await page.evaluate(() => document.body.dataset.player), square(from)]);
  const seen = await page.evaluate(() => [document.body.dataset.board, document.body.dataset.check]);
  step(`saw board=${seen[0]} check=${seen[1]}`);
  await page.click(square(from));
  await page.click(square(to));
  await page.waitForFunction(
    ([from, to]) => document.body.dataset.board[from] === "." && document.body.dataset.board[to] !== ".",
    [from, to]);
  step(`moved ${from}-${to} board=` + (await page.evaluate(() => document.body.dataset.board)));
}

// Waits through the host's way to its next game (the lobby dialog, the
// catalog, the pregame card).
async function next(page) {
  await page.waitForFunction(
    (board) => document.body.dataset.status === "playing" && document.body.dataset.board === board,
    SET_OUT);
  step("next game seat=" + (await page.evaluate(() => document.body.dataset.seat)));
}

async function play(page, steps, { prefix, errors, problems }) {
  await waitForGame(page);
  for (const item of steps) {
    if (await sharedStep(page, item, { prefix, errors, problems })) continue;
    if (item === "next") {
      await next(page);
    } else {
      const [from, to] = item.split("-").map(Number);
      await move(page, from, to);
    }
  }
  return page;
}

process.exitCode = await runPlayer("chess_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
