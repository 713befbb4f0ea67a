// What the sketch guess page players share: the game's section and its
// controls, the page's state, and the artist's stroke drawn on the canvas.
import { step } from "./page_player.mjs";

export const section = 'section[data-game="7"]';
const canvas = `${section} canvas[data-grid]`;
export const choice = (n) => `${section} button[data-choice="${n}"]`;
// The page's stroke, as (column, row): one press, then held through the rest.
export const DRAWN = [[5, 5], [9, 5], [9, 9], [5, 9]];

export const data = (page) => page.evaluate(() => ({ ...document.body.dataset }));

// The middle of a grid cell in the page's coordinates.
async function cellPoint(page, [column, row]) {
  const box = await page.locator(canvas).boundingBox();
  return [box.x + ((column + 0.5) / 32) * box.width, box.y + ((row + 0.5) / 24) * box.height];
}

// Draws DRAWN as one stroke and waits until the room shows its points (or
// the round is over): "step drew ROUND strokes=... ok" (or "mismatch").
export async function drawStroke(page, round) {
  const [first, ...rest] = DRAWN;
  await page.mouse.move(...(await cellPoint(page, first)));
  await page.mouse.down();
  // One move a cell: the pointer jumps, entering no cell between.
  for (const cell of rest) await page.mouse.move(...(await cellPoint(page, cell)));
  await page.mouse.up();
  const expected = DRAWN.map(([c, r], k) => c + 32 * r + (k === 0 ? 1024 : 0)).join(",");
  await page.waitForFunction(
    (expected) => document.body.dataset.strokes === expected || document.body.dataset.phase !== "1",
    expected);
  const strokes = (await data(page)).strokes;
  step(`drew ${round} strokes=${strokes} ` + (strokes === expected ? "ok" : "mismatch"));
}

// Waits for a guesser's turn in ROUND: the artist has drawn and the
// connected guessers on lower seats are in, or the round is over. The view
// then, or nothing when the round passed.
export async function guessTurn(page, round) {
  await page.waitForFunction((round) => {
    const d = document.body.dataset;
    if (d.round !== round || d.phase !== "1") return true;
    if (Number(d.points) < 1) return false;
    for (let seat = 0; seat < Number(d.seat); seat++) {
      const mask = 1 << seat;
      const guesser = (Number(d.players) & mask) !== 0 && String(seat) !== d.artist && (Number(d.away) & mask) === 0;
      if (guesser && (Number(d.guessed) & mask) === 0) return false;
    }
    return true;
  }, String(round));
  const seen = await data(page);
  return seen.round === String(round) && seen.phase === "1" ? seen : null;
}
