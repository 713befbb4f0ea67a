// node drive_page.mjs JOIN_LINK WAIT_MS
//
// Opens the join link in headless Chromium (Debian's /usr/bin/chromium, or
// TALVEX_CHROMIUM) with a fresh profile and waits until the page puts its
// outcome into the title. Prints the title; exits 0 for "received:<hex>",
// 1 for anything else.
import { chromium } from "playwright-core";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";

// Each step (Chromium's start, the load, the room's reply) waits at most
// WAIT_MS, which the test hands over: longer than the test's own wait for the
// whole exchange, so the test, not the page, gives up first and says which
// step did not come. On a loaded machine each step can take minutes.
const TIMEOUT_MS = Number(process.argv[3]);
if (!Number.isInteger(TIMEOUT_MS) || TIMEOUT_MS <= 0) throw new Error("usage: drive_page.mjs JOIN_LINK WAIT_MS");
const CHROMIUM_ARGS = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

async function titleOfPage(link) {
  const profile = await mkdtemp(join(tmpdir(), "talvex-e2e-profile-"));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: process.env.TALVEX_CHROMIUM || "/usr/bin/chromium",
      headless: true,
      args: CHROMIUM_ARGS,
      timeout: TIMEOUT_MS,
    });
    const page = context.pages()[0] ?? (await context.newPage());
    await page.goto(link, { timeout: TIMEOUT_MS });
    await page.waitForFunction(
      () => /^(received|failed):/.test(document.title), null, { timeout: TIMEOUT_MS });
    return await page.title();
  } finally {
    if (context) await context.close();
    await rm(profile, { recursive: true, force: true });
  }
}

async function main() {
  const link = process.argv[2];
  if (!link) {
    console.error("usage: node drive_page.mjs JOIN_LINK");
    return 1;
  }
  try {
    const title = await titleOfPage(link);
    console.log(title);
    return title.startsWith("received:") ? 0 : 1;
  } catch (error) {
    console.error("drive_page: " + error.message);
    return 1;
  }
}

process.exitCode = await main();
