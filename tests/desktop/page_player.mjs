// What the phone page's players for the desktop tests share: opening the
// join link in headless Chromium (Debian's /usr/bin/chromium, or
// TALVEX_CHROMIUM) on a portrait phone's screen, their progress lines, the
// page's state for a report, screenshots with the layout checked, and the
// end: "done", then the page stays open, its phone still in the room, until
// the test sends SIGTERM.
import { join } from "node:path";
import { fileURLToPath } from "node:url";

// How long the player waits for any one thing: a sign of the program on its
// page, an element to act on, a load, Chromium's start, the test's word to go
// on. The desktop harness hands it over (TALVEX_PAGE_WAIT_MS, its
// kPageWaitLimit): longer than any run of the harness's own steps one wait of
// the player spans, so the harness, which waits for the program step by step,
// always gives up first, names the step that did not come and ends the
// player. Every Playwright call on a phone opened here waits as long unless
// told otherwise, so the players pass no time-outs of their own.
export const WAIT_MS = Number(process.env.TALVEX_PAGE_WAIT_MS);
if (!Number.isInteger(WAIT_MS) || WAIT_MS <= 0) {
  throw new Error("TALVEX_PAGE_WAIT_MS is not set: the desktop harness starts the players");
}
const here = fileURLToPath(new URL(".", import.meta.url));
const { chromium } = await import(join(here, "../e2e/node_modules/playwright-core/index.mjs"));
const { PHONE_SIZES, shootBothWays } = await import(join(here, "../phone/page_layout.mjs"));
const { decodeEnvelope, CODEC_OK } = await import(join(here, "../../phone/envelope.js"));
const KIND_VIEW = 4;

export function step(text) {
  console.log("step " + text);
}

// True once the signal arrives, false when it has not within the player's
// wait (the host's steps before the test sends it may take minutes on a
// loaded machine).
export function signal(name) {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(false), WAIT_MS);
    process.once(name, () => {
      clearTimeout(timer);
      resolve(true);
    });
  });
}

// The page's state for the report, read at one moment.
export async function pageState(page, errors) {
  const state = await page.evaluate(() => ({
    data: { ...document.body?.dataset },
    result: document.getElementById("result")?.textContent ?? null,
    flow: document.getElementById("flow-state")?.textContent ?? null,
  }));
  return { ...state, errors };
}

// Waits for the page's seat in the room's lobby ("lobby seat=N"), then for
// the game the host starts ("playing"); the seat. The seat is the host
// program's answer to the page's join, which a loaded machine may hold up as
// long as a start: the page keeps asking (and loads itself again when a file
// of it did not arrive) until the room answers. The host's way to the game
// (the catalog, the pregame card) may wait on this browser's start.
export async function waitForGame(page) {
  await page.waitForFunction(() => document.body?.dataset.status === "lobby");
  const seat = await page.evaluate(() => document.body?.dataset.seat);
  step("lobby seat=" + seat);
  await page.waitForFunction(() => document.body?.dataset.status === "playing");
  step("playing");
  return seat;
}

// The steps every player takes alike: "over" waits for the round to end, the
// end-of-game flow open with it (the room sends it apart from the game's
// view, and a loaded machine may bring it a while later), and prints the
// page's state as one line "round {...}"; "settled" waits until
// the end-of-game flow shows the settled result and prints its words
// ("step settled words=..."); "gone" takes the screenshots ("gone") and
// closes the page for good, so it must be the last step; "shoot:NAME" takes
// the screenshots; "paused" and "resumed" wait until the page says that
// the host paused the game, or no longer does, and print how many of the
// game's controls are open and the page's words on it ("step paused open=0
// words=..."). True when `item` was one of them.
export async function sharedStep(page, item, { prefix, errors, problems }) {
  if (item === "over") {
    await page.waitForFunction(() =>
      ["won", "draw"].includes(document.body?.dataset.status) && document.body?.dataset.flow !== "closed");
    console.log("round " + JSON.stringify(await pageState(page, errors)));
    return true;
  }
  if (item === "settled") {
    await page.waitForFunction(() => document.body?.dataset.flow === "settled");
    step("settled words=" + (await page.textContent("#flow-state")));
    return true;
  }
  if (item === "paused" || item === "resumed") {
    // The host paused the game, or is back: what the page says and how
    // many of the game's controls are open.
    const want = item === "paused" ? "yes" : "no";
    await page.waitForFunction((want) => document.body?.dataset.paused === want, want);
    const open = await page.evaluate(() =>
      document.querySelectorAll("#games > section:not([hidden]) button:enabled").length);
    step(`${item} open=${open} words=${(await page.textContent("#paused")).trim()}`);
    return true;
  }
  if (item === "gone") {
    await shoot(page, prefix, "gone", problems);
    await page.close();
    step("gone");
    return true;
  }
  if (item.startsWith("shoot:")) {
    await shoot(page, prefix, item.slice(6), problems);
    return true;
  }
  return false;
}

