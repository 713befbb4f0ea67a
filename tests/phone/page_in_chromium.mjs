// The phone page in headless Chromium (Debian's /usr/bin/chromium, or
// TALVEX_CHROMIUM) with its files from the packed site folder
// (TALVEX_PHONE_SITE) and its WebSocket carried to the guest's room, and the
// page tests' shared readers of what it shows and is sent.
import assert from "node:assert/strict";
import { extname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";
import * as codec from "../../phone/envelope.js";
import * as session from "../../phone/session.js";

const here = fileURLToPath(new URL(".", import.meta.url));
const { chromium } = await import(join(here, "../e2e/node_modules/playwright-core/index.mjs"));
const { PHONE_SIZES } = await import(join(here, "page_layout.mjs"));

// Each wait for the page (a sign of it, an element to act on, a load) is
// given at most a step's time, and Chromium's start a start's: a machine
// loaded with tests side by side stretches a browser's start to minutes and
// its answer to a tap to many seconds. page_joins_program.mjs, the page
// against the running program, gives the program as long. Every Playwright
// call on a page opened here waits a step's time unless told otherwise.
export const STEP_MS = 300000;
export const START_MS = 600000;
const ORIGIN = "http://phone.test";
const SECRET = "ab".repeat(32);
const KIND_VIEW = 4;
const HOST_REMATCH_REQUEST = 18;
const REMATCH_SEED = 393;

// The page in Chromium with its socket carried to the room; `commands`
// collects the payload of every command it sends, `views` every view of
// `gameId` the room sends it; `link.attempts` counts the sockets the page
// opened. While `link.refuse` is set, a new socket is
// closed as soon as it opens (a room that cannot be reached), or, when it
// is a close's `{ code, reason }`, closed with that code. `link.lose` drops
// the socket with the page's next command on it: "command" never carries
// it to the room, "answer" carries it but none of the room's answer back;
// either way the socket closes and `link.refuse` is set, so the page stays
// away until the test lets it back (the room is told by `room.dropped()`). With
// `options.clock` the page's timers run on Playwright's clock, which the test
// moves on. `options.hash` replaces the link's "#secret=..." (a page opened
// without its secret); `options.refuse` sets `link.refuse` from the first
// socket on. The page's browser context holds the routes, so a
// second tab (openTab) reaches the same room through the same link.
export async function openPage(room, gameId, options = {}) {
  const browser = await chromium.launch({
    executablePath: process.env.TALVEX_CHROMIUM || "/usr/bin/chromium",
    headless: true, args: ["--no-sandbox", "--disable-gpu"], timeout: START_MS,
  });
  const site = process.env.TALVEX_PHONE_SITE;
  assert.ok(site, "TALVEX_PHONE_SITE names the packed phone site");
  const context = await browser.newContext({ viewport: PHONE_SIZES[0] });
  context.setDefaultTimeout(STEP_MS);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await context.route(ORIGIN + "/**", (route) => {
    const path = new URL(route.request().url()).pathname;
    const file = normalize(join(site, path === "/" ? "index.html" : path));
    if (!file.startsWith(normalize(site)) || extname(file) === "") return route.fulfill({ status: 404 });
    return route.fulfill({ path: file });
  });
  const commands = [];
  const views = [];
  const link = { socket: null, refuse: options.refuse ?? false, attempts: 0, lose: null };
  // Everything the room sends the phone goes down the page's socket.
  link.forward = (messages) => {
    for (const bytes of messages || []) {
      const e = codec.decodeEnvelope(bytes).envelope;
      if (e.kind === KIND_VIEW && e.game_id === gameId) views.push(e);
      if (link.socket !== null) link.socket.send(Buffer.from(bytes));
    }
  };
  await context.routeWebSocket(ORIGIN.replace("http", "ws") + "/session", (socket) => {
    link.attempts += 1;
    if (link.refuse) {
      socket.close(link.refuse === true ? undefined : link.refuse);
      return;
    }
    link.socket = socket;
    socket.onMessage(async (message) => {
      const bytes = new Uint8Array(Buffer.from(message));
      const e = codec.decodeEnvelope(bytes).envelope;
      if (e.kind === session.KIND_COMMAND && link.lose) {
        const lose = link.lose;
        link.lose = null;
        link.refuse = true;
        link.socket = null;
        if (lose === "answer") {
          commands.push(e.payload.slice(0, e.payload_count));
          room.phone(bytes);
        }
        socket.close();
        return;
      }
      if (e.kind === session.KIND_COMMAND) commands.push(e.payload.slice(0, e.payload_count));
      link.forward(await room.phone(bytes));
    });
  });
  if (options.clock) await page.clock.install();
  await page.goto(ORIGIN + "/index.html" + (options.hash ?? "#secret=" + SECRET));
  return { browser, context, page, commands, views, errors, link };
}

// The same link opened in another tab of the same browser (its storage, its
// routes and its clock); its errors join the first tab's.
export async function openTab(opened) {
  const page = await opened.context.newPage();
  page.on("pageerror", (error) => opened.errors.push(error.message));
  await page.goto(ORIGIN + "/index.html#secret=" + SECRET);
  return page;
}

// The views whole, each from its chunks: its last chunk's envelope and its
// words.
export function wholeViews(chunks) {
  const parts = new Map();
  const whole = [];
  for (const e of chunks) {
    const key = [e.authoritative_revision, e.authoritative_hash, e.chunk_count].join(":");
    if (!parts.has(key)) parts.set(key, new Array(e.chunk_count).fill(null));
    const view = parts.get(key);
    view[e.chunk_index] = e.payload.slice(0, e.payload_count);
    if (view.every((part) => part !== null)) {
      whole.push({ e, words: view.flat() });
      parts.delete(key);
    }
  }
  return whole;
}

// The notice at the top of the page as it shows it, whether all of it is on
// the first screen of a phone held upright, the label of its "Try again"
// (null while hidden) and all the page's words.
export async function notice(page) {
  return page.evaluate(() => {
    const box = document.getElementById("notice").getBoundingClientRect();
    const text = (id) => document.getElementById(id).textContent;
    const button = document.getElementById("try-again");
    return {
      shown: !document.getElementById("notice").hidden,
      onFirstScreen: box.top >= 0 && box.bottom <= window.innerHeight,
      title: text("notice-title"), detail: text("notice-detail"), hint: text("notice-hint"),
      tryAgain: button.hidden ? null : button.textContent,
      words: document.body.innerText,
    };
  });
}

// A finger (the mouse) goes down on the middle of `locator`'s element and
// stays; `tap` lifts it again after `holdMs`, the tap itself.
export async function press(page, locator) {
  await locator.scrollIntoViewIfNeeded();
  const box = await locator.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
}
export async function tap(page, locator, holdMs) {
  await press(page, locator);
  await new Promise((resolve) => setTimeout(resolve, holdMs));
  await page.mouse.up();
}

export async function hook(page, name) {
  return page.evaluate((name) => document.body.dataset[name], name);
}

export async function waitFor(page, fn, arg) {
  await page.waitForFunction(fn, arg);
}

// The host asks for a rematch of the finished game, and the page shows the
// question with its buttons (once the end has been seen on its own).
export async function askRematch(room, page, link) {
  const asked = await room.host(HOST_REMATCH_REQUEST, REMATCH_SEED);
  assert.equal(asked.result, 0, "the host asks for a rematch");
  link.forward(asked.sent);
  await waitFor(page, () => document.body.dataset.flow === "rematch-requested" &&
    !document.getElementById("flow").hidden &&
    document.querySelector('button[data-flow="rematch"]:not([hidden])') !== null);
}

// The rows a score list (`list`, a selector) marks as the finished game's
// winners, each as the words on it (name, mark, score).
export async function winnerRows(page, list) {
  return page.evaluate((list) => [...document.querySelectorAll(`${list} li[data-winner]`)]
    .map((row) => [...row.querySelectorAll("span")].map((span) => span.textContent).filter((t) => t !== "")), list);
}

// The seats of a score list (`list` its selector) in the order it shows
// them, and whether each is marked as a winner.
export async function scoreListRows(page, list) {
  return page.evaluate((list) => [...document.querySelectorAll(`${list} li`)]
    .map((row) => ({ seat: Number(row.dataset.seat), winner: row.dataset.winner !== undefined })), list);
}
