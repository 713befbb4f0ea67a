// Seat masks as the views carry them: bit n set for seat n (0..7).
export const SEATS = 8;

export const hasSeat = (mask, seat) => (mask & (1 << seat)) !== 0;

export function seatCount(mask) {
  let count = 0;
  for (let seat = 0; seat < SEATS; seat++) count += hasSeat(mask, seat) ? 1 : 0;
  return count;
}
