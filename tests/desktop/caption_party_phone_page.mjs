// node caption_party_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop caption party test: opens the join link
// in headless Chromium on a portrait phone's screen, waits for its seat in
// the room and for the game, then takes the STEPS ("1-0,2-0,over") in order:
// - "ROUND-POSITION": waits for round ROUND open to its card, taps the hand
//   card at POSITION in caption party's section and waits until the room has
//   taken it ("step played ROUND-POSITION card=N ok", or "mismatch" when the
//   submitted position is not POSITION); then waits for the vote, taps the
//   caption that is not its own (its own button disabled) and waits until
//   the room has taken the vote ("step voted ROUND entry=E own=O ok");
// - "card:ROUND-POSITION": the card alone: waits for round ROUND open to
//   its card, taps the hand card at POSITION and waits until the room has
//   taken it ("step carded ROUND-POSITION");
// - "rematch": waits (as long as a hosted match on its clocks may take)
//   until the end-of-game flow offers the rematch the host asked for, taps
//   it and waits for the new match ("step rematch round=R phase=P");
// - "over": waits for the match to end and prints the page's state as one
//   line "round {...}" (document.body.dataset, the result text, the flow's
//   words, any page errors);
// - "shoot:NAME": takes screenshots on a portrait and a landscape phone
//   (SCREENSHOT_PREFIX-NAME-portrait.png, -landscape.png).
// The end is page_player.mjs's.
import { pageState, runPlayer, shoot, step, waitForGame } from "./page_player.mjs";

const card = (n) => `section[data-game="8"] button[data-card="${n}"]`;
const entry = (n) => `section[data-game="8"] button[data-entry="${n}"]`;

// The host's way to the round (its own clicks, each waiting on its screen)
// may take minutes on a loaded machine.
async function waitForCardTurn(page, round, position) {
  await page.waitForFunction(
    ([round, selector]) => {
      const data = document.body.dataset;
      const button = document.querySelector(selector);
      return data.round === round && data.phase === "1" && data.choice === "-1" && button && !button.disabled;
    },
    [String(round), card(position)]);
}

async function play_card(page, round, position) {
  await waitForCardTurn(page, round, position);
  await page.click(card(position));
  await page.waitForFunction(
    (round) => document.body.dataset.round !== round || document.body.dataset.choice !== "-1",
    String(round));
  step(`carded ${round}-${position}`);
}

async function rematch(page) {
  const button = 'button[data-flow="rematch"]';
  await page.waitForSelector(button, { state: "visible" });
  await page.click(button);
  await page.waitForFunction(
    () => document.body.dataset.status === "playing" && document.body.dataset.flow === "closed",
    null);
  const data = await page.evaluate(() => ({ ...document.body.dataset }));
  step(`rematch round=${data.round} phase=${data.phase}`);
}

async function play_round(page, round, position) {
  await waitForCardTurn(page, round, position);
  const hand = (await page.evaluate(() => document.body.dataset.hand)).split(",");
  await page.click(card(position));
  await page.waitForFunction(
    (round) => document.body.dataset.round !== round || document.body.dataset.choice !== "-1",
    String(round));
  const chosen = await page.evaluate(() => document.body.dataset.choice);
  step(`played ${round}-${position} card=${hand[position]} ` + (chosen === String(position) ? "ok" : "mismatch"));

  await page.waitForFunction(
    (round) => {
      const data = document.body.dataset;
      return data.round === round && data.phase === "2" && data.vote === "-1" && data.ownEntry !== "-1";
    },
    String(round));
  const seen = await page.evaluate(() => ({ ...document.body.dataset }));
  const own = Number(seen.ownEntry);
  const other = own === 0 ? 1 : 0;
  const ownDisabled = await page.evaluate((s) => document.querySelector(s).disabled, entry(own));
  await page.click(entry(other));
  await page.waitForFunction(
    (round) => document.body.dataset.round !== round || document.body.dataset.phase !== "2" ||
      document.body.dataset.vote !== "-1",
    String(round));
  step(`voted ${round} entry=${other} own=${own} entries=${seen.entries} ` +
    (ownDisabled ? "ok" : "own-enabled"));
}

async function play(page, steps, { prefix, errors, problems }) {
  await waitForGame(page);
  for (const item of steps) {
    if (item === "over") {
      await page.waitForFunction(
        () => ["won", "draw"].includes(document.body.dataset.status));
      console.log("round " + JSON.stringify(await pageState(page, errors)));
    } else if (item.startsWith("shoot:")) {
      await shoot(page, prefix, item.slice(6), problems);
    } else if (item === "rematch") {
      await rematch(page);
    } else if (item.startsWith("card:")) {
      const [round, position] = item.slice(5).split("-").map(Number);
      await play_card(page, round, position);
    } else {
      const [round, position] = item.split("-").map(Number);
      await play_round(page, round, position);
    }
  }
  return page;
}

process.exitCode = await runPlayer("caption_party_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
