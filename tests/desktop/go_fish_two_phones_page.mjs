// node go_fish_two_phones_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX
//
// Two phones for the desktop go fish test with three seats: opens the join
// link in two headless Chromium browsers (two phones, which take seats 1
// and 2; the second once the test tells with SIGUSR1 that the host shows
// the first), waits for both seats and for the game, then plays both seats
// through their pages' buttons to the round's end. Knowing both phones'
// hands, it knows where every card is once the pond is empty, and then asks
// on purpose for a rank the asked seat holds none of: the host when the two
// phones hold the whole rank between them (so also the host holding no
// cards at all), else the other phone when it holds none. Each phone does
// so once, and after that asks a seat that holds the rank, so the round
// goes on to its end. Each such miss prints "step dry miss SEAT asked
// TARGET for RANK: ASKER'S LAST-MOVE TEXT | ITS DETAIL / OTHER PHONE'S TEXT
// | ITS DETAIL" once both pages show the answer. Before the pond is empty a
// phone asks the host for its next rank round-robin. STEPS: "shoot:NAME"
// entries are taken after the first such miss (the first phone's
// screenshots); the end is "round {...}" for the first phone, then
// page_player.mjs's.
import { openPhone, runPlayer, shoot, signal, step, waitForGame } from "./page_player.mjs";
import { answered, ask, HOST, nextAsker, RANKS, shown } from "./go_fish_pages.mjs";

// With the pond empty every card is in a hand, and a rank this phone holds
// is not booked: what it lacks of it, the other phone and the host hold.
// The rank this phone holds that the asked seat holds none of, and that
// seat; null when there is none.
function sureMiss(mine, other, otherSeat) {
  for (let rank = 0; rank < RANKS; rank++) {
    const have = Number(mine.hand[rank]), theirs = Number(other.hand[rank]);
    if (have === 0) continue;
    if (have + theirs === 4) return { rank, target: HOST };
    if (theirs === 0) return { rank, target: otherSeat };
  }
  return null;
}

// The same knowledge for a catch, so that the round goes on to its end: a
// rank this phone holds and a seat that holds some of it.
function sureCatch(mine, other, otherSeat) {
  for (let rank = 0; rank < RANKS; rank++) {
    const have = Number(mine.hand[rank]), theirs = Number(other.hand[rank]);
    if (have === 0) continue;
    if (theirs > 0) return { rank, target: otherSeat };
    if (have + theirs < 4) return { rank, target: HOST };
  }
  return null;
}

async function play(page, steps, { prefix, errors, problems }) {
  const link = process.argv[2];
  // The second phone joins once the host's game list shows the first one in,
  // which the test tells with SIGUSR1.
  const told = signal("SIGUSR1");
  const first = waitForGame(page);
  if (!(await told)) throw new Error("the host never showed the first phone in");
  // The second phone is a browser of its own, as a second phone would be.
  const second = await openPhone(link, errors);
  const seats = await Promise.all([first, waitForGame(second)]);
  const phones = [
    { page, seat: Number(seats[0]), next: 0, misses: 0 }, { page: second, seat: Number(seats[1]), next: 0, misses: 0 },
  ];
  let shot = false;
  for (let asks = 0; asks < 1000; asks++) {
    const i = await nextAsker(phones);
    if (i < 0) break;
    const phone = phones[i], other = phones[1 - i];
    const mine = await shown(phone.page), theirs = await shown(other.page);
    // Each phone misses on purpose once (twice would let the round go round
    // in misses); after that, with the pond empty, it catches.
    const dry = mine.pond === "0";
    const miss = dry && phone.misses < 1 ? sureMiss(mine, theirs, other.seat) : null;
    if (miss === null) {
      const sure = dry ? sureCatch(mine, theirs, other.seat) : null;
      let rank = phone.next;
      for (let n = 0; n < RANKS && mine.hand[rank] === "0"; n++) rank = (rank + 1) % RANKS;
      if (sure === null) phone.next = (rank + 1) % RANKS;
      await ask(phone, sure ? sure.rank : rank, sure ? sure.target : HOST);
      await answered(phone.page, mine);
      continue;
    }
    phone.misses += 1;
    await ask(phone, miss.rank, miss.target);
    await answered(phone.page, mine);
    await answered(other.page, theirs);
    const [after, otherAfter] = [await shown(phone.page), await shown(other.page)];
    step(`dry miss ${phone.seat} asked ${miss.target} for ${miss.rank}: ${after.last} / ${otherAfter.last}`);
    if (!shot) {
      shot = true;
      for (const item of steps) if (item.startsWith("shoot:")) await shoot(page, prefix, item.slice(6), problems);
    }
  }
  await page.waitForFunction(() => ["won", "draw"].includes(document.body?.dataset.status));
  console.log("round " + JSON.stringify({ data: await page.evaluate(() => ({ ...document.body.dataset })), errors }));
  return page;
}

process.exitCode = await runPlayer("go_fish_two_phones_page.mjs JOIN_LINK STEPS SCREENSHOT_PREFIX", play);
