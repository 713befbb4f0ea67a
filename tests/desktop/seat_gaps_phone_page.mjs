// node seat_gaps_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop test of a room whose players sit with
// gaps between their seats: opens the join link in headless Chromium (a
// browser, and so a profile, of its own) on a portrait phone's screen and
// takes the STEPS in order:
// - "lobby": waits for its seat in the room's lobby ("step lobby seat=N
//   who=You are COLOUR");
// - "wait": waits until told with SIGUSR1 ("step told");
// - "away": closes its tab ("step away") and, once told with SIGUSR1,
//   opens the link again in a new tab of the same browser (the same
//   storage, so the same resume credential) and waits for its seat in the
//   lobby ("step back seat=N who=...");
// - "game:ID": waits until the host's game ID is under way on the page
//   ("step game ID seat=N player=P");
// - "players:N": maze bombers: once N players stand in the arena, the
//   seat each is coloured by and its cell, by seat ("step players
//   0@1,1 3@7,1 6@1,5");
// - "bomb": maze bombers: taps the bomb button once and stands still on
//   its bomb ("step bombed");
// - "drive:X.Y/X.Y/...": overhead rally: steers its car round the track
//   through the waypoints (design units), always the short way towards the
//   next one, by holding the Left or Right button or neither (Brake
//   before a sharp turn), until the
//   race is over ("step lap L at tick T" as each lap ends, then "step
//   drove laps=L");
// - "close": closes the page for good without screenshots ("step gone"),
//   where a result's card is up;
// - "FROM-TO": chess: waits for its turn, taps FROM and TO and waits until
//   the room has made the move ("step moved FROM-TO");
// - "over", "gone" and "shoot:NAME": page_player.mjs's.
// The end is page_player.mjs's.
import { nextView, runPlayer, sharedStep, step, WAIT_MS, watchViews } from "./page_player.mjs";

const RALLY = 10;
const RACING = 1;
const REACHED = 65;  // how near a waypoint counts as reached

async function seated(page) {
  // The seat is the host program's answer to the join, which a loaded
  // machine may hold up as long as a start.
  await page.waitForFunction(
    () => document.body?.dataset.status === "lobby" && document.body?.dataset.connection === "open");
  return page.evaluate(() => `seat=${document.body.dataset.seat} who=${document.getElementById("seat").textContent}`);
}

// Every SIGUSR1 the test sends, counted from the start, so that a word sent
// before the player reached the step that waits for it is not lost (nor
// ends the player, as SIGUSR1 unheard would).
function listenForWords() {
  const words = { sent: 0, taken: 0, waiters: [] };
  process.on("SIGUSR1", () => {
    words.sent += 1;
    for (const wake of words.waiters.splice(0)) wake();
  });
  return words;
}

// Waits for the next word the test sent: false when none came within the
// player's wait.
async function told(words) {
  const deadline = Date.now() + WAIT_MS;
  while (words.sent === words.taken) {
    const left = deadline - Date.now();
    if (left <= 0) return false;
    await new Promise((resolve) => {
      const timer = setTimeout(resolve, left);
      words.waiters.push(() => {
        clearTimeout(timer);
        resolve();
      });
    });
  }
  words.taken += 1;
  return true;
}

async function away(page, words, { watch }) {
  const link = page.url();
  const context = page.context();
  await page.close();
  step("away");
  if (!(await told(words))) throw new Error("never told to come back");
  const back = await context.newPage();
  watch(back);
  await back.goto(link);
  step("back " + (await seated(back)));
  return back;
}

async function game(page, id) {
  await page.waitForFunction(
    (id) => document.body?.dataset.status === "playing" && document.body?.dataset.game === id, String(id));
  const who = await page.evaluate(() => `seat=${document.body.dataset.seat} player=${document.body.dataset.player}`);
  step(`game ${id} ${who}`);
}

async function bomb(page) {
  const button = 'section[data-game="3"] button[data-bomb]';
  await page.waitForFunction((s) => !document.querySelector(s).disabled, button);
  await page.click(button);
  await page.waitForSelector('section[data-game="3"] .mz-bomb-mark');
  step("bombed");
}

async function players(page, count) {
  const section = 'section[data-game="3"]';
  await page.waitForFunction(
    ([s, count]) => document.querySelectorAll(`${s} .mz-player`).length === count, [section, count]);
  const marks = await page.evaluate((s) => [...document.querySelectorAll(`${s} .mz-player`)].map((mark) =>
    `${mark.dataset.seatColour}@${mark.parentElement.dataset.x},${mark.parentElement.dataset.y}`), section);
  step("players " + marks.sort().join(" "));
}

