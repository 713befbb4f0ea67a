// node overhead_rally_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// A phone's player for the desktop overhead rally test: opens the join link
// in headless Chromium on a portrait phone's screen, waits for its seat in
// the room and for the race, and reads every view of the race the room
// sends it (from the page's own socket) to follow the cars' headings tick
// by tick. Then it takes the STEPS in order:
// - "racing": waits until the countdown is over ("step racing"), from then
//   listening for SIGUSR1 when a "host-left" step is to come;
// - "host-left": waits for SIGUSR1 (the host holds its Left button), then
//   follows car 0 for 60 race ticks: "step host-left steps=S ticks=T ok"
//   when its heading fell S steps (modulo 32) in T ticks, one every 6, and
//   never rose ("bad" otherwise);
// - "right": holds its own Right button and follows its own car (the page's
//   heading hook) for 60 race ticks: "step right steps=S ticks=T ok
//   delay=D" when the heading rose one step every 6 ticks, D the race ticks
//   from the view the press was made on to the first one steering right;
//   then lets go;
// - "late": waits for a view of race tick 600 or later ("step late");
// - "next-race": waits until the host has left the race for the lobby and
//   started the next one ("step next-race" once it counts down);
// - "place": once the race runs, the place the page shows for its seat
//   ("step place shown=Place 2 / 3 view=..." with the race's words 0..47
//   from the newest view), read while the cars still keep their grid's
//   order along the top straight;
// - "shoot:NAME": takes screenshots on a portrait and a landscape phone.
// The end is page_player.mjs's.
import { nextView, runPlayer, sharedStep, signal, step, waitForGame, watchViews } from "./page_player.mjs";

const RALLY = 10;
const RACE_WORDS = 48;  // the race and its cars; the view goes on with their places
const FOLLOW_TICKS = 60;
// Far enough into a race that the turns a press then asks for lie beyond
// where the next race's first presses ask.
const LATE_TICK = 600;

// The race's views as the room sends them to this seat: the newest whole
// view and, per race tick, each car's heading.
function watchRace(page) {
  const headings = new Map();
  const seen = watchViews(page, RALLY, (words) => {
    if (words.length < RACE_WORDS) return false;
    const cars = [];
    for (let car = 0; car < 8; car++) cars.push(words[16 + 4 * car] & 31);
    headings.set(words[3], cars);
    return true;
  });
  seen.headings = headings;
  return seen;
}

// Follows one car's heading for FOLLOW_TICKS race ticks once it steers: the
// steps it turned (+1 right, -1 left, modulo 32, one at a time) and the
// ticks it took (as a line for the report), and the race tick it began
// steering on. A jump of more than one step between two views counts as a
// wrong turn.
async function follow(seen, car, direction) {
  // From the first view whose input in effect for the car steers that way
  // (the room takes an input for a turn 12 ticks or more ahead).
  const steering = direction < 0 ? [1, 5] : [2, 6];
  do {
    await nextView(seen);
  } while (!steering.includes(seen.words[17 + 4 * car]));
  const first = seen.words[3];
  let last = first, heading = seen.headings.get(first)[car], steps = 0, wrong = 0;
  while (last - first < FOLLOW_TICKS) {
    await nextView(seen);
    const tick = seen.words[3];
    if (tick <= last) continue;
    const now = seen.headings.get(tick)[car];
    const turned = (((now - heading) * direction) % 32 + 32) % 32;
    if (turned > 1 + Math.floor((tick - last) / 6)) wrong += 1;
    steps += turned;
    heading = now;
    last = tick;
  }
  const ticks = last - first;
  // Held the whole time, the car turns every 6th tick: ticks / 6, give or
  // take the step under way when the watch began.
  const expected = ticks / 6;
  const ok = wrong === 0 && steps >= Math.floor(expected) - 1 && steps <= Math.ceil(expected) + 1;
  return { line: `steps=${steps} ticks=${ticks} ` + (ok ? "ok" : `bad wrong=${wrong}`), first };
}

async function play(page, steps, shared) {
  const seen = watchRace(page);
  const seat = Number(await waitForGame(page));
  let told = null;
  for (const item of steps) {
    if (await sharedStep(page, item, shared)) continue;
    if (item === "racing") {
      await page.waitForFunction(() => document.body.dataset.phase === "racing");
      // Listening before the host can hold Left, when a step waits for it
      // (a listener left waiting would hold the player open at its end).
      if (steps.includes("host-left") && told === null) told = signal("SIGUSR1");
      step("racing");
    } else if (item === "host-left") {
      if (!(await (told ?? signal("SIGUSR1")))) throw new Error("the host never held Left");
      step("host-left " + (await follow(seen, 0, -1)).line);
    } else if (item === "late") {
      while (seen.words === null || seen.words[3] < LATE_TICK) await nextView(seen);
      step("late");
    } else if (item === "next-race") {
      await page.waitForFunction(() => document.body.dataset.status === "lobby");
      await page.waitForFunction(() => document.body.dataset.status === "playing" &&
        document.body.dataset.phase === "countdown");
      step("next-race");
    } else if (item === "place") {
      await page.waitForFunction(() => document.body.dataset.phase === "racing");
      while (seen.words === null || seen.words[1] !== 1 || seen.words[10] !== 0) await nextView(seen);
      const shown = (await page.textContent('section[data-game="10"] .ra-place')).trim();
      step(`place shown=${shown} view=${seen.words.slice(0, RACE_WORDS).join(",")}`);
    } else if (item === "right") {
      const right = await page.locator('section[data-game="10"] button[data-control="2"]').boundingBox();
      await page.mouse.move(right.x + right.width / 2, right.y + right.height / 2);
      const pressed = seen.words[3];
      await page.mouse.down();
      await page.waitForFunction(
        () => document.querySelector('section[data-game="10"] button[data-control="2"]').dataset.held !== undefined);
      const followed = await follow(seen, seat, 1);
      step(`right ${followed.line} delay=${followed.first - pressed} heading=` +
        (await page.evaluate(() => document.body.dataset.heading)));
      await page.mouse.up();
    } else {
      throw new Error("unknown step " + item);
    }
  }
  return page;
}

process.exitCode = await runPlayer("overhead_rally_phone_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
