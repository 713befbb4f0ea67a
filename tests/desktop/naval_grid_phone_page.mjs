// node naval_grid_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for a desktop naval grid test: opens the join link in
// headless Chromium on a portrait phone's screen, waits for its seat in the
// room and for the game, then takes the STEPS ("43,0,44,over") in order:
// - a cell number 0..99: waits for its turn with that cell of the target sea
//   open to a tap, prints the seas it shows then ("step saw own=... sea=..."),
//   taps the cell and Fire in naval grid's section, and waits until the room
//   has taken the shot ("step fired CELL hit|miss sea=...");
// - "over": waits for the round to end and prints the page's state as one
//   line "round {...}" (document.body.dataset, the result text, the flow's
//   words, any page errors);
// - "shoot:NAME": takes screenshots on a portrait and a landscape phone
//   (SCREENSHOT_PREFIX-NAME-portrait.png, -landscape.png), the layout
//   checked at both.
// The end is page_player.mjs's.
import { runPlayer, sharedStep, step, waitForGame } from "./page_player.mjs";

const SECTION = 'section[data-game="5"]';
const cell = (n) => `${SECTION} button[data-cell="${n}"]`;
const FIRE = `${SECTION} button[data-action="fire"]`;

// The host's shot before it (a cell and Fire, each waiting for the host's
// screen, then the bot or the host's presentation) may take minutes on a
// loaded machine.
async function fire(page, n) {
  await page.waitForFunction(
    ([player, selector]) => document.body.dataset.turn === player && !document.querySelector(selector).disabled,
    [await page.evaluate(() => document.body.dataset.player), cell(n)]);
  step("saw own=" + (await page.evaluate(() => document.body.dataset.own)) +
    " sea=" + (await page.evaluate(() => document.body.dataset.sea)));
  await page.click(cell(n));
  await page.click(FIRE);
  await page.waitForFunction((n) => document.body.dataset.sea[n] !== ".", n);
  const sea = await page.evaluate(() => document.body.dataset.sea);
  step(`fired ${n} ${sea[n] === "x" ? "hit" : "miss"} sea=` + sea);
}

async function play(page, steps, { prefix, errors, problems }) {
  await waitForGame(page);
  for (const item of steps) {
    if (await sharedStep(page, item, { prefix, errors, problems })) continue;
    await fire(page, Number(item));
  }
  return page;
}

process.exitCode = await runPlayer("naval_grid_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