// What the driver holds for a car of heading `heading` (0..31, 0 along +x,
// 8 along +y) and speed `speed` to head for (dx, dy): "left" or "right" to
// turn the short way, "" when it points there already; a turn of more than
// two steps at more than SHARP_SPEED is braked for first, so that the car
// turns tightly enough to reach the waypoint rather than circle it.
const SHARP_SPEED = 5;
function control(heading, speed, dx, dy) {
  const best = ((Math.round(Math.atan2(dy, dx) * 16 / Math.PI) % 32) + 32) % 32;
  const turn = ((best - heading) % 32 + 32) % 32;
  if (turn === 0) return "";
  if (turn >= 3 && turn <= 29 && speed > SHARP_SPEED) return "brake";
  return turn <= 16 ? "right" : "left";
}

// Holds the page's Left, Brake or Right button with the mouse, sliding
// between them while held, or lets go.
async function hold(page, pointer, want) {
  if (want === pointer.held) return;
  if (want === "") {
    await page.mouse.up();
  } else {
    const box = pointer.boxes[want];
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    if (pointer.held === "") await page.mouse.down();
  }
  pointer.held = want;
}

async function drive(page, seen, waypoints) {
  await page.waitForFunction(() => document.body.dataset.phase === "racing");
  const car = Number(await page.evaluate(() => document.body.dataset.player));
  const boxes = {};
  for (const [name, id] of [["left", 1], ["right", 2], ["brake", 4]]) {
    boxes[name] = await page.locator(`section[data-game="10"] button[data-control="${id}"]`).boundingBox();
  }
  const pointer = { held: "", boxes };
  let next = 0;
  let laps = 0;
  for (;;) {
    await nextView(seen);
    const words = seen.words;
    const x = words[14 + 4 * car], y = words[15 + 4 * car], word = words[16 + 4 * car];
    if (((word >> 10) & 3) !== laps) {
      laps = (word >> 10) & 3;
      step(`lap ${laps} at tick ${words[3]}`);
    }
    if (words[1] !== RACING) break;  // finished
    let [wx, wy] = waypoints[next];
    if (Math.hypot(wx - x, wy - y) < REACHED) {
      next = (next + 1) % waypoints.length;
      [wx, wy] = waypoints[next];
    }
    await hold(page, pointer, control(word & 31, (word >> 5) & 31, wx - x, wy - y));
  }
  await hold(page, pointer, "");
  step(`drove laps=${laps}`);
}

// Chess: its move on its turn (the turn hook speaks of its player number).
async function move(page, from, to) {
  const square = (n) => `section[data-game="9"] button[data-square="${n}"]`;
  await page.waitForFunction(
    (selector) => document.body.dataset.turn === document.body.dataset.player &&
      !document.querySelector(selector).disabled,
    square(from));
  await page.click(square(from));
  await page.click(square(to));
  await page.waitForFunction(
    ([from, to]) => document.body.dataset.board[from] === "." && document.body.dataset.board[to] !== ".",
    [from, to]);
  step(`moved ${from}-${to}`);
}

async function play(page, steps, context) {
  const seen = watchViews(page, RALLY);
  const words = listenForWords();
  for (const item of steps) {
    if (await sharedStep(page, item, context)) continue;
    if (item === "lobby") {
      step("lobby " + (await seated(page)));
    } else if (item === "wait") {
      if (!(await told(words))) throw new Error("never told to go on");
      step("told");
    } else if (item === "close") {
      await page.close();
      step("gone");
    } else if (item === "away") {
      page = await away(page, words, context);
    } else if (item.startsWith("game:")) {
      await game(page, Number(item.slice(5)));
    } else if (item.startsWith("players:")) {
      await players(page, Number(item.slice(8)));
    } else if (item === "bomb") {
      await bomb(page);
    } else if (item.startsWith("drive:")) {
      const waypoints = item.slice(6).split("/").map((point) => point.split(".").map(Number));
      await drive(page, seen, waypoints);
    } else if (/^\d+-\d+$/.test(item)) {
      const [from, to] = item.split("-").map(Number);
      await move(page, from, to);
    } else {
      throw new Error("unknown step " + item);
    }
  }
  return page;
}

process.exitCode = await runPlayer("seat_gaps_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
