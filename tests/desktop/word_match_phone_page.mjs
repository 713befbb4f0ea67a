// node word_match_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop word match test: opens the join link in
// headless Chromium on a portrait phone's screen, waits for its seat in the
// room and for the game, then takes the STEPS ("1-0,2-1,over") in order:
// - "ROUND-SLOT": waits for round ROUND open to its pick, prints what the
//   page shows then ("step saw round=... prompt=... choices=..."), taps the
//   slot's button in word match's section and waits until the room has
//   taken the pick ("step picked ROUND-SLOT pick=ID ok", or "mismatch" when
//   the pick is not the choice id that slot showed);
// - "over", "gone" and "shoot:NAME": page_player.mjs's (the match's end as
//   one line "round {...}", the page closed for good, screenshots on a
//   portrait and a landscape phone, the layout checked at both).
// The end is page_player.mjs's.
import { runPlayer, sharedStep, step, waitForGame } from "./page_player.mjs";

const slot = (n) => `section[data-game="6"] button[data-slot="${n}"]`;

// The host's way to the round before it (the reveal of the last, its own
// click, each waiting on the host's screen) may take minutes on a loaded
// machine.
async function pick(page, round, n) {
  await page.waitForFunction(
    ([round, selector]) => {
      const data = document.body.dataset;
      return data.round === round && data.phase === "1" && data.pick === "-1" &&
        !document.querySelector(selector).disabled;
    },
    [String(round), slot(n)]);
  const seen = await page.evaluate(() => ({ ...document.body.dataset }));
  step(`saw round=${seen.round} prompt=${seen.prompt} choices=${seen.choices}`);
  await page.click(slot(n));
  // The room answers with the pick, or with the reveal when the host had
  // picked already: either way the own pick is no longer -1.
  await page.waitForFunction(
    (round) => document.body.dataset.round !== round || document.body.dataset.pick !== "-1",
    String(round));
  const taken = await page.evaluate(() => document.body.dataset.pick);
  const shown = seen.choices.split(",")[n];
  step(`picked ${round}-${n} pick=${taken} ` + (taken === shown ? "ok" : "mismatch"));
}

async function play(page, steps, { prefix, errors, problems }) {
  await waitForGame(page);
  for (const item of steps) {
    if (await sharedStep(page, item, { prefix, errors, problems })) continue;
    const [round, n] = item.split("-").map(Number);
    await pick(page, round, n);
  }
  return page;
}

process.exitCode = await runPlayer("word_match_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
