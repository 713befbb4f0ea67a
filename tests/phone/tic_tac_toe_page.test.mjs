// The phone page playing tic-tac-toe from seat 1, in headless Chromium
// (Debian's /usr/bin/chromium, or TALVEX_CHROMIUM), against the guest's own
// room (phone_guest_room, named by TALVEX_GUEST_ROOM); the host plays seat 0
// by commands. The page must give every seat one name ("Host" for seat 0,
// "You" for itself, a phone's colour otherwise) and show its seat's colour,
// its piece and its marks in one colour, the colour the host's art gives the
// seat's mark; its status line, result and the host's rematch question stay
// on the first screen. Screenshots go to TALVEX_SCREENSHOTS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { GuestRoom } from "./guest_room_process.mjs";
import { askRematch, hook, openPage, waitFor } from "./page_in_chromium.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const { shootBothWays } = await import(join(here, "page_layout.mjs"));

const SELECT = 5;
const START = 1;
const PLACE = 2;
const GAME_TIC_TAC_TOE = 1;
const SECTION = 'section[data-game="1"]';
const cell = (n) => `${SECTION} button[data-cell="${n}"]`;

// The colours the page shows for its seat and its marks, as rgb() texts:
// the seat swatch, the piece token's disc, the disc of the token its placed
// marks are drawn from, and each seat's colour from the kit. A token's disc
// is read off the token art itself, 96 units above the token's centre,
// between its cream ring and its dark rim.
async function colours(page) {
  return page.evaluate(async () => {
    const art = new Image();
    art.src = "art/tokens.svg";
    await art.decode();
    const canvas = document.createElement("canvas");
    canvas.width = 768;
    canvas.height = 256;
    const context = canvas.getContext("2d");
    context.drawImage(art, 0, 0, 768, 256);
    const tokenOf = (position) => Math.round(parseFloat(position) / 50);
    const disc = (token) => {
      const [r, g, b] = context.getImageData(256 * token + 128, 32, 1, 1).data;
      return `rgb(${r}, ${g}, ${b})`;
    };
    const seatColour = (seat) => {
      const probe = document.createElement("span");
      probe.dataset.seatColour = String(seat);
      probe.style.color = "var(--seat-colour)";
      document.body.append(probe);
      const colour = getComputedStyle(probe).color;
      probe.remove();
      return colour;
    };
    const ownMark = document.querySelector('section[data-game="1"] button[data-mark="2"]');
    const token = document.getElementById("piece-token");
    return {
      swatch: getComputedStyle(document.querySelector("#who .swatch")).backgroundColor,
      piece: disc(tokenOf(getComputedStyle(token).backgroundPositionX)),
      ownMark: disc(tokenOf(getComputedStyle(ownMark, "::after").backgroundPositionX)),
      hostMark: disc(0),
      seats: [seatColour(0), seatColour(1)],
    };
  });
}

test("the page names every seat once and shows its seat's colour in its marks", async () => {
  const room = new GuestRoom();
  const shots = process.env.TALVEX_SCREENSHOTS || join(here, "screenshots");
  mkdirSync(shots, { recursive: true });
  const { browser, page, errors, link } = await openPage(room, GAME_TIC_TAC_TOE);
  const host = async (kind, arg0) => {
    const done = await room.host(kind, arg0);
    assert.equal(done.result, 0, `host ${kind} ${arg0}`);
    link.forward(done.sent);
  };
  try {
    await waitFor(page, () => document.body.dataset.status === "lobby");
    assert.equal(await hook(page, "seat"), "1");
    assert.equal(await page.textContent("#players"), "Players: Host, You");
    assert.equal(await page.textContent("#seat"), "You are Red");

    await host(SELECT, GAME_TIC_TAC_TOE);
    await host(START, 5);
    await waitFor(page, () => document.body.dataset.status === "playing");
    await host(PLACE, 0);
    await waitFor(page, () => document.body.dataset.board === "100000000");
    await page.click(cell(3));
    await waitFor(page, () => document.body.dataset.board === "100200000");
    assert.equal(await page.textContent("#piece-text"), "You play O");
    const seen = await colours(page);
    assert.equal(seen.swatch, seen.seats[1], "the swatch is seat 1's colour");
    assert.equal(seen.piece, seen.seats[1], "the piece beside it");
    assert.equal(seen.ownMark, seen.seats[1], "the page's marks on the board");
    assert.equal(seen.hostMark, seen.seats[0], "the host's marks");
    assert.notEqual(seen.seats[0], seen.seats[1]);
    const problems = await shootBothWays(page, join(shots, "tic-tac-toe-playing"));

    // The host completes the top row: the page lost, and says so on the
    // first screen; then the host asks for a rematch.
    await host(PLACE, 1);
    await page.click(cell(4));
    await waitFor(page, () => document.body.dataset.board === "110220000");
    await host(PLACE, 2);
    await waitFor(page, () => document.body.dataset.result === "lost");
    assert.equal(await page.textContent("#result"), "You lost.");
    problems.push(...await shootBothWays(page, join(shots, "tic-tac-toe-lost")));
    await askRematch(room, page, link);
    assert.equal(await page.textContent("#flow-state"), "The host asked for a rematch. Play again?");
    problems.push(...await shootBothWays(page, join(shots, "tic-tac-toe-rematch")));
    assert.deepEqual(problems, []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await room.close();
  }
});
