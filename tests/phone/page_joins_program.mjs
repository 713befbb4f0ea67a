// node page_joins_program.mjs PROGRAM SCREENSHOT_DIR [REFUSED_FILE]
//
// Starts the game program headless with a supervision pipe, takes the join
// link it publishes, opens it in headless Chromium (Debian's
// /usr/bin/chromium, or TALVEX_CHROMIUM) on a portrait phone's screen and
// waits until the phone page shows the room: a seat of its own, who it is,
// and the room view with the host and itself, every module it loaded served
// as JavaScript. Then it takes the page's screenshots on a portrait and a
// landscape phone (lobby-portrait.png, lobby-landscape.png) and checks the
// layout at both. Then, against the real room server, how else a phone
// meets the room: the address without its secret (what a person types in
// from the big screen) asks for the invite link
// (program-no-invite-portrait.png), and the link opened again in a second
// tab says the phone is already in the room
// (program-second-tab-portrait.png) until the first tab closes, when it
// takes the seat. With REFUSED_FILE (a path such as /flow.js), the first
// request for that file fails as a connection the room refused at its limit
// does, and the page must still get there: it loads itself again (and the
// other ways in are not tried). Last it stops the program as a host does
// (SIGTERM) and waits until the page says the host ended the room, at the top
// of its first screen (host-ended-portrait.png). No file the page or the
// browser asks for is missing (no 404 on the console), and the page's icon
// comes from the room as an SVG image. Exits 0 when all holds, 1 otherwise.
import { execFileSync, spawn } from "node:child_process";
import { createReadStream, mkdirSync, mkdtempSync, openSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { START_MS, STEP_MS } from "./page_in_chromium.mjs";

// Each step waits at most a step's time, and start-up a start's
// (page_in_chromium.mjs): Chromium's, and the program's to its room's link
// and first tick, which answers the page's join (a sanitized program bakes
// its sprites and fonts first, several seconds of CPU time that a loaded
// machine running tests side by side stretches to minutes). Every Playwright
// call on the page waits a step's time unless told otherwise.
const MAGIC = "TALVEX-SUPERVISION/1\n";
const here = fileURLToPath(new URL(".", import.meta.url));
const { chromium } = await import(join(here, "../e2e/node_modules/playwright-core/index.mjs"));
const { PHONE_SIZES, shootBothWays } = await import(join(here, "page_layout.mjs"));

// The supervision pipe must be a FIFO: opened read-write here, so neither
// end blocks, and handed to the program as descriptor 3.
function startProgram(program, fifo) {
  const child = spawn(program, [], {
    stdio: ["ignore", "ignore", "pipe", fifo],
    env: {
      ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_RENDER_DRIVER: "software",
      TALVEX_NETWORK_ADVERTISE_IPV4: "127.0.0.1", TALVEX_NETWORK_SUPERVISION_HANDLE: "3",
    },
  });
  child.log = "";
  child.stderr.on("data", (data) => { child.log += data; });
  return child;
}

function readLink(fifo) {
  return new Promise((resolve, reject) => {
    let buffer = Buffer.alloc(0);
    const stream = createReadStream(null, { fd: fifo, autoClose: false });
    const timer = setTimeout(() => reject(new Error(`no join link within ${START_MS / 1000} s`)), START_MS);
    stream.on("data", (data) => {
      buffer = Buffer.concat([buffer, data]);
      if (buffer.length < 25) return;
      if (buffer.subarray(0, 21).toString() !== MAGIC) return reject(new Error("not a supervision message"));
      const length = buffer.readUInt32BE(21);
      if (buffer.length < 25 + length) return;
      clearTimeout(timer);
      stream.destroy();
      resolve(buffer.subarray(25, 25 + length).toString());
    });
  });
}

// Stops the program and reads what the page then says.
async function afterTheHostStops(page, child, screenshots) {
  child.kill("SIGTERM");
  await page.waitForFunction(() => document.body?.dataset.connection === "ended")
    .catch((error) => {
      throw new Error(`the page did not see the room end within ${STEP_MS / 1000} s: ${error.message.split("\n")[0]}`);
    });
  await page.screenshot({ path: join(screenshots, "host-ended-portrait.png") });
  return page.evaluate(() => {
    const box = document.getElementById("notice").getBoundingClientRect();
    return {
      title: document.getElementById("notice-title").textContent,
      detail: document.getElementById("notice-detail").textContent,
      onFirstScreen: box.top >= 0 && box.bottom <= window.innerHeight,
    };
  });
}

// The first request for `path` fails as a connection the room refused (shut
// down unanswered); later ones go through. The count of refusals.
async function refuseOnce(page, path) {
  const refused = { count: 0 };
  await page.route((url) => url.pathname === path, (route) => {
    if (refused.count > 0) return route.continue();
    refused.count += 1;
    return route.abort("connectionclosed");
  });
  return refused;
}

// The notice's title once the page's connection hook reads `connection`.
async function noticeWhen(page, connection) {
  await page.waitForFunction((c) => document.body?.dataset.connection === c, connection)
    .catch((error) => {
      throw new Error(`the page was never "${connection}": ${error.message.split("\n")[0]}`);
    });
  return page.textContent("#notice-title");
}

// The address without the secret, in a tab of its own: what it says, and
// how many sockets it opened.
async function withoutSecret(context, link, screenshots) {
  const page = await context.newPage();
  let sockets = 0;
  page.on("websocket", () => { sockets += 1; });
  await page.goto(link.replace(/#.*$/, ""));
  const title = await noticeWhen(page, "no-invite");
  await page.screenshot({ path: join(screenshots, "program-no-invite-portrait.png") });
  await page.close();
  return { title, sockets };
}

// The link opened again in a second tab while `first` plays: what it says,
// then the seat it takes once the first tab closes. The second tab is left
// open, in the room.
async function secondTab(context, first, link, screenshots) {
  const second = await context.newPage();
  await second.goto(link);
  const waiting = await noticeWhen(second, "elsewhere");
  await second.screenshot({ path: join(screenshots, "program-second-tab-portrait.png") });
  const firstStillIn = await first.evaluate(() => document.body?.dataset.connection);
  await first.close();
  await second.waitForFunction(() => document.body?.dataset.connection === "open" &&
    document.body?.dataset.status === "lobby")
    .catch((error) => {
      throw new Error(`the second tab did not join once the first closed: ${error.message.split("\n")[0]}`);
    });
  return { page: second, waiting, firstStillIn, seat: await second.evaluate(() => document.body?.dataset.seat) };
}

// The icon the page names, fetched from the room as the browser does: its
// path, status and type.
function pageIcon(page) {
  return page.evaluate(async () => {
    const link = document.querySelector('link[rel="icon"]');
    if (!link) return { path: "", status: 0, type: "" };
    const response = await fetch(link.href);
    return { path: new URL(link.href).pathname, status: response.status, type: response.headers.get("content-type") };
  });
}

async function pageState(link, screenshots, child, refusedFile) {
  const browser = await chromium.launch({
    executablePath: process.env.TALVEX_CHROMIUM || "/usr/bin/chromium",
    headless: true, args: ["--no-sandbox", "--disable-gpu"], timeout: START_MS,
  });
  try {
    const context = await browser.newContext({ viewport: PHONE_SIZES[0] });
    context.setDefaultTimeout(STEP_MS);
    const page = await context.newPage();
    const refused = refusedFile ? await refuseOnce(page, refusedFile) : { count: 0 };
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    // No file the page or the browser asks the room for is missing: a 404
    // (such as the browser's own look for an icon) is logged on the console.
    page.on("console", (message) => {
      if (message.type() === "error" && message.text().includes("404")) errors.push(message.text());
    });
    // Every module the page loads comes from the bundle as JavaScript.
    const modules = [];
    page.on("response", (response) => {
      const path = new URL(response.url()).pathname;
      if (!path.endsWith(".js")) return;
      modules.push(path);
      const type = response.headers()["content-type"] || "";
      if (response.status() !== 200 || !type.startsWith("text/javascript")) {
        errors.push(`${path}: ${response.status()} ${type}`);
      }
    });
    await page.goto(link);
    // A refused module makes the page load itself again, so there may be no
    // body for a moment while this waits.
    await page.waitForFunction(() => document.body?.dataset.status === "lobby", null, { timeout: START_MS })
      .catch((error) => {
        throw new Error(`the page did not reach the lobby within ${START_MS / 1000} s: ${error.message.split("\n")[0]}`);
      });
    const state = {
      data: await page.evaluate(() => ({ ...document.body?.dataset })),
      players: await page.textContent("#players"),
      who: await page.textContent("#seat"),
      heading: await page.textContent("h1"),
      message: await page.textContent("#message"),
      refused: refused.count,
      icon: await pageIcon(page),
      layout: await shootBothWays(page, join(screenshots, refusedFile ? "lobby-after-refusal" : "lobby")),
      modules: modules.sort(),
    };
    let inRoom = page;
    if (!refusedFile) {
      state.noInvite = await withoutSecret(context, link, screenshots);
      const tab = await secondTab(context, page, link, screenshots);
      inRoom = tab.page;
      state.secondTab = { waiting: tab.waiting, firstStillIn: tab.firstStillIn, seat: tab.seat };
    }
    state.ended = await afterTheHostStops(inRoom, child, screenshots);
    state.errors = errors;
    return state;
  } finally {
    await browser.close();
  }
}

function otherWaysIn(state) {
  return state.noInvite.title === "INVITE LINK NEEDED" && state.noInvite.sockets === 0 &&
    state.secondTab.waiting === "ALREADY IN THE ROOM" && state.secondTab.firstStillIn === "open" &&
    state.secondTab.seat === "1";
}

async function main() {
  const [program, screenshots, refusedFile] = process.argv.slice(2);
  if (!program || !screenshots) {
    console.error("usage: node page_joins_program.mjs PROGRAM SCREENSHOT_DIR [REFUSED_FILE]");
    return 1;
  }
  mkdirSync(screenshots, { recursive: true });
  const dir = mkdtempSync(join(tmpdir(), "talvex-phone-"));
  const fifoPath = join(dir, "supervision");
  execFileSync("mkfifo", [fifoPath]);
  const fifo = openSync(fifoPath, "r+");
  const child = startProgram(program, fifo);
  try {
    const state = await pageState(await readLink(fifo), screenshots, child, refusedFile);
    console.log(JSON.stringify(state));
    const ok = state.data.seat === "1" && state.data.game === "0" && state.data.flow === "closed" &&
      state.players === "Players: Host, You" && state.who === "You are Red" && state.heading === "Quilby & Derariv" &&
      state.message === "" && state.refused === (refusedFile ? 1 : 0) &&
      state.icon.path === "/favicon.svg" && state.icon.status === 200 && state.icon.type === "image/svg+xml" &&
      state.modules.includes("/games/tic_tac_toe.js") && state.layout.length === 0 && state.errors.length === 0 &&
      state.ended.title === "HOST ENDED THE ROOM" && state.ended.detail === "The host ended this room." &&
      state.ended.onFirstScreen && (refusedFile ? true : otherWaysIn(state));
    return ok ? 0 : 1;
  } catch (error) {
    // The room secret stays out of the log, as the page keeps it out of its own.
    const message = error.message.replace(/#secret=[0-9a-f]*/g, "#secret=...");
    console.error("page_joins_program: " + message + "\n" + child.log.slice(-2000));
    return 1;
  } finally {
    child.kill("SIGTERM");
    await new Promise((resolve) => (child.exitCode !== null ? resolve() : child.on("exit", resolve)));
    rmSync(dir, { recursive: true, force: true });
  }
}

process.exit(await main());
