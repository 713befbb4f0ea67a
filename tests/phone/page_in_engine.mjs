// The phone page in a browser engine other than Chromium: WebKit (Debian's
// WebKitGTK: its WebDriver, /usr/bin/WebKitWebDriver or TALVEX_WEBKIT_DRIVER,
// driving its MiniBrowser on a private Xvfb display) or Gecko (Debian's
// /usr/bin/firefox-esr or TALVEX_FIREFOX, headless, over WebDriver BiDi with
// puppeteer-core from tests/e2e/node_modules). Either is handed back as a
// page with the few calls of a Playwright page that page_layout.mjs's
// readers make (evaluate, setViewportSize, screenshot), and a finger: tap,
// press and lift, and a stroke. A browser that cannot start is an error
// that says which and why; it is never taken as a pass.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, writeFileSync } from "node:fs";
import { rm } from "node:fs/promises";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { ERRORS_KEY, recordedErrors } from "./room_site.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
// As page_in_chromium.mjs: a loaded machine stretches a browser's start to
// minutes and its answer to a step to many seconds.
export const STEP_MS = 300000;
export const START_MS = 600000;
const POLL_MS = 25;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export const ENGINES = ["webkit", "gecko"];

// Opens `url` in the engine; the page is at the first phone size given.
export async function openInEngine(engine, url, size) {
  if (engine === "webkit") return openInWebKit(url, size);
  if (engine === "gecko") return openInGecko(url, size);
  throw new Error(`no such engine "${engine}" (one of ${ENGINES.join(", ")})`);
}

// The body of a function the page runs with one JSON argument, its result
// (awaited) handed back through JSON.
function pageCall(fn, arg) {
  return `(${fn.toString()})(${JSON.stringify(arg ?? null)})`;
}

// ---------------------------------------------------------------- WebKit

function child(command, args, options) {
  const proc = spawn(command, args, options);
  const output = [];
  for (const stream of [proc.stdout, proc.stderr]) {
    if (stream) stream.on("data", (chunk) => output.push(chunk.toString()));
  }
  proc.startError = null;
  proc.on("error", (error) => { proc.startError = error; });
  proc.output = () => output.join("");
  return proc;
}

async function ended(proc) {
  if (proc.exitCode !== null || proc.signalCode !== null || proc.startError !== null) return;
  await new Promise((resolve) => {
    proc.on("exit", resolve);
    proc.on("error", resolve);
  });
}