// Every whole view of game `gameId` the room sends this page, read off the
// page's own socket with its chunks gathered by revision. A view that
// `take(words)` takes becomes `seen.words` and wakes every nextView.
export function watchViews(page, gameId, take = () => true) {
  const seen = { words: null, waiters: [] };
  const chunks = new Map();
  page.on("websocket", (socket) => {
    socket.on("framereceived", ({ payload }) => {
      if (typeof payload === "string") return;
      const { code, envelope } = decodeEnvelope(new Uint8Array(payload));
      if (code !== CODEC_OK || envelope.kind !== KIND_VIEW || envelope.game_id !== gameId) return;
      const revision = envelope.authoritative_revision;
      const parts = chunks.get(revision) ?? [];
      parts[envelope.chunk_index] = envelope.payload.slice(0, envelope.payload_count);
      chunks.set(revision, parts);
      if (envelope.chunk_count < 1 || parts.filter(Boolean).length !== envelope.chunk_count) return;
      chunks.delete(revision);
      const words = parts.flat();
      if (!take(words)) return;
      seen.words = words;
      for (const wake of seen.waiters.splice(0)) wake();
    });
  });
  return seen;
}

// The next view watchViews takes, or the player's wait.
export function nextView(seen) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("no view of the game came")), WAIT_MS);
    seen.waiters.push(() => {
      clearTimeout(timer);
      resolve();
    });
  });
}

// Closes the page, printing "step LEFT_LINE", and once told (SIGUSR1)
// opens its link again in a new tab of the same browser context (so the
// same storage): the new tab, once back in its seat ("step back seat=N").
export async function leaveAndReturn(page, leftLine, shared) {
  const link = page.url();
  const context = page.context();
  const seat = await page.evaluate(() => document.body.dataset.seat);
  await shoot(page, shared.prefix, "left", shared.problems);
  const told = signal("SIGUSR1");
  await page.close();
  step(leftLine);
  if (!(await told)) throw new Error("never told to come back");
  const back = await context.newPage();
  shared.watch(back);
  await back.goto(link);
  await back.waitForFunction(
    (seat) => document.body?.dataset.status === "playing" && document.body?.dataset.seat === seat, seat);
  step(`back seat=${await back.evaluate(() => document.body.dataset.seat)}`);
  return back;
}

// Screenshots PREFIX-NAME-portrait.png and -landscape.png, printed as
// "shots NAME [problems]"; the layout problems are added to `problems`.
export async function shoot(page, prefix, name, problems) {
  const found = await shootBothWays(page, prefix + "-" + name);
  console.log("shots " + name + " " + JSON.stringify(found));
  problems.push(...found);
}

// A headless Chromium for a phone (Debian's /usr/bin/chromium, or
// TALVEX_CHROMIUM).
export function launchPhoneBrowser() {
  return chromium.launch({
    executablePath: process.env.TALVEX_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update"],
    timeout: WAIT_MS,
  });
}

// A new tab on a portrait phone's screen in a context of its own, whose
// every wait is the player's.
export async function newPhonePage(browser) {
  const context = await browser.newContext({ viewport: PHONE_SIZES[0] });
  context.setDefaultTimeout(WAIT_MS);
  return context.newPage();
}

// A further phone for a player that plays several seats: the join link
// opened in a browser of its own on a portrait phone's screen, its errors
// added to `errors`. The browser ends with the player's process.
export async function openPhone(link, errors) {
  const page = await newPhonePage(await launchPhoneBrowser());
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(link);
  return page;
}

// Runs a player: `play(page, steps, { prefix, errors, problems, watch })`
// takes the steps and returns the page it ends on (a step may open another
// tab: `watch` it). Arguments: JOIN_LINK STEPS SCREENSHOT_PREFIX, the steps
// separated by commas. The exit code: 0 when every step happened in time
// with no layout problem and no page error, 1 otherwise.
export async function runPlayer(usage, play) {
  const [link, stepList, prefix] = process.argv.slice(2);
  if (!link || stepList === undefined || !prefix) {
    console.error("usage: node " + usage);
    return 1;
  }
  const steps = stepList.split(",").filter((s) => s !== "");
  const browser = await launchPhoneBrowser();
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
    page = await newPhonePage(browser);
    watch(page);
    // Chromium has started: a test that times the room from here leaves out
    // the browser's own start, which only the machine's load decides.
    console.log("opening the join link");
    await page.goto(link);
    step("opened");
    page = await play(page, steps, { prefix, errors, problems, watch });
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
