// node full_room_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop tests of a full room: opens the join
// link in headless Chromium (a browser, and so a profile, of its own) on a
// portrait phone's screen and takes the STEPS in order:
// - "lobby": waits for its seat in the room's lobby ("step lobby seat=N
//   who=You are COLOUR");
// - "reload": loads the page again and waits for its seat in the lobby
//   ("step reloaded seat=N who=...");
// - "full": waits until the page says the room is full ("step full
//   title=... detail=... try=BUTTON");
// - "pick:ROUND-SLOT": word match: waits for round ROUND open to its pick,
//   taps the slot and waits until the room has taken the pick ("step picked
//   ROUND-SLOT");
// - "over", "gone" and "shoot:NAME": page_player.mjs's.
// The end is page_player.mjs's.
import { runPlayer, sharedStep, step } from "./page_player.mjs";

async function seated(page) {
  // The seat is the host program's answer to the join, which a loaded
  // machine may hold up as long as a start.
  await page.waitForFunction(
    () => document.body?.dataset.status === "lobby" && document.body?.dataset.connection === "open");
  return page.evaluate(() => `seat=${document.body.dataset.seat} who=${document.getElementById("seat").textContent}`);
}

async function full(page) {
  await page.waitForFunction(() => document.body?.dataset.connection === "full");
  const words = await page.evaluate(() => {
    const text = (id) => document.getElementById(id).textContent;
    const button = document.getElementById("try-again");
    return `title=${text("notice-title")} detail=${text("notice-detail")} ` +
      `assurance=${text("notice-assurance")} hint=${text("notice-hint")} try=${button.hidden ? "" : button.textContent}`;
  });
  step("full " + words);
}

async function pick(page, round, slot) {
  const selector = `section[data-game="6"] button[data-slot="${slot}"]`;
  await page.waitForFunction(
    ([round, selector]) => {
      const data = document.body.dataset;
      return data.round === round && data.phase === "1" && data.pick === "-1" &&
        !document.querySelector(selector).disabled;
    },
    [String(round), selector]);
  await page.click(selector);
  await page.waitForFunction(
    (round) => document.body.dataset.round !== round || document.body.dataset.pick !== "-1",
    String(round));
  step(`picked ${round}-${slot}`);
}

async function play(page, steps, context) {
  for (const item of steps) {
    if (await sharedStep(page, item, context)) continue;
    if (item === "lobby") {
      step("lobby " + (await seated(page)));
    } else if (item === "reload") {
      await page.reload();
      step("reloaded " + (await seated(page)));
    } else if (item === "full") {
      await full(page);
    } else if (item.startsWith("pick:")) {
      const [round, slot] = item.slice(5).split("-").map(Number);
      await pick(page, round, slot);
    } else {
      throw new Error("unknown step " + item);
    }
  }
  return page;
}

process.exitCode = await runPlayer("full_room_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
