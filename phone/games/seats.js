// Seat masks as the views carry them: bit n set for seat n (0..7).
export const SEATS = 8;

export const hasSeat = (mask, seat) => (mask & (1 << seat)) !== 0;

export function seatCount(mask) {
  let count = 0;
  for (let seat = 0; seat < SEATS; seat++) count += hasSeat(mask, seat) ? 1 : 0;
  return count;
}

// What a finished game's score list says on each winner's row.
export const TOP_SCORE = "Top score";

// A finished game's outcome from its winners' mask: a single winner decides
// it; several winners share a draw, which only they share ("draw" for a
// winner, "lost" for every other seat); no winner is a draw for everyone.
export function winnersOutcome(winners, seat) {
  const count = seatCount(winners);
  const status = count === 1 ? "won" : "draw";
  if (count === 0) return { status, result: "draw" };
  if (!hasSeat(winners, seat)) return { status, result: "lost" };
  return { status, result: count === 1 ? "won" : "draw" };
}
