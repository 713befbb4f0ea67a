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
// - "ready": taps "Ready for another round" while the round is settled
//   (printing "step readied"), then waits for the new round the page
//   accepts by itself once the host asks;
// - "shoot:NAME": takes screenshots.
// Screenshots are taken on a portrait and a landscape phone
// (SCREENSHOT_PREFIX-NAME-portrait.png, -landscape.png) and the layout is
// checked at both; each prints "shots NAME [problems]". Then it prints
// "done" and keeps the page open, its phone still in the room, until it is
// sent SIGTERM. Progress goes to standard output as "step ..." lines. Exits
// 0 when every step happened in time with no layout problem and no page
// error, 1 otherwise.
import { join } from "node:path";
import { fileURLToPath } from "node:url";

// Each step waits at most this long: the host's side of a step (a person at
// the program, under sanitizers) is the slow part. Chromium's start gets
// longer: it takes minutes on a machine loaded with tests side by side.
const STEP_MS = 60000;
const START_MS = 600000;
const here = fileURLToPath(new URL(".", import.meta.url));
const { chromium } = await import(join(here, "../e2e/node_modules/playwright-core/index.mjs"));
const { PHONE_SIZES, shootBothWays } = await import(join(here, "../phone/page_layout.mjs"));

// Tic-tac-toe draws into its own section; its controls are looked up there.
const GAME = 'section[data-game="1"]';
const cellButton = (cell) => `${GAME} button[data-cell="${cell}"]`;

function step(text) {
  console.log("step " + text);
}

// True once the signal arrives, false when it has not within a step's time.
function signal(name) {
  return new Promise((resolve) => {
    // The host's steps before it sends a signal may take minutes on a loaded
    // machine.
    const timer = setTimeout(() => resolve(false), START_MS);
    process.once(name, () => {
      clearTimeout(timer);
      resolve(true);
    });
  });
}

// The page's state for the report.
async function pageState(page, errors) {
  return {
    data: await page.evaluate(() => ({ ...document.body.dataset })),
    result: await page.textContent("#result"),
    flow: await page.textContent("#flow-state"),
    errors,
  };
}

// The host may have moved meanwhile: every mark from before shows again,
// from the same seat.
async function waitForSeatAndMarks(page, seat, board) {
  await page.waitForFunction(
    ([seat, board]) => {
      const data = document.body.dataset;
      return data.seat === seat && (data.board || "").length === 9 &&
        [...board].every((mark, i) => mark === "0" || data.board[i] === mark);
    },
    [seat, board], { timeout: STEP_MS });
}

async function reload(page, seat) {
  const board = await page.evaluate(() => document.body.dataset.board);
  await page.reload({ timeout: STEP_MS });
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
  await back.goto(link, { timeout: STEP_MS });
  await waitForSeatAndMarks(back, seat, board);
  step("back seat=" + seat + " board=" + board);
  await shoot(back, prefix, "back", problems);
  return back;
}

async function next(page) {
  await page.waitForFunction(
    () => ["won", "draw"].includes(document.body.dataset.status), null, { timeout: STEP_MS });
  step("round over");
  // The host takes several steps to the next game (the results, the lobby
  // dialog, the catalog, the pregame card): they get a start's time.
  await page.waitForFunction(
    () => document.body.dataset.status === "playing" && document.body.dataset.board === "000000000",
    null, { timeout: START_MS });
  step("next game seat=" + (await page.evaluate(() => document.body.dataset.seat)));
}

async function place(page, seat, cell) {
  // The page enables a cell only on its seat's turn while it is empty.
  await page.waitForFunction(
    ([seat, selector]) => document.body.dataset.turn === seat && !document.querySelector(selector).disabled,
    [seat, cellButton(cell)], { timeout: STEP_MS });
  await page.click(cellButton(cell), { timeout: STEP_MS });
  await page.waitForFunction(
    ([index, seat]) => document.body.dataset.board[index] === String(Number(seat) + 1),
    [cell, seat], { timeout: STEP_MS });
  step("placed " + cell + " board=" + (await page.evaluate(() => document.body.dataset.board)));
}

async function shoot(page, prefix, name, problems) {
  const found = await shootBothWays(page, prefix + "-" + name);
  console.log("shots " + name + " " + JSON.stringify(found));
  problems.push(...found);
}

