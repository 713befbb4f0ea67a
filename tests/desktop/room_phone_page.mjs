// node room_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop test of the host's trips away from the
// room: opens the join link in headless Chromium on a portrait phone's
// screen and, never reloading it, takes the STEPS ("lobby,away,here") in
// order:
// - "lobby": waits for its seat in the room's lobby ("step lobby seat=N
//   who=You are COLOUR");
// - "away": waits until the page says the host stepped away ("step away
//   seat=N who=... hint=...");
// - "here": waits until the host is back on the room's screens ("step here
//   seat=N who=... hint=...");
// - "gameon": waits until the page, not seated, says a game is on ("step
//   gameon seat=N who=... message=...");
// - "focus:TITLE": waits until the room's line reads "On screen: TITLE",
//   the catalog's focus on the host's screen ("step focus TITLE seat=N");
// - "shoot:NAME": screenshots (page_player.mjs).
// Every line ends with "page=same" while the page is the one first opened,
// "page=reloaded" should it ever have loaded again. The end is
// page_player.mjs's.
import { runPlayer, sharedStep, step } from "./page_player.mjs";

// What the page says of its seat, and whether it is still the page first
// opened (a mark set on its window at the start, which a load clears).
async function who(page) {
  const state = await page.evaluate(() => ({
    seat: document.body?.dataset.seat,
    who: document.getElementById("seat").textContent,
    hint: document.getElementById("room-hint").textContent,
    same: window.roomTripMark === true,
  }));
  return { ...state, tail: `seat=${state.seat} who=${state.who}`, end: state.same ? "page=same" : "page=reloaded" };
}

async function waitForHost(page, where) {
  await page.waitForFunction(
    (where) => document.body?.dataset.status === "lobby" && document.body?.dataset.host === where, where);
  const s = await who(page);
  step(`${where} ${s.tail} hint=${s.hint} ${s.end}`);
}

async function play(page, steps, context) {
  await page.evaluate(() => { window.roomTripMark = true; });
  for (const item of steps) {
    if (await sharedStep(page, item, context)) continue;
    if (item === "lobby") {
      // The seat is the host program's answer to the join, which a loaded
      // machine may hold up as long as a start.
      await page.waitForFunction(() => document.body?.dataset.status === "lobby");
      const s = await who(page);
      step(`lobby ${s.tail} ${s.end}`);
    } else if (item === "away" || item === "here") {
      await waitForHost(page, item);
    } else if (item === "gameon") {
      await page.waitForFunction(() => document.body?.dataset.waiting === "game");
      const s = await who(page);
      step(`gameon ${s.tail} message=${await page.textContent("#message")} ${s.end}`);
    } else if (item.startsWith("focus:")) {
      const title = item.slice(6);
      await page.waitForFunction(
        (line) => document.getElementById("game").textContent === line, "On screen: " + title);
      const s = await who(page);
      step(`focus ${title} ${s.tail} ${s.end}`);
    } else {
      throw new Error("unknown step " + item);
    }
  }
  return page;
}

process.exitCode = await runPlayer("room_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
