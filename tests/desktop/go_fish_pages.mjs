// What the go fish players of several phones share: a phone's view as its
// page shows it, an ask through the page's buttons, the wait for the room's
// answer, and which phone is to ask.
import { openPhone, signal, waitForGame, WAIT_MS } from "./page_player.mjs";

export const GAME = 'section[data-game="2"]';
export const HOST = 0;
export const RANKS = 13;

export async function shown(page) {
  return page.evaluate((game) => {
    const { hand, pond, turn, books, status } = document.body.dataset;
    const last = document.querySelector(game + " .fish-last");
    return {
      hand, pond, turn, books, status,
      last: last.querySelector(".fish-last-text").textContent + " | " + last.querySelector(".fish-last-detail").textContent,
    };
  }, GAME);
}

// The player's page and `count - 1` more phones, each a browser of its own,
// seated at the table: the others join once the host's game list shows the
// first one in, which the test tells with SIGUSR1. Each phone as its page
// and seat, once the game is on.
export async function joinPhones(page, link, count, errors) {
  const told = signal("SIGUSR1");
  const first = waitForGame(page);
  if (!(await told)) throw new Error("the host never showed the first phone in");
  const pages = [page];
  for (let n = 1; n < count; n++) pages.push(await openPhone(link, errors));
  const seats = await Promise.all([first, ...pages.slice(1).map(waitForGame)]);
  return pages.map((p, i) => ({ page: p, seat: Number(seats[i]) }));
}

// Which phone is to ask, with its cards open; -1 once the round is over.
// The host's asks before it may take minutes on a loaded machine.
export async function nextAsker(phones) {
  const deadline = Date.now() + WAIT_MS;
  while (Date.now() < deadline) {
    for (let i = 0; i < phones.length; i++) {
      const ready = await phones[i].page.evaluate((game) => {
        const data = document.body.dataset;
        if (data.status === "won" || data.status === "draw") return -1;
        return data.turn === data.seat && document.querySelector(game + " button[data-rank]:enabled") !== null ? 1 : 0;
      }, GAME);
      if (ready === -1) return -1;
      if (ready === 1) return i;
    }
    await phones[0].page.waitForTimeout(50);
  }
  throw new Error("no phone's turn and no round's end came");
}

export async function ask(phone, rank, target) {
  await phone.page.click(`${GAME} button[data-rank="${rank}"]`);
  await phone.page.click(`${GAME} button[data-seat="${target}"]`);
  await phone.page.click(`${GAME} button[data-action="ask"]`);
}

// Waits until the page shows a view other than `before`.
export async function answered(page, before) {
  await page.waitForFunction(([game, before]) => {
    const data = document.body.dataset;
    const last = document.querySelector(game + " .fish-last");
    const text = last.querySelector(".fish-last-text").textContent + " | " +
      last.querySelector(".fish-last-detail").textContent;
    return data.status !== "playing" || text !== before.last ||
      ["hand", "pond", "turn", "books"].some((name) => data[name] !== before[name]);
  }, [GAME, before]);
}
