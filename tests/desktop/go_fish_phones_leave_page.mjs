// node go_fish_phones_leave_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// Three phones at a go fish table with the host, closed for good mid-game
// as phones are at a real table: opens the join link in three headless
// Chromium browsers (seats 1 to 3; the second and third once the test tells
// with SIGUSR1 that the host shows the first), waits for the game, and plays
// each phone's turn as a person would (the first rank it holds, asked of the
// host). Then:
// - after three of the phones' asks it closes seat 2's page ("step gone
//   seat=2") and waits for the other pages to mark seat 2 offline ("step
//   seen offline") and for the test to tell (SIGUSR1) that the host's screen
//   shows it; the others play on and the turn must never stop at seat 2
//   ("step passed over asks=N" after three more asks);
// - it opens seat 2's link again in a new tab of the same browser (the same
//   storage), which takes its seat back ("step back seat=2"), waits for the
//   test to tell that the host shows it back, and plays its next turn
//   ("step back asked");
// - it closes seats 2 and 3 for good ("step gone seats=2,3"), seat 1 plays
//   on for two asks ("step last phone to go"), and once the test tells, seat
//   1's page closes too ("step gone seat=1"): only the host is left, and the
//   game must end;
// - told with SIGUSR1 that the host shows the result, it opens seat 1's
//   link again and prints the page's state ("round {...}") once it shows the
//   result.
// Screenshots: "offline" (seat 1's page with seat 2 gone) and "result".
// The end is page_player.mjs's.
import { pageState, runPlayer, shoot, signal, step } from "./page_player.mjs";
import { answered, ask, HOST, joinPhones, nextAsker, RANKS, shown } from "./go_fish_pages.mjs";

const PHONES = 3;
const GONE_SEAT = 2;

// The phone's first held rank, asked of the host.
async function firstRank(phone) {
  const view = await shown(phone.page);
  for (let rank = 0; rank < RANKS; rank++) if (view.hand[rank] !== "0") return rank;
  return 0;
}

// Plays the phones' turns until `asks` of them have asked (true), or the
// round is over (false). `check` runs on each turn's views.
async function playAsks(phones, asks, check = () => {}) {
  for (let n = 0; n < asks; n++) {
    const i = await nextAsker(phones);
    if (i < 0) return false;
    const phone = phones[i];
    const before = await shown(phone.page);
    await ask(phone, await firstRank(phone), HOST);
    await answered(phone.page, before);
    for (const p of phones) check(await shown(p.page), p);
  }
  return true;
}

// Waits until the page marks exactly the seats of `mask` as gone.
async function awaySeen(page, mask) {
  await page.waitForFunction((mask) => document.body.dataset.away === String(mask), mask);
}

// Opens the link again in a new tab of the closed page's browser, which
// keeps its seat: the tab once it is back at the table.
async function reopen(context, link, errors) {
  const back = await context.newPage();
  back.on("pageerror", (error) => errors.push(error.message));
  await back.goto(link);
  return back;
}

async function play(page, steps, { prefix, errors, problems }) {
  const link = process.argv[2];
  const phones = await joinPhones(page, link, PHONES, errors);
  const gone = phones.find((p) => p.seat === GONE_SEAT);
  const others = phones.filter((p) => p !== gone);
  const roundOn = (ok, what) => {
    if (!ok) throw new Error("the round ended before " + what);
  };

  roundOn(await playAsks(phones, 3), "a phone went");
  const context = gone.page.context();
  await gone.page.close();
  step("gone seat=" + GONE_SEAT);
  for (const p of others) await awaySeen(p.page, 1 << GONE_SEAT);
  await shoot(others[0].page, prefix, "offline", problems);
  // The test looks at the host's screen meanwhile, and tells when it has.
  const hostSawGone = signal("SIGUSR1");
  step("seen offline");
  if (!(await hostSawGone)) throw new Error("never told the host showed seat 2 offline");
  roundOn(await playAsks(others, 3, (view) => {
    if (view.turn === String(GONE_SEAT)) throw new Error("the turn stopped at the seat whose phone is gone");
  }), "the others played on");
  step("passed over asks=3");

  gone.page = await reopen(context, link, errors);
  await gone.page.waitForFunction((seat) =>
    document.body.dataset.seat === seat && document.body.dataset.status === "playing", String(GONE_SEAT));
  for (const p of phones) await awaySeen(p.page, 0);
  const hostSawBack = signal("SIGUSR1");
  step("back seat=" + GONE_SEAT);
  if (!(await hostSawBack)) throw new Error("never told the host showed seat 2 back");
  for (;;) {
    const i = await nextAsker(phones);
    roundOn(i >= 0, "the seat that came back asked");
    const phone = phones[i];
    const before = await shown(phone.page);
    await ask(phone, await firstRank(phone), HOST);
    await answered(phone.page, before);
    if (phone === gone) break;
  }
  step("back asked");

  const last = phones.find((p) => p.seat === 1);
  for (const p of phones) if (p !== last) await p.page.close();
  step("gone seats=2,3");
  await last.page.waitForFunction(() => document.body.dataset.away === String(0b1100));
  await playAsks([last], 2);
  // The host stops asking before the last phone goes, when the test tells.
  const mayGo = signal("SIGUSR1");
  step("last phone to go");
  if (!(await mayGo)) throw new Error("never told the last phone may go");
  const lastContext = last.page.context();
  await last.page.close();
  const hostShowsResult = signal("SIGUSR1");
  step("gone seat=1");

  if (!(await hostShowsResult)) throw new Error("never told the host shows the result");
  const back = await reopen(lastContext, link, errors);
  await back.waitForFunction(() => ["won", "draw"].includes(document.body?.dataset.status));
  await shoot(back, prefix, "result", problems);
  console.log("round " + JSON.stringify(await pageState(back, errors)));
  return back;
}

process.exitCode = await runPlayer("go_fish_phones_leave_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
