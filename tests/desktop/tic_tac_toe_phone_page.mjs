// node tic_tac_toe_phone_page.mjs JOIN_LINK CELLS [SCREENSHOT.png]
//
// A phone's player for the desktop tic-tac-toe test: opens the join link in
// headless Chromium (Debian's /usr/bin/chromium, or TALVEX_CHROMIUM), waits
// for its seat in the room, then for each cell of CELLS ("3,4") waits for its
// turn and taps that cell's button, and waits until the room has taken the
// mark; a "reload" among the cells reloads the page and waits until it shows
// the game again from the same seat, every mark it had still there; a
// "leave" closes the page mid-game and, once told with SIGUSR1 (the host
// has seen the friend gone), opens the link again in a new tab of the same
// browser, which must take the same seat back, every mark still there; a
// "next" waits for the round to end and then for the host's next game to
// start, an empty board. Last it waits for the round to end, writes a
// screenshot of the page when given a path (and, around a "leave",
// PATH-left.png before it and PATH-back.png after), prints the page's state
// as one line "page {...}" (document.body.dataset, the result text, any page
// errors) and keeps the page open, its phone still in the room, until it is
// sent SIGTERM: the line is the sign that it may be. Progress goes to
// standard output as "step ..." lines. Exits 0 when every step happened in
// time, 1 otherwise.
import { join } from "node:path";
import { fileURLToPath } from "node:url";

// Each step waits at most this long: the host's side of a step (a person at
// the program, under sanitizers) is the slow part. Chromium's start gets
// longer: it takes minutes on a machine loaded with tests side by side.
const STEP_MS = 60000;
const START_MS = 600000;
const here = fileURLToPath(new URL(".", import.meta.url));
const { chromium } = await import(join(here, "../e2e/node_modules/playwright-core/index.mjs"));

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
    turn: await page.textContent("#turn"),
    errors,
  };
}

// The host may have moved meanwhile: every mark from before shows again,
// from the same seat.
async function waitForSeatAndMarks(page, seat, board) {
  await page.waitForFunction(
    ([seat, board]) => {
      const data = document.body.dataset;
      return data.seat === seat && data.board.length === 9 &&
        [...board].every((mark, i) => mark === "0" || data.board[i] === mark);
    },
    [seat, board], { timeout: STEP_MS });
}

function besideScreenshot(screenshot, suffix) {
  return screenshot ? screenshot.replace(/(\.png)?$/, "-" + suffix + ".png") : null;
}

// Plays the cells; returns the page it ends on (a "leave" opens another).
async function play(page, cells, watch, screenshot) {
  await page.waitForFunction(() => document.body.dataset.status === "lobby", null, { timeout: STEP_MS });
  const seat = await page.evaluate(() => document.body.dataset.seat);
  step("lobby seat=" + seat);
  await page.waitForFunction(() => document.body.dataset.status === "playing", null, { timeout: STEP_MS });
  step("playing");
  for (const cell of cells) {
    if (cell === "reload") {
      const board = await page.evaluate(() => document.body.dataset.board);
      await page.reload({ timeout: STEP_MS });
      await waitForSeatAndMarks(page, seat, board);
      step("reloaded seat=" + seat + " board=" + board);
      continue;
    }
    if (cell === "leave") {
      const board = await page.evaluate(() => document.body.dataset.board);
      const link = page.url();
      const left = besideScreenshot(screenshot, "left");
      if (left) await page.screenshot({ path: left, timeout: STEP_MS });
      const told = signal("SIGUSR1");  // listening before the host can see the page gone
      await page.close();
      step("left board=" + board);
      if (!(await told)) throw new Error("never told to come back");
      page = await page.context().newPage();
      watch(page);
      await page.goto(link, { timeout: STEP_MS });
      await waitForSeatAndMarks(page, seat, board);
      const back = besideScreenshot(screenshot, "back");
      if (back) await page.screenshot({ path: back, timeout: STEP_MS });
      step("back seat=" + seat + " board=" + board);
      continue;
    }
    if (cell === "next") {
      await page.waitForFunction(
        () => ["won", "draw"].includes(document.body.dataset.status), null, { timeout: STEP_MS });
      step("round over");
      await page.waitForFunction(
        () => document.body.dataset.status === "playing" && document.body.dataset.board === "000000000",
        null, { timeout: STEP_MS });
      step("next game seat=" + (await page.evaluate(() => document.body.dataset.seat)));
      continue;
    }
    const button = `button[data-cell="${cell}"]`;
    // The page enables a cell only on its seat's turn while it is empty.
    await page.waitForFunction(
      ([seat, selector]) => document.body.dataset.turn === seat && !document.querySelector(selector).disabled,
      [seat, button], { timeout: STEP_MS });
    await page.click(button, { timeout: STEP_MS });
    await page.waitForFunction(
      ([index, seat]) => document.body.dataset.board[index] === String(Number(seat) + 1),
      [cell, seat], { timeout: STEP_MS });
    step("placed " + cell + " board=" + (await page.evaluate(() => document.body.dataset.board)));
  }
  await page.waitForFunction(
    () => ["won", "draw"].includes(document.body.dataset.status), null, { timeout: STEP_MS });
  step("round over");
  return page;
}


async function main() {
  const [link, cellList, screenshot] = process.argv.slice(2);
  if (!link || cellList === undefined) {
    console.error("usage: node tic_tac_toe_phone_page.mjs JOIN_LINK CELLS");
    return 1;
  }
  const cells = cellList.split(",").filter((c) => c !== "").map((c) => (/^[0-8]$/.test(c) ? Number(c) : c));
  const browser = await chromium.launch({
    executablePath: process.env.TALVEX_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update"],
    timeout: START_MS,
  });
  const errors = [];
  let page;
  try {
    const watch = (p) => p.on("pageerror", (error) => errors.push(error.message));
    // One context for every tab, so a new tab shares the page's storage.
    page = await (await browser.newContext()).newPage();
    watch(page);
    await page.goto(link, { timeout: START_MS });
    step("opened");
    page = await play(page, cells, watch, screenshot);
    if (screenshot) await page.screenshot({ path: screenshot, timeout: STEP_MS });
    // Listening for SIGTERM before the line that lets the test send it.
    const finished = signal("SIGTERM");
    console.log("page " + JSON.stringify(await pageState(page, errors)));
    if (!(await finished)) {
      console.log("failed never told to finish");
      return 1;
    }
    return errors.length === 0 ? 0 : 1;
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
