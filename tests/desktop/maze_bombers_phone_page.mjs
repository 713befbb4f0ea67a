// node maze_bombers_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop maze bombers test: opens the join link
// in headless Chromium on a portrait phone's screen, waits for its seat in
// the room and for the game, then takes the STEPS ("walk:4,bomb,walk:2")
// in order:
// - "walk:DIR": holds the d-pad's arrow DIR (1 up, 2 right, 3 down, 4 left)
//   until its player has left its cell, lets go and waits until it stands
//   still ("step walked DIR from X,Y to X,Y ok", or "stuck" when it never
//   moved), then says how many cells it walked after the release and
//   whether the cell beyond the one it stood in at the release was open
//   (" past N open" or " past N shut"); the steps follow each other without
//   a pause, so that a player walks away from its bomb within the fuse;
// - "bomb": taps the bomb button and waits until its own bomb shows in the
//   arena ("step bombed at X,Y ok");
// - "blast": waits until its own bomb has gone off ("step blast over");
// - "host": prints the cell of the host's player (seat 0) as the page draws
//   it ("step host at X,Y", "-" when it is out);
// - "away": at the results, takes screenshots ("away") and closes the page;
//   once told with SIGUSR1 (the host has seen the phone gone) it opens the
//   link again in a new tab of the same browser, which must take the same
//   seat back at the results ("step back seat=N flow=PHASE");
// - "return": in the match, closes the page ("step away") and, once told
//   with SIGUSR1, opens the link again in a new tab, which must take the
//   same seat back in the running match ("step back seat=N playing");
// - "accept": waits until the flow offers the rematch the host asked for,
//   accepts it and waits for the new match ("step rematch playing");
// - "over": the match's end, "settled" the settled result's words,
//   "shoot:NAME" screenshots (page_player.mjs).
// The end is page_player.mjs's.
import { runPlayer, sharedStep, shoot, signal, step, waitForGame } from "./page_player.mjs";

const section = 'section[data-game="3"]';
const arrow = (dir) => `${section} button[data-dir="${dir}"]`;

// The cell once it has not changed while the ring moved on two turns.
async function settledCell(page) {
  return page.evaluate(() => new Promise((resolve) => {
    let cell = document.body.dataset.cell, turn = Number(document.body.dataset.turn);
    const poll = () => {
      const data = document.body.dataset;
      if (data.cell !== cell) {
        cell = data.cell;
        turn = Number(data.turn);
      } else if (Number(data.turn) >= turn + 2 || data.alive !== "1") {
        resolve(cell);
        return;
      }
      setTimeout(poll, 50);
    };
    poll();
  }));
}

async function walk(page, dir) {
  await page.waitForFunction((s) => !document.querySelector(s).disabled, arrow(dir));
  // The previous step left the player standing.
  const from = await page.evaluate(() => document.body.dataset.cell);
  const box = await page.locator(arrow(dir)).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  let moved = true;
  try {
    await page.waitForFunction((from) => document.body.dataset.cell !== from, from);
  } catch {
    moved = false;
  }
  const { released, beyond } = await cellBeyond(page, dir);
  await page.mouse.up();
  const to = await settledCell(page);
  const [rx, ry] = released.split(",").map(Number);
  const [tx, ty] = to.split(",").map(Number);
  const past = Math.abs(tx - rx) + Math.abs(ty - ry);
  step(`walked ${dir} from ${from} to ${to} ` + (moved && to !== from ? "ok" : "stuck") + ` past ${past} ${beyond}`);
}

// The player's cell as the page shows it now, and whether the cell one
// step DIR from it is open floor with no player or bomb on it ("open",
// else "shut").
async function cellBeyond(page, dir) {
  return page.evaluate(([s, dir]) => {
    const released = document.body.dataset.cell;
    const [x, y] = released.split(",").map(Number);
    const nx = x + (dir === 2 ? 1 : dir === 4 ? -1 : 0);
    const ny = y + (dir === 3 ? 1 : dir === 1 ? -1 : 0);
    const c = document.querySelector(`${s} .mz-cell[data-x="${nx}"][data-y="${ny}"]`);
    return { released, beyond: c && c.dataset.kind === "floor" && c.children.length === 0 ? "open" : "shut" };
  }, [section, dir]);
}

async function bomb(page, seat) {
  const cell = await page.evaluate(() => document.body.dataset.cell);
  await page.click(`${section} button[data-bomb]`);
  const own = `${section} .mz-bomb-mark[data-seat-colour="${seat}"]`;
  await page.waitForSelector(own);
  const at = await page.evaluate((s) => {
    const mark = document.querySelector(s).parentElement;
    return `${mark.dataset.x},${mark.dataset.y}`;
  }, own);
  step(`bombed at ${at} ` + (at === cell ? "ok" : "elsewhere " + cell));
}

async function blast(page, seat) {
  await page.waitForFunction((s) => document.querySelector(s) === null,
    `${section} .mz-bomb-mark[data-seat-colour="${seat}"]`);
  step("blast over");
}

async function host(page) {
  const at = await page.evaluate((s) => {
    const mark = document.querySelector(`${s} .mz-player[data-seat-colour="0"]`);
    return mark ? `${mark.parentElement.dataset.x},${mark.parentElement.dataset.y}` : "-";
  }, section);
  step(`host at ${at}`);
}

// Closes the page (screenshots NAME first) and, once told, opens its link in
// a new tab of the same browser context (so the same storage), which must
// take the seat back and come to `ready` (a test of the page's dataset);
// returns the new tab.
async function reopen(page, seat, name, ready, { prefix, problems, watch }) {
  const link = page.url();
  const context = page.context();
  await shoot(page, prefix, name, problems);
  const told = signal("SIGUSR1");  // listening before the host can see the page gone
  await page.close();
  step("away");
  if (!(await told)) throw new Error("never told to come back");
  const back = await context.newPage();
  watch(back);
  await back.goto(link);
  await back.waitForFunction(ready, seat);
  return back;
}

// At the results: the seat back with the end-of-game flow.
async function away(page, seat, context) {
  const back = await reopen(page, seat, "away",
    (seat) => document.body.dataset.seat === seat && document.body.dataset.flow !== "closed", context);
  step("back seat=" + seat + " flow=" + (await back.evaluate(() => document.body.dataset.flow)));
  return back;
}

// In the match: the seat back in the game, still playing.
async function comeBack(page, seat, context) {
  const back = await reopen(page, seat, "leaving",
    (seat) => document.body.dataset.seat === seat && document.body.dataset.status === "playing", context);
  step("back seat=" + seat + " playing");
  return back;
}

async function accept(page) {
  const button = 'button[data-flow="rematch"]';
  await page.waitForSelector(button, { state: "visible" });
  await page.click(button);
  await page.waitForFunction(
    () => document.body.dataset.status === "playing" && document.body.dataset.flow === "closed");
  step("rematch playing");
}

async function play(page, steps, context) {
  const seat = await waitForGame(page);
  for (const item of steps) {
    if (await sharedStep(page, item, context)) continue;
    if (item === "away") page = await away(page, seat, context);
    else if (item === "return") page = await comeBack(page, seat, context);
    else if (item === "accept") await accept(page);
    else if (item.startsWith("walk:")) await walk(page, Number(item.slice(5)));
    else if (item === "bomb") await bomb(page, seat);
    else if (item === "blast") await blast(page, seat);
    else if (item === "host") await host(page);
    else throw new Error("unknown step " + item);
  }
  return page;
}

process.exitCode = await runPlayer("maze_bombers_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
