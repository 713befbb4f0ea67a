// node tic_tac_toe_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop tic-tac-toe test: opens the join link in
// headless Chromium (Debian's /usr/bin/chromium, or TALVEX_CHROMIUM) on a
// portrait phone's screen, waits for its seat in the room and for the game,
// then takes the STEPS ("3,reload,4,over,rematch,...") in order:
// - a cell number: waits for its turn, taps that cell's button in
//   tic-tac-toe's section and waits until the room has taken the mark;
// - "reload": reloads the page and waits until it shows the game again from
//   the same seat, every mark it had still there;
// - "leave": takes screenshots ("left"), closes the page mid-game and, once
//   told with SIGUSR1 (the host has seen the friend gone), opens the link
//   again in a new tab of the same browser, which must take the same seat
//   back, every mark still there; then takes screenshots ("back");
// - "next": waits for the round to end and then for the host's next game to
//   start, an empty board;
// - "over": waits for the round to end and prints the page's state as one
//   line "round {...}" (document.body.dataset, the result text, the flow's
//   words, any page errors);
// - "rematch": waits until the end-of-game flow offers the rematch the host
//   asked for, takes screenshots of it, taps "Play again" and waits for the
//   new round;
// - "decline": waits until the flow offers the rematch the host asked for,
//   declines it, goes back to the room and prints "step back in room"
//   with what the page then says of its seat ("piece=..." the part it
//   plays, hidden or shown); takes screenshots ("declined");
// - "ready": taps "Ready for another round" while the round is settled,
//   which accepts the rematch before the host asks (printing "step readied"
//   once the room has it), then waits for the new round the host's request
//   starts;
// - "shoot:NAME": takes screenshots.
// Screenshots are taken on a portrait and a landscape phone
// (SCREENSHOT_PREFIX-NAME-portrait.png, -landscape.png) and the layout is
// checked at both. Progress goes to standard output as "step ..." lines; the
// end is page_player.mjs's.
import { runPlayer, sharedStep, shoot, signal, step, waitForGame } from "./page_player.mjs";

// Tic-tac-toe draws into its own section; its controls are looked up there.
const GAME = 'section[data-game="1"]';
const cellButton = (cell) => `${GAME} button[data-cell="${cell}"]`;

// The host may have moved meanwhile: every mark from before shows again,
// from the same seat.
async function waitForSeatAndMarks(page, seat, board) {
  await page.waitForFunction(
    ([seat, board]) => {
      const data = document.body.dataset;
      return data.seat === seat && (data.board || "").length === 9 &&
        [...board].every((mark, i) => mark === "0" || data.board[i] === mark);
    },
    [seat, board]);
}

async function reload(page, seat) {
  const board = await page.evaluate(() => document.body.dataset.board);
  await page.reload();
  await waitForSeatAndMarks(page, seat, board);
  step("reloaded seat=" + seat + " board=" + board);
}

// Closes the page and, once told, opens its link in a new tab of the same
// browser context (so the same storage); returns the new tab.
async function leave(page, seat, prefix, problems, watch) {
  const board = await page.evaluate(() => document.body.dataset.board);
  const link = page.url();
  const context = page.context();
  await shoot(page, prefix, "left", problems);
  const told = signal("SIGUSR1");  // listening before the host can see the page gone
  await page.close();
  step("left board=" + board);
  if (!(await told)) throw new Error("never told to come back");
  const back = await context.newPage();
  watch(back);
  await back.goto(link);
  await waitForSeatAndMarks(back, seat, board);
  step("back seat=" + seat + " board=" + board);
  await shoot(back, prefix, "back", problems);
  return back;
}

async function next(page) {
  await page.waitForFunction(() => ["won", "draw"].includes(document.body.dataset.status));
  step("round over");
  // The host takes several steps to the next game (the results, the lobby
  // dialog, the catalog, the pregame card), all within one wait.
  await page.waitForFunction(
    () => document.body.dataset.status === "playing" && document.body.dataset.board === "000000000");
  step("next game seat=" + (await page.evaluate(() => document.body.dataset.seat)));
}

async function place(page, cell) {
  // The page enables a cell only on its turn while it is empty. The turn and
  // the marks speak of the page's player number in the game, which is its
  // seat unless the players sit with gaps between their seats.
  const player = () => document.body.dataset.player;
  await page.waitForFunction(
    (selector) => document.body.dataset.turn === document.body.dataset.player &&
      !document.querySelector(selector).disabled,
    cellButton(cell));
  const mark = String(Number(await page.evaluate(player)) + 1);
  await page.click(cellButton(cell));
  await page.waitForFunction(
    ([index, mark]) => document.body.dataset.board[index] === mark,
    [cell, mark]);
  step("placed " + cell + " board=" + (await page.evaluate(() => document.body.dataset.board)));
}

async function rematch(page, prefix, problems) {
  const button = 'button[data-flow="rematch"]';
  await page.waitForSelector(button, { state: "visible" });
  step("asked flow=" + (await page.evaluate(() => document.body.dataset.flow)) +
    " words=" + (await page.textContent("#flow-state")));
  await shoot(page, prefix, "rematch", problems);
  await page.click(button);
  await page.waitForFunction(
    () => document.body.dataset.status === "playing" && document.body.dataset.flow === "closed");
  step("rematch board=" + (await page.evaluate(() => document.body.dataset.board)));
}

async function decline(page, prefix, problems) {
  await page.waitForSelector('button[data-flow="leave"]', { state: "visible" });
  await page.click('button[data-flow="leave"]');
  await page.waitForSelector('button[data-flow="room"]', { state: "visible" });
  await page.click('button[data-flow="room"]');
  await page.waitForSelector("#room", { state: "visible" });
  const piece = await page.evaluate(() => {
    const p = document.getElementById("piece");
    return p.hidden ? "hidden" : document.getElementById("piece-text").textContent;
  });
  step("back in room piece=" + piece + " seat=" + (await page.textContent("#seat")));
  await shoot(page, prefix, "declined", problems);
}

async function ready(page) {
  const button = 'button[data-flow="ready"]';
  await page.waitForSelector(button, { state: "visible" });
  await page.click(button);
  await page.waitForFunction(
    () => document.getElementById("flow-state").textContent.startsWith("You're ready."));
  step("readied");
  await page.waitForFunction(
    () => document.body.dataset.status === "playing" && document.body.dataset.flow === "closed");
  step("ready rematch board=" + (await page.evaluate(() => document.body.dataset.board)));
}

// Takes the steps; returns the page it ends on (a "leave" opens another).
async function play(page, steps, prefix, errors, problems, watch) {
  const seat = await waitForGame(page);
  for (const item of steps) {
    if (await sharedStep(page, item, { prefix, errors, problems })) continue;
    if (item === "reload") {
      await reload(page, seat);
    } else if (item === "leave") {
      page = await leave(page, seat, prefix, problems, watch);
    } else if (item === "next") {
      await next(page);
    } else if (item === "rematch") {
      await rematch(page, prefix, problems);
    } else if (item === "decline") {
      await decline(page, prefix, problems);
    } else if (item === "ready") {
      await ready(page);
    } else {
      await place(page, Number(item));
    }
  }
  return page;
}

process.exitCode = await runPlayer("tic_tac_toe_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX",
  (page, steps, { prefix, errors, problems, watch }) => play(page, steps, prefix, errors, problems, watch));
