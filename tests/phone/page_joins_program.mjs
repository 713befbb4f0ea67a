// node page_joins_program.mjs PROGRAM
//
// Starts the game program headless with a supervision pipe, takes the join
// link it publishes, opens it in headless Chromium (Debian's
// /usr/bin/chromium, or TALVEX_CHROMIUM) and waits until the phone page
// shows the room: a seat of its own and the room view with the host and
// itself. Exits 0 when it does, 1 otherwise.
import { execFileSync, spawn } from "node:child_process";
import { createReadStream, mkdtempSync, openSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

// Each step waits at most a minute, and start-up ten: Chromium's, and the
// program's to its first tick, which answers the page's join (a sanitized
// program bakes its sprites and fonts first, several seconds of CPU time that
// a loaded machine running tests side by side stretches to minutes).
const STEP_MS = 60000;
const START_MS = 600000;
const MAGIC = "TALVEX-SUPERVISION/1\n";
const here = fileURLToPath(new URL(".", import.meta.url));
const { chromium } = await import(join(here, "../e2e/node_modules/playwright-core/index.mjs"));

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
    const timer = setTimeout(() => reject(new Error(`no join link within ${STEP_MS / 1000} s`)), STEP_MS);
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

async function pageState(link) {
  const browser = await chromium.launch({
    executablePath: process.env.TALVEX_CHROMIUM || "/usr/bin/chromium",
    headless: true, args: ["--no-sandbox", "--disable-gpu"], timeout: START_MS,
  });
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(link, { timeout: STEP_MS });
    await page.waitForFunction(() => document.body.dataset.status === "lobby", null, { timeout: START_MS })
      .catch((error) => {
        throw new Error(`the page did not reach the lobby within ${START_MS / 1000} s: ${error.message.split("\n")[0]}`);
      });
    return {
      data: await page.evaluate(() => ({ ...document.body.dataset })),
      players: await page.textContent("#players"),
      errors,
    };
  } finally {
    await browser.close();
  }
}

async function main() {
  const program = process.argv[2];
  if (!program) {
    console.error("usage: node page_joins_program.mjs PROGRAM");
    return 1;
  }
  const dir = mkdtempSync(join(tmpdir(), "talvex-phone-"));
  const fifoPath = join(dir, "supervision");
  execFileSync("mkfifo", [fifoPath]);
  const fifo = openSync(fifoPath, "r+");
  const child = startProgram(program, fifo);
  try {
    const state = await pageState(await readLink(fifo));
    console.log(JSON.stringify(state));
    const ok = state.data.seat === "1" && state.players === "Players: Host, Red" && state.errors.length === 0;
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
