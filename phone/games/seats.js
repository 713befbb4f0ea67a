// Seat masks as the views carry them: bit n set for seat n (0..7).
export const SEATS = 8;

export const hasSeat = (mask, seat) => (mask & (1 << seat)) !== 0;

export function seatCount(mask) {
  let count = 0;
  for (let seat = 0; seat < SEATS; seat++) count += hasSeat(mask, seat) ? 1 : 0;
  return count;
}

// A finished game's outcome from its winners' mask: a single winner decides
// it ("won" for that seat, "lost" for the others); several winners, or
// none, share a draw.
export function winnersOutcome(winners, seat) {
  const decided = seatCount(winners) === 1;
  return { status: decided ? "won" : "draw", result: !decided ? "draw" : hasSeat(winners, seat) ? "won" : "lost" };
}
