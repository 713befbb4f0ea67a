// node reload_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop test of pages that reload mid-game: opens
// the join link in headless Chromium on a portrait phone's screen and plays
// a caption party, then a sketch guess, as one of two phones at seats 1 and 2
// (the host, seat 0, is driven by the test). The page reloads in the same
// tab, so it keeps its stored credential and comes back to its seat.
// Caption party: each round its first open card, then its vote for the first
// caption open to it, each once every connected player on a lower seat has
// put theirs in. Seat 1 in round 1, once the vote is open, says so ("step
// vote-open 1"), reloads once told (SIGUSR1) and says what it finds back
// ("step back-voting 1 phase=P own=E entries=... seat=N"), then votes. At the
// party's end "party {...}" (the page's state).
// Sketch guess: the guessers tap the first word once the artist has drawn
// and every connected guesser on a lower seat has guessed; the artist draws
// a stroke. The first page to draw says so ("step drew-ready ROUND"),
// reloads once told (SIGUSR1) and says what it finds back ("step
// back-drawing ROUND phase=P seat=N strokes=... ok|mismatch"); every page
// artist then says "step artist-ready ROUND". Then STEPS (page_player.mjs's
// "over", "shoot:NAME"). The end is page_player.mjs's.
import { pageState, runPlayer, sharedStep, shoot, signal, step, waitForGame } from "./page_player.mjs";
import { choice, data, drawStroke, guessTurn } from "./sketch_guess_pages.mjs";

const caption = 'section[data-game="8"]';

// Says `ready`, reloads the tab once told and waits until it is playing in
// its seat again; then says `back(state)` and waits for play to be back (the
// host, which paused the game for the reload, goes on once it hears `back`).
// The screenshots are taken before `ready`, while the game is not paused;
// the caller takes those after once it has acted (a round's clock runs
// meanwhile), with the game going on as before the reload.
async function reloadWhenTold(page, shared, name, ready, back) {
  const seat = (await data(page)).seat;
  await shoot(page, shared.prefix, name + "-before", shared.problems);
  const told = signal("SIGUSR1");
  step(ready);
  if (!(await told)) throw new Error("never told to reload");
  await page.reload();
  await page.waitForFunction(
    (seat) => document.body?.dataset.status === "playing" && document.body?.dataset.seat === seat, seat);
  step(back(await data(page)));
  await page.waitForFunction(() => document.body.dataset.paused === "no");
}

// Waits until the seat may act in round ROUND's PHASE ("1" its card, "2" its
// vote) with every connected player on a lower seat done.
async function captionTurn(page, round, phase) {
  await page.waitForFunction(([round, phase]) => {
    const d = document.body.dataset;
    if (d.round !== round || d.phase !== phase || (phase === "1" ? d.choice : d.vote) !== "-1") return false;
    const done = Number(phase === "1" ? d.submitted : d.voted);
    for (let seat = 0; seat < Number(d.seat); seat++) {
      const bit = 1 << seat;
      if ((Number(d.players) & bit) !== 0 && (Number(d.away) & bit) === 0 && (done & bit) === 0) return false;
    }
    return true;
  }, [String(round), phase]);
}

async function captionAct(page, round, kind) {
  const field = kind === "entry" ? "vote" : "choice";
  await page.locator(`${caption} button[data-${kind}]:not([disabled]):not([hidden])`).first().click();
  await page.waitForFunction(
    ([round, field]) => document.body.dataset.round !== round || document.body.dataset[field] !== "-1",
    [String(round), field]);
  const d = await data(page);
  step(`${kind === "entry" ? "voted" : "carded"} ${round} ${field}=${d[field]}`);
}

async function captionParty(page, shared) {
  for (let round = 1; round <= 3; round++) {
    await captionTurn(page, round, "1");
    await captionAct(page, round, "card");
    if (round === 1 && (await data(page)).seat === "1") {
      await page.waitForFunction(() => document.body.dataset.round === "1" && document.body.dataset.phase === "2");
      await reloadWhenTold(page, shared, "vote", "vote-open 1",
        (d) => `back-voting 1 phase=${d.phase} own=${d.ownEntry} entries=${d.entries} seat=${d.seat}`);
    }
    await captionTurn(page, round, "2");
    await captionAct(page, round, "entry");
    if (round === 1 && (await data(page)).seat === "1") await shoot(page, shared.prefix, "vote-after", shared.problems);
  }
  await page.waitForFunction(() => document.body.dataset.phase === "4" && document.body.dataset.flow !== "closed");
  console.log("party " + JSON.stringify(await pageState(page, [])));
}

// A guesser's turn: once the artist has drawn and the connected guessers on
// lower seats are in, the first word.
async function guess(page, round) {
  if ((await guessTurn(page, round)) === null) return;
  await page.click(choice(0));
  await page.waitForFunction(
    (round) => document.body.dataset.round !== round || document.body.dataset.guess !== "-1", String(round));
  step(`guessed ${round}`);
}

async function sketchGuess(page, shared) {
  // Whether a page has drawn a round yet: the first page artist reloads.
  let pageDrew = false;
  for (let next = 1; ; ) {
    await page.waitForFunction(
      (round) => (Number(document.body.dataset.round) >= round && document.body.dataset.phase === "1") ||
        document.body.dataset.phase === "3",
      next);
    const seen = await data(page);
    if (seen.phase === "3") return;
    const round = Number(seen.round);
    next = round + 1;
    if (seen.artist !== seen.seat) {
      if (seen.artist !== "0") pageDrew = true;
      await guess(page, round);
    } else {
      await drawStroke(page, round);
      if (!pageDrew) {
        pageDrew = true;
        const drawn = (await data(page)).strokes;
        await reloadWhenTold(page, shared, "drawing", `drew-ready ${round}`,
          (d) => `back-drawing ${round} phase=${d.phase} seat=${d.seat} strokes=${d.strokes} ` +
            (d.strokes === drawn ? "ok" : "mismatch"));
      }
      step(`artist-ready ${round}`);
      await shoot(page, shared.prefix, `drawing-${round}-after`, shared.problems);
    }
    await page.waitForFunction(
      (round) => document.body.dataset.round !== round || document.body.dataset.phase !== "1", String(round));
  }
}

async function play(page, steps, shared) {
  await waitForGame(page);
  await captionParty(page, shared);
  // The host goes back to the lobby and starts sketch guess.
  await page.waitForFunction(() => document.body.dataset.status === "playing" && document.body.dataset.game === "7");
  step("sketch");
  await sketchGuess(page, shared);
  for (const item of steps) await sharedStep(page, item, shared);
  return page;
}

process.exitCode = await runPlayer("reload_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