// An X display of its own: Xvfb picks a free number and writes it on fd 3.
async function startXvfb() {
  const xvfb = child("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
    { stdio: ["ignore", "pipe", "pipe", "pipe"] });
  let number = "";
  xvfb.stdio[3].on("data", (chunk) => { number += chunk.toString(); });
  const deadline = Date.now() + START_MS;
  while (!number.includes("\n")) {
    if (xvfb.startError !== null || xvfb.exitCode !== null) {
      throw new Error(`WebKit cannot start: Xvfb did not start (${xvfb.startError?.message ?? xvfb.output()})`);
    }
    assert.ok(Date.now() < deadline, "WebKit cannot start: Xvfb announced no display");
    await sleep(POLL_MS);
  }
  return { xvfb, display: ":" + number.trim() };
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// MiniBrowser, where Debian's WebKitGTK puts it for this machine.
function miniBrowser() {
  if (process.env.TALVEX_MINIBROWSER) return process.env.TALVEX_MINIBROWSER;
  for (const dir of readdirSync("/usr/lib")) {
    const path = join("/usr/lib", dir, "webkit2gtk-4.1", "MiniBrowser");
    if (existsSync(path)) return path;
  }
  throw new Error("WebKit cannot start: no MiniBrowser under /usr/lib/*/webkit2gtk-4.1 (webkit2gtk-driver)");
}

// MiniBrowser's toolbar would keep its window from going narrower than 447
// px, wider than a small phone: a GTK style of the test's own lets its
// buttons and address entry shrink. WebKit draws the page's own controls,
// so the style never reaches the page.
const GTK_STYLE = "button, entry { min-width: 0; padding: 0; margin: 0; border-width: 0; }\n";

async function openInWebKit(url, size) {
  const scratch = mkdtempSync(join(tmpdir(), "talvex-webkit-"));
  const config = join(scratch, "config");
  mkdirSync(join(config, "gtk-3.0"), { recursive: true });
  writeFileSync(join(config, "gtk-3.0", "gtk.css"), GTK_STYLE);
  const { xvfb, display } = await startXvfb();
  const port = await freePort();
  const binary = process.env.TALVEX_WEBKIT_DRIVER || "/usr/bin/WebKitWebDriver";
  const driver = child(binary, [`--port=${port}`], {
    stdio: ["ignore", "pipe", "pipe"],
    env: { ...process.env, DISPLAY: display, XDG_CONFIG_HOME: config, XDG_CACHE_HOME: join(scratch, "cache"),
      XDG_DATA_HOME: join(scratch, "data"), GDK_BACKEND: "x11", WAYLAND_DISPLAY: "",
      MESA_SHADER_CACHE_DISABLE: "true" },
  });
  const stop = async () => {
    for (const proc of [driver, xvfb]) {
      if (proc.exitCode === null && proc.signalCode === null) proc.kill("SIGTERM");
      await ended(proc);
    }
    // The browser's last processes may still write their caches as they go.
    await rm(scratch, { recursive: true, force: true, maxRetries: 50, retryDelay: 100 });
  };
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(base + path, {
      method, headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body), signal: AbortSignal.timeout(STEP_MS),
    });
    const answer = await response.json();
    if (answer.value && answer.value.error) {
      throw new Error(`WebKit's driver: ${method} ${path}: ${answer.value.error}: ${answer.value.message}`);
    }
    return answer.value;
  };
  let id = null;
  try {
    // The driver listens once it is up; then the browser starts with the
    // session.
    const deadline = Date.now() + START_MS;
    for (;;) {
      if (driver.startError !== null || driver.exitCode !== null) {
        throw new Error(`${binary} did not start: ${driver.startError?.message ?? driver.output()}`);
      }
      try {
        await call("GET", "/status");
        break;
      } catch (error) {
        if (Date.now() > deadline) throw new Error(`${binary} did not answer: ${error.message}`);
        await sleep(100);
      }
    }
    const created = await call("POST", "/session", { capabilities: { alwaysMatch: {
      "webkitgtk:browserOptions": {
        binary: miniBrowser(),
        args: ["--automation"],
      },
    } } });
    id = created.sessionId;
  } catch (error) {
    await stop();
    throw new Error(`WebKit cannot start: ${error.message}\n${driver.output()}`);
  }
  const session = (method, path, body) => call(method, `/session/${id}${path}`, body);
  const run = async (fn, arg) => {
    const script = `const done = arguments[0];
      Promise.resolve().then(() => ${pageCall(fn, arg)})
        .then((v) => done({ value: JSON.stringify(v === undefined ? null : v) }), (e) => done({ error: String(e) }));`;
    const answer = await session("POST", "/execute/async", { script, args: [] });
    if (answer.error !== undefined) throw new Error("in the page: " + answer.error);
    return JSON.parse(answer.value);
  };
  const actions = (steps) => session("POST", "/actions", { actions: [{
    type: "pointer", id: "finger", parameters: { pointerType: "touch" }, actions: steps,
  }] });
  // The window is sized so that its page has the phone's size.
  const setViewportSize = async ({ width, height }) => {
    let outer = { width, height };
    for (let i = 0; i < 4; i++) {
      await session("POST", "/window/rect", outer);
      const inner = await run(() => new Promise((resolve) => requestAnimationFrame(() =>
        resolve({ width: innerWidth, height: innerHeight }))));
      if (inner.width === width && inner.height === height) return;
      outer = { width: outer.width + width - inner.width, height: outer.height + height - inner.height };
    }
    const inner = await run(() => ({ width: innerWidth, height: innerHeight }));
    assert.deepEqual(inner, { width, height }, "WebKit's window cannot be sized to the phone");
  };
  try {
    await setViewportSize(size);
    await session("POST", "/url", { url });
  } catch (error) {
    await session("DELETE", "").catch(() => {});
    await stop();
    throw error;
  }
  return {
    engine: "webkit",
    evaluate: run,
    setViewportSize,
    screenshot: async ({ path }) => writeFileSync(path, Buffer.from(await session("GET", "/screenshot"), "base64")),
    down: (x, y) => actions([{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
      { type: "pointerDown", button: 0 }]),
    move: (x, y) => actions([{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport",
      duration: 20 }]),
    up: () => actions([{ type: "pointerUp", button: 0 }]),
    // The driver reports none of the page's errors: the page recorded them
    // (room_site.mjs).
    errors: () => run(recordedErrors, ERRORS_KEY),
    close: async () => {
      await session("DELETE", "").catch(() => {});
      await stop();
    },
  };
}

// ---------------------------------------------------------------- Gecko

async function openInGecko(url, size) {
  const { default: puppeteer } = await import(join(here, "../e2e/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js"));
  const executablePath = process.env.TALVEX_FIREFOX || "/usr/bin/firefox-esr";
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: "firefox", executablePath, headless: true, timeout: START_MS, protocolTimeout: STEP_MS,
      // Scrollbars over the page, as a phone's Firefox draws them, not
      // beside it taking 12 px of a phone's width.
      extraPrefsFirefox: { "ui.useOverlayScrollbars": 1 },
    });
  } catch (error) {
    throw new Error(`Gecko cannot start: ${executablePath}: ${error.message}`);
  }
  const page = await browser.newPage();
  page.setDefaultTimeout(STEP_MS);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
  await page.setViewport(size);
  await page.goto(url);
  const run = (fn, arg) => page.evaluate(pageCall(fn, arg));
  let finger = null;
  return {
    engine: "gecko",
    evaluate: run,
    setViewportSize: (wanted) => page.setViewport({ width: wanted.width, height: wanted.height }),
    screenshot: ({ path }) => page.screenshot({ path }),
    down: async (x, y) => { finger = await page.touchscreen.touchStart(x, y); },
    move: (x, y) => finger.move(x, y),
    up: async () => {
      await finger.end();
      finger = null;
    },
    errors: async () => errors,
    close: () => browser.close(),
  };
}

// ---------------------------------------------------------------- both

// Waits until `fn(arg)` holds in the page.
export async function waitFor(page, fn, arg, what = "the page") {
  const deadline = Date.now() + STEP_MS;
  while (!(await page.evaluate(fn, arg))) {
    assert.ok(Date.now() < deadline, `${page.engine}: waited in vain for ${what}`);
    await sleep(POLL_MS);
  }
}

// The middle of the element `selector` names, scrolled into view first.
export async function middleOf(page, selector) {
  const box = await page.evaluate((selector) => {
    const el = document.querySelector(selector);
    if (el === null) return null;
    el.scrollIntoView({ block: "center" });
    const r = el.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, selector);
  assert.notEqual(box, null, `${page.engine}: no ${selector} to tap`);
  return box;
}

// A finger on the element and off again.
export async function tap(page, selector) {
  const { x, y } = await middleOf(page, selector);
  await page.down(x, y);
  await page.up();
}
