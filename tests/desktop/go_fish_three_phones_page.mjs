// node go_fish_three_phones_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// Three phones for the desktop test of the host's pace in a full go fish
// room: opens the join link in three headless Chromium browsers (three
// phones, which take seats 1 to 3; the second and third once the test tells
// with SIGUSR1 that the host shows the first), waits for the game, then
// plays the three seats as fast as their pages let a person: on a phone's
// turn it asks the host for the first rank it holds (with the pond empty, a
// seat sure to hold it), tapping the rank's card, the seat's row and Ask as
// soon as each is there, and waits only for its page to show the room's
// answer. When the round is over it prints
// "step over at=MS", the wall clock (ms since the epoch) when a page first
// showed the result, and "step asks N", the phones' asks, then "round {...}"
// for the first phone; the end is page_player.mjs's.
import { runPlayer, step } from "./page_player.mjs";
import { answered, ask, HOST, joinPhones, nextAsker, RANKS, shown } from "./go_fish_pages.mjs";

const PHONES = 3;

// The phone's first held rank, asked of the host; with the pond empty, of a
// seat sure to hold some of it, so the round always goes on to its end:
// every card is then in a hand, and what the phones lack of a rank that is
// not booked, the host holds.
function pick(views, i, phones) {
  const mine = views[i];
  for (let rank = 0; rank < RANKS; rank++) {
    if (mine.hand[rank] === "0") continue;
    if (mine.pond !== "0") return { rank, target: HOST };
    const other = views.findIndex((view, j) => j !== i && view.hand[rank] !== "0");
    if (other >= 0) return { rank, target: phones[other].seat };
    if (views.reduce((sum, view) => sum + Number(view.hand[rank]), 0) < 4) return { rank, target: HOST };
  }
  return { rank: 0, target: HOST };
}

async function play(page, steps, { errors }) {
  const phones = await joinPhones(page, process.argv[2], PHONES, errors);
  let asks = 0;
  for (; asks < 1000; asks++) {
    const i = await nextAsker(phones);
    if (i < 0) break;
    const phone = phones[i];
    const views = await Promise.all(phones.map((p) => shown(p.page)));
    const { rank, target } = pick(views, i, phones);
    await ask(phone, rank, target);
    await answered(phone.page, views[i]);
  }
  step("over at=" + Date.now());
  step("asks " + asks);
  await page.waitForFunction(() => ["won", "draw"].includes(document.body?.dataset.status));
  console.log("round " + JSON.stringify({ data: await page.evaluate(() => ({ ...document.body.dataset })), errors }));
  return page;
}

process.exitCode = await runPlayer("go_fish_three_phones_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