async function rematch(page, prefix, problems) {
  const button = 'button[data-flow="rematch"]';
  await page.waitForSelector(button, { state: "visible", timeout: STEP_MS });
  step("asked flow=" + (await page.evaluate(() => document.body.dataset.flow)) +
    " words=" + (await page.textContent("#flow-state")));
  await shoot(page, prefix, "rematch", problems);
  await page.click(button, { timeout: STEP_MS });
  await page.waitForFunction(
    () => document.body.dataset.status === "playing" && document.body.dataset.flow === "closed",
    null, { timeout: STEP_MS });
  step("rematch board=" + (await page.evaluate(() => document.body.dataset.board)));
}

async function ready(page) {
  const button = 'button[data-flow="ready"]';
  await page.waitForSelector(button, { state: "visible", timeout: STEP_MS });
  await page.click(button, { timeout: STEP_MS });
  await page.waitForFunction(
    () => document.getElementById("flow-state").textContent.startsWith("You're ready."), null, { timeout: STEP_MS });
  step("readied");
  await page.waitForFunction(
    () => document.body.dataset.status === "playing" && document.body.dataset.flow === "closed",
    null, { timeout: STEP_MS });
  step("ready rematch board=" + (await page.evaluate(() => document.body.dataset.board)));
}

// Takes the steps; returns the page it ends on (a "leave" opens another).
async function play(page, steps, prefix, errors, problems, watch) {
  await page.waitForFunction(() => document.body.dataset.status === "lobby", null, { timeout: STEP_MS });
  const seat = await page.evaluate(() => document.body.dataset.seat);
  step("lobby seat=" + seat);
  await page.waitForFunction(() => document.body.dataset.status === "playing", null, { timeout: STEP_MS });
  step("playing");
  for (const item of steps) {
    if (item === "reload") {
      await reload(page, seat);
    } else if (item === "leave") {
      page = await leave(page, seat, prefix, problems, watch);
    } else if (item === "next") {
      await next(page);
    } else if (item === "over") {
      await page.waitForFunction(
        () => ["won", "draw"].includes(document.body.dataset.status), null, { timeout: STEP_MS });
      console.log("round " + JSON.stringify(await pageState(page, errors)));
    } else if (item === "rematch") {
      await rematch(page, prefix, problems);
    } else if (item === "ready") {
      await ready(page);
    } else if (item.startsWith("shoot:")) {
      await shoot(page, prefix, item.slice(6), problems);
    } else {
      await place(page, seat, Number(item));
    }
  }
  return page;
}

async function main() {
  const [link, stepList, prefix] = process.argv.slice(2);
  if (!link || stepList === undefined || !prefix) {
    console.error("usage: node tic_tac_toe_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX");
    return 1;
  }
  const steps = stepList.split(",").filter((s) => s !== "");
  const browser = await chromium.launch({
    executablePath: process.env.TALVEX_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update"],
    timeout: START_MS,
  });
  const errors = [];
  const problems = [];
  let page;
  try {
    // Each tab is watched for errors and is the page reported on a failure.
    const watch = (p) => {
      page = p;
      p.on("pageerror", (error) => errors.push(error.message));
    };
    // One context for every tab, so a new tab shares the page's storage.
    page = await (await browser.newContext({ viewport: PHONE_SIZES[0] })).newPage();
    watch(page);
    await page.goto(link, { timeout: START_MS });
    step("opened");
    page = await play(page, steps, prefix, errors, problems, watch);
    // Listening for SIGTERM before the line that lets the test send it.
    const finished = signal("SIGTERM");
    console.log("done");
    if (!(await finished)) {
      console.log("failed never told to finish");
      return 1;
    }
    return errors.length === 0 && problems.length === 0 ? 0 : 1;
  } catch (error) {
    // The room secret stays out of the log, as the page keeps it out of its own.
    console.log("failed " + error.message.split("\n")[0].replace(/#secret=[0-9a-f]*/g, "#secret=..."));
    if (page) console.log("page " + JSON.stringify(await pageState(page, errors).catch(() => ({}))));
    return 1;
  } finally {
    await browser.close();
  }
}

process.exitCode = await main();
