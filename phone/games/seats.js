// Seat masks as the views carry them: bit n set for seat n (0..7).
export const SEATS = 8;

export const hasSeat = (mask, seat) => (mask & (1 << seat)) !== 0;

export function seatCount(mask) {
  let count = 0;
  for (let seat = 0; seat < SEATS; seat++) count += hasSeat(mask, seat) ? 1 : 0;
  return count;
}

// The playing seats of a score list in the order it shows them: seat order,
// and once the game is over (`over`) its winners first, so that a final
// card names them on the first screen however many play.
export function scoreListSeats(players, winners, over) {
  const seats = [...Array(SEATS).keys()].filter((seat) => hasSeat(players, seat));
  if (over) seats.sort((a, b) => Number(hasSeat(winners, b)) - Number(hasSeat(winners, a)));
  return seats;
}

// What a finished game's score list says on each winner's row.
export const TOP_SCORE = "Top score";

// A finished game's outcome from its winners' mask and its players' mask, as
// the host's results card tells it: a single winner decides it; no winner,
// or a win every player shares, is a draw for everyone; a win some players
// share while the others lost is "shared" for each of them and "lost" for
// every other seat.
export function winnersOutcome(winners, seat, players) {
  const count = seatCount(winners);
  if (count === 0 || (count > 1 && (players & ~winners & 0xff) === 0)) return { status: "draw", result: "draw" };
  if (!hasSeat(winners, seat)) return { status: "won", result: "lost" };
  return { status: "won", result: count === 1 ? "won" : "shared" };
}

// Who won a finished game, as the host's results card says it: "Green
// wins", "Host, Gold and Green share the win", "You win" when the page's own
// player won alone. `winners` and `players` are masks of the game's player
// numbers, `own` the page's number and `nameOf(number)` that player's name.
// "" when nobody won or every player shares the win: the result line says
// it is a draw.
export function winnersLine(winners, players, own, nameOf) {
  const count = seatCount(winners);
  if (count === 0 || (count > 1 && (players & ~winners & 0xff) === 0)) return "";
  const names = [...Array(SEATS).keys()].filter((n) => hasSeat(winners, n)).map((n) => (n === own ? "You" : nameOf(n)));
  if (count === 1) return names[0] === "You" ? "You win" : `${names[0]} wins`;
  return `${names.slice(0, -1).join(", ")} and ${names.at(-1)} share the win`;
}

// A view's away word: bits 0..7 the seats (or players) whose phones its
// game counts gone, bits 8..15 those whose phones dropped and that the room
// still holds for them within their reconnect grace. The host marks them
// alike: "Reconnecting" from the drop until the phone is back, "Offline"
// once its grace has run out.
export const OFFLINE = "Offline";
export const RECONNECTING = "Reconnecting";
export const goneOf = (away) => away & 0xff;
export const reconnectingOf = (away) => (away >> 8) & 0xff;

// What a seat's row says of its phone: "Offline", "Reconnecting" or "".
export function awayMark(away, seat) {
  if (hasSeat(goneOf(away), seat)) return OFFLINE;
  return hasSeat(reconnectingOf(away), seat) ? RECONNECTING : "";
}

// Whom the game waits for when only phones that dropped keep it standing:
// "Waiting for Red to reconnect", "Waiting for Red and Blue to reconnect";
// "" for no seat. `nameOf(n)` names seat (or player) n.
export function reconnectWait(mask, nameOf) {
  const names = [...Array(SEATS).keys()].filter((n) => hasSeat(mask, n)).map(nameOf);
  if (names.length === 0) return "";
  const who = names.length === 1 ? names[0] : `${names.slice(0, -1).join(", ")} and ${names.at(-1)}`;
  return `Waiting for ${who} to reconnect`;
}

// A line naming the players of `mask` whose phones dropped, for a game
// that shows no list of its players: "Blue: Reconnecting", or
// "Blue: Reconnecting · Green: Offline"; "" when every phone is there.
export function awayLine(away, mask, nameOf) {
  return [...Array(SEATS).keys()].filter((n) => hasSeat(mask, n) && awayMark(away, n) !== "")
    .map((n) => `${nameOf(n)}: ${awayMark(away, n)}`).join(" · ");
}
