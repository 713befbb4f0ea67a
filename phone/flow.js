// The end of a game as a phone sees it: the end-of-game flow's phase by
// name, what the flow lets this seat do, and its state in words.
//
// A phone answers the host's rematch (accept or decline, once). It cannot
// ask for a rematch itself, which is the host's alone; it can say it is
// ready for one while the round is settled, which accepts it there and then:
// the host's card shows the seat ready, and the host's request counts it.
// Whether the seat is ready is the flow's accepted mask, never the page's
// own, so a reloaded page still knows.

export const FLOW_PHASES = [
  "closed", "settled", "rematch-requested", "accepting", "ready", "declined", "interrupted",
  "rematch-started", "return-requested", "return-confirmed", "returned",
];

const SETTLED = 1;
const REQUESTED = 2;
const ACCEPTING = 3;
const READY = 4;
const DECLINED = 5;
const INTERRUPTED = 6;
const RETURN_REQUESTED = 8;
const RETURN_CONFIRMED = 9;
const REASON_HOST_LEFT = 1;
// The settled result once more: everyone who had gone is back, and the
// rematch the interruption paused may be asked for again.
const REASON_PLAYERS_BACK = 4;
// The settled result once more: the rematch everyone accepted could not
// start, and the host may ask again.
const REASON_REMATCH_REFUSED = 5;

const has = (mask, seat) => seat >= 0 && seat <= 7 && (mask & (1 << seat)) !== 0;

// The seat's result in words, as the host's results card says it: a win
// some players share while the others lost is shared, not a draw.
export function resultText(result) {
  if (result === "won") return "You won!";
  if (result === "lost") return "You lost.";
  if (result === "draw") return "It's a draw.";
  if (result === "shared") return "You share the win!";
  return "";
}

export function flowPhaseName(flow) {
  return (flow && FLOW_PHASES[flow.phase]) || "closed";
}

// Whether the seat is asked to answer the host's rematch now.
export function answering(flow, seat) {
  return flow !== null && (flow.phase === REQUESTED || flow.phase === ACCEPTING) && has(flow.waitingMask, seat);
}

// Whether the seat said it is ready for a rematch of the settled round.
export function readyEarly(flow, seat) {
  return flow !== null && flow.phase === SETTLED && has(flow.acceptedMask, seat);
}

// The flow's buttons this seat is offered (data-flow names): "ready" while
// the round is settled and the seat has not said so yet, "rematch"
// (accept) and "leave" (decline) while the host's rematch waits for it, and
// "room" once a seat declined: the page's own way back to the room, which
// sends nothing.
export function flowOffers(flow, seat) {
  if (flow === null) return [];
  if (flow.phase === SETTLED && has(flow.requiredMask, seat) && !readyEarly(flow, seat)) return ["ready"];
  if (answering(flow, seat)) return ["rematch", "leave"];
  if (flow.phase === DECLINED) return ["room"];
  return [];
}

// The seats of a mask by name, "the host" for seat 0 and "you" for this
// seat, joined with commas and "and".
function seatList(mask, seat, seatName) {
  const names = [];
  for (let s = 0; s < 8; s++) {
    if (has(mask, s)) names.push(s === seat ? "you" : s === 0 ? "the host" : seatName(s));
  }
  if (names.length < 2) return names.join("");
  return names.slice(0, -1).join(", ") + " and " + names[names.length - 1];
}

function capitalised(text) {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

// What a settled result says first, when it is settled again.
function settledPrefix(flow) {
  if (flow.interruption === REASON_PLAYERS_BACK) return "Everyone is back. ";
  if (flow.interruption === REASON_REMATCH_REFUSED) return "The rematch couldn't start. ";
  return "";
}

// The flow's state in words, from this seat; "" when there is nothing to say.
export function flowText(flow, seat, seatName) {
  if (flow === null || !flow.open) return "";
  switch (flow.phase) {
    case SETTLED:
      return settledPrefix(flow) +
        (readyEarly(flow, seat) ? "You're ready. Waiting for the host to ask for a rematch."
          : "Waiting for the host: play again, or back to the lobby.");
    case REQUESTED:
    case ACCEPTING:
      if (has(flow.waitingMask, seat)) return "The host asked for a rematch. Play again?";
      return "You're in. Waiting for " + seatList(flow.waitingMask, seat, seatName) + ".";
    case READY:
      return "Everyone is in. Starting the rematch.";
    case DECLINED:
      return capitalised(seatList(flow.declinedMask, seat, seatName)) +
        " declined the rematch. The host takes everyone back to the lobby.";
    case INTERRUPTED:
      return flow.interruption === REASON_HOST_LEFT ? "The host left. No rematch for now."
        : "A player disconnected. The rematch is paused.";
    case RETURN_REQUESTED:
      return "The host may head back to the lobby.";
    case RETURN_CONFIRMED:
      return "Back to the lobby.";
    default:
      return "";
  }
}
