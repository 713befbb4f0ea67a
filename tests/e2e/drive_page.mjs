// node drive_page.mjs JOIN_LINK
//
// Opens the join link in headless Chromium (Debian's /usr/bin/chromium, or
// TALVEX_CHROMIUM) with a fresh profile and waits until the page puts its
// outcome into the title. Prints the title; exits 0 for "received:<hex>",
// 1 for anything else.
import { chromium } from "playwright-core";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";

// Each step waits at most a minute, Chromium's start ten: it takes minutes on
// a machine loaded with tests side by side.
const TIMEOUT_MS = 60000;
const START_MS = 600000;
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
      timeout: START_MS,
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
