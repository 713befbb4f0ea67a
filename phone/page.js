// The phone's page: joins the room from the private link, keeps its seat
// through drops and reloads, says who the phone is, shows the room, hands
// the selected game's view to that game's module, and offers what the
// end-of-game flow lets a phone do.
//
// The hooks on document.body.dataset, for every game: `status` (joining,
// lobby, playing, won, draw), `result` (won, lost, draw, or shared when this
// seat shares the win with some players while the others lost),
// `game` (the selected game id), `seat`, `player` (the number the game's
// view speaks of the seat as, which its modules' hooks such as `turn` use:
// the seat's player number in a game that numbers its players 0 .. count - 1,
// else the seat; "" outside a game), `flow` (the end-of-game flow's
// phase), `paused` ("yes" while the host has paused the game, else "no"),
// `host` ("away" while the room says the host stepped away from the
// room's screens, its seat kept, else "here"), `waiting` ("game" while the
// room has said that a game is on and that it seats the page when the game
// ends, else ""); each game module adds its own.
//
// The room secret from "#secret=" is only ever handed to the WebSocket; it
// is never written to the console or to storage. The resume credential,
// which brings a dropped phone back to its seat, and that seat live in the
// room's localStorage, shared by the page's tabs: the link opened again in a
// new tab takes the same seat back.
//
// The host's pause: while the room says the host has paused the game (a
// dialog open on the big screen, or the join card), the page says so over
// the game (`paused` "yes") in place of the game's own hint, its controls
// read shut and take no new press, and a command a game sends meanwhile, or
// one the room refused as paused, is kept and sent once the host is back:
// no press is dropped unseen.
//
// The connection: a room whose host stops closes every session as "going
// away" (1001), and the page then says the host ended the room and stops.
// Any other drop is retried, with growing waits, for RETRY_FOR_MS after the
// room last answered; then the page says the retries are finished and
// offers to try again. Both notices sit at the top of the page, in the
// words of the host's recovery screen. A tab refused while another tab or
// window of this phone is in the room says so instead, checks now and then
// whether that one is still there, and joins as soon as it leaves (see
// tabs.js). A phone beyond the room's last seat is told at once that the
// room is full (its join's answer, or a socket the room closes at once as
// full when every place in it is held); the page says so, lets the room go
// and offers to try again.
// `document.body.dataset.connection` is "open", "retrying", "lost",
// "ended", "elsewhere" or "full"; a page opened without the room's secret
// tries nothing, says where the link comes from, and is "no-invite".
import * as kit from "./kit.js";
import {
  GAME_TITLES, HOST_ENDED, PROGRAM_NAME, RECONNECTING, RETRIES_FINISHED, SEAT_NAMES, TRY_AGAIN,
} from "./kit.js";
import { flowOffers, flowPhaseName, flowText, resultText } from "./flow.js";
import { gameModule, gameModules } from "./games/index.js";
import {
  COMMAND_REMATCH_ANSWER, PhoneSession, RESULT_PAUSED, secretFromHash, WAIT_GAME_ON,
} from "./session.js";
import { OtherTabs } from "./tabs.js";

const ANSWER_WAIT_MS = 3000;
const END_HOLD_MS = 1500;
const ROOM_ENDED_CLOSE = 1001;
// A room whose every place is held by phones in it takes a new phone's
// socket only to close it at once with this code (a refused socket tells a
// page nothing): the room is full, as for a join beyond the last seat.
const ROOM_FULL_CLOSE = 4015;
const RETRY_FIRST_MS = 500;
const RETRY_LONGEST_MS = 8000;
const RETRY_FOR_MS = 30000;
// While another tab holds the room, how often this one checks that it is
// still there: a tab that vanished without a word (a crash) has released
// the seat, and the check takes it.
const ELSEWHERE_CHECK_MS = 8000;
const CREDENTIAL_KEY = "talvex-resume";
const SEAT_KEY = "talvex-seat";
const ACCEPT = 1;
const DECLINE = 0;
const ELSEWHERE = {
  title: "ALREADY IN THE ROOM",
  detail: "This phone is already in the room in another tab or window.",
  assurance: "Play there, or close it to play here.",
  hint: "This page joins as soon as the other one closes.",
};
const NO_INVITE = {
  title: "INVITE LINK NEEDED",
  detail: "This room needs its private invite link from the host.",
  assurance: "The host copies it on the big screen and sends it to each phone.",
  hint: "Ask the host for it, then open it on this phone.",
};
const ROOM_FULL = {
  title: "ROOM FULL",
  detail: "Every seat in this room is taken.",
  assurance: "A room seats eight: the host and seven phones.",
  hint: "Try again when a player has left the room.",
};
const HOST_PICKS = "The host picks the game on the big screen.";
const HOST_AWAY = "The host stepped away. Your seat is kept.";
const GAME_ON = "A game is on. You join when the host is back in the lobby.";
const HOST_PAUSED = "The host paused the game. Play goes on when they are back.";
const REFUSALS = {
  7: "That move is not allowed.",
  9: "Wait for your turn.",
  10: "That square is taken.",
  12: "The round is over.",
};

function hex(bytes) {
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

function resumeCredential(storage) {
  let credential = storage.getItem(CREDENTIAL_KEY);
  if (!/^[0-9a-f]{32}$/.test(credential || "")) {
    credential = hex(crypto.getRandomValues(new Uint8Array(16)));
    storage.setItem(CREDENTIAL_KEY, credential);
  }
  return credential;
}

// The seat the page held before a reload, or null.
function savedSeat(storage) {
  try {
    return JSON.parse(storage.getItem(SEAT_KEY) || "null");
  } catch {
    return null;
  }
}

function saveSeat(storage, state) {
  if (state !== null) storage.setItem(SEAT_KEY, JSON.stringify(state));
}

// The notice at the top of the page, in the given words.
function fillNotice(doc, texts, hint) {
  doc.getElementById("notice").hidden = false;
  doc.getElementById("notice-title").textContent = texts.title;
  doc.getElementById("notice-detail").textContent = texts.detail;
  doc.getElementById("notice-assurance").textContent = texts.assurance;
  doc.getElementById("notice-hint").textContent = hint;
}

function gameTitle(id) {
  return GAME_TITLES[id] || (id > 0 ? "Game " + id : "No game yet");
}

// A seat's name on every screen of the page, as the host's cards name it:
// "Host" for seat 0, the seat's colour for a phone.
function seatName(seat) {
  return seat === 0 ? "Host" : SEAT_NAMES[seat] || "";
}

function seatsOf(mask, ownSeat) {
  const seats = [];
  for (let seat = 0; seat < 8; seat++) {
    if (mask & (1 << seat)) seats.push(seat === ownSeat ? "You" : seatName(seat));
  }
  return seats;
}

// The flow state an answer was given to. Each opening of the flow (a game
// selected again after the lobby starts its revisions over) is told apart by
// its game and round as well as its revision.
function answerKey(flow) {
  return [flow.game, flow.round, flow.stateRevision].join(":");
}

// The flow's stage the page left for the room: its phase rather than its
// revision, so a seat coming or going while the rematch stays declined does
// not bring the flow back, and anything the host does next does.
function stageKey(flow) {
  return [flow.game, flow.round, flow.phase].join(":");
}

class PhonePage {
  constructor(doc, secret) {
    this.doc = doc;
    this.secret = secret;
    this.session = new PhoneSession();
    this.session.resumeFrom(savedSeat(localStorage));
    this.socket = null;
    this.connection = "open";
    this.retryMs = RETRY_FIRST_MS;
    this.droppedAt = null;   // when the room last answered before a drop
    this.retryTimer = 0;
    this.tabs = new OtherTabs(() => this.otherTabsChanged());
    this.answerTimer = 0;
    this.message = "";
    this.answered = "";      // the flow state the page last answered (answerKey)
    this.leftFor = "";       // the flow stage the page left for the room (stageKey)
    this.gameHooks = [];     // the hooks the last drawn game set
    this.endHold = "";       // watching, holding or done: see holdEnd
    this.lastCommand = null; // the last command sent: { game, words }
    this.held = null;        // a command the host's pause keeps until it ends: { game, words }
    this.endTimer = 0;
    this.sections = new Map();
    for (const module of gameModules()) this.mountGame(module);
    for (const button of doc.querySelectorAll("button[data-flow]")) {
      button.addEventListener("click", () => this.flowAction(button.dataset.flow));
    }
    this.element("try-again").textContent = TRY_AGAIN;
    this.element("try-again").addEventListener("click", () => this.tryAgain());
  }

  element(id) {
    return this.doc.getElementById(id);
  }

  // Each game draws into its own section, shown only while it is on, with
  // the host's texts from the kit.
  mountGame(module) {
    const section = this.doc.createElement("section");
    section.dataset.game = String(module.id);
    section.hidden = true;
    module.mount(section, {
      command: (kind, ...words) => this.command(kind, ...words), lastResult: () => this.session.commandResult, seatName, kit,
    });
    // While the host has paused the game its controls are shut: a press
    // that begins meanwhile (or a finger sliding onto another control) is
    // taken by no game, so nothing piles up to go at once afterwards. A
    // finger's release still reaches the game, so a hold ends when let go.
    for (const type of ["pointerdown", "pointermove", "click"]) {
      section.addEventListener(type, (event) => {
        if (!this.paused()) return;
        event.stopPropagation();
        event.preventDefault();
      }, true);
    }
    // The pause notice stays last, at the game's foot.
    this.element("games").insertBefore(section, this.element("paused"));
    this.sections.set(module.id, section);
  }

  connect() {
    const credential = resumeCredential(localStorage);
    const socket = new WebSocket("ws://" + location.host + "/session",
      ["talvex-v1", this.secret, "talvex-resume-v1." + credential]);
    socket.binaryType = "arraybuffer";
    socket.onopen = () => {
      this.tabs.entered();
      this.send(this.session.join());
    };
    socket.onmessage = (event) => {
      if (!(event.data instanceof ArrayBuffer)) return;
      this.roomAnswered();
      const what = this.session.receive(event.data);
      if (what === "full") {
        this.roomFull();
        return;
      }
      if (what === "response") {
        // An accepted command's wait for its view keeps the timer running.
        if (!this.session.awaiting) clearTimeout(this.answerTimer);
        this.message = this.keptByPause() ? "" : REFUSALS[this.session.lastResult] || "";
      } else if (what === "waiting") {
        clearTimeout(this.answerTimer);
        this.message = this.session.waitReason === WAIT_GAME_ON ? GAME_ON : "";
      }
      if (what === null) return;
      saveSeat(localStorage, this.session.resumeState());
      this.followFlow();
      this.show();
      this.sendHeld();
    };
    socket.onclose = (event) => {
      if (this.socket !== socket) return;
      this.socket = null;
      this.tabs.left();
      clearTimeout(this.answerTimer);
      this.session.dropped();
      this.answered = "";  // an answer in flight may be lost: offer it again
      this.message = "";
      if (event.code === ROOM_ENDED_CLOSE) {
        this.connection = "ended";
      } else if (event.code === ROOM_FULL_CLOSE) {
        this.connection = "full";
      } else if (this.tabs.elsewhere) {
        this.waitForOtherTab();
      } else {
        this.retryLater();
      }
      this.show();
    };
    this.socket = socket;
  }

  // Every seat is taken: the page lets the room go, so it holds no place
  // there, and joins again only when asked.
  roomFull() {
    const socket = this.socket;
    this.socket = null;
    clearTimeout(this.answerTimer);
    this.tabs.left();
    this.session.dropped();
    this.message = "";
    this.connection = "full";
    socket.close();
    this.show();
  }

  // A message from the room: the connection is back, and a later drop gets
  // the whole retry time again.
  roomAnswered() {
    this.connection = "open";
    this.droppedAt = null;
    this.retryMs = RETRY_FIRST_MS;
  }

  // Another attempt after a growing wait, while the retry time lasts.
  retryLater() {
    if (this.droppedAt === null) this.droppedAt = Date.now();
    if (Date.now() - this.droppedAt >= RETRY_FOR_MS) {
      this.connection = "lost";
      return;
    }
    this.connection = "retrying";
    this.connectAfter(this.retryMs);
    this.retryMs = Math.min(this.retryMs * 2, RETRY_LONGEST_MS);
  }

  connectAfter(ms) {
    clearTimeout(this.retryTimer);
    this.retryTimer = setTimeout(() => this.connect(), ms);
  }

  // Another tab of this phone holds the room: no retries against it, only a
  // check now and then that it is still there.
  waitForOtherTab() {
    this.connection = "elsewhere";
    this.droppedAt = null;  // not a drop: the retry time starts when one comes
    this.retryMs = RETRY_FIRST_MS;
    this.connectAfter(ELSEWHERE_CHECK_MS);
  }

  // Another tab entered or left the room. A tab that was not let in takes
  // its turn at once when the other one leaves, with the whole retry time
  // again should the room still hold the seat for a moment.
  otherTabsChanged() {
    const waiting = ["retrying", "lost", "elsewhere"].includes(this.connection);
    if (!waiting || this.socket !== null) return;
    if (this.tabs.elsewhere) {
      this.waitForOtherTab();
    } else if (this.connection === "elsewhere") {
      clearTimeout(this.retryTimer);
      this.droppedAt = Date.now();
      this.retryMs = RETRY_FIRST_MS;
      this.connect();
    }
    this.show();
  }

  tryAgain() {
    if (this.connection !== "lost" && this.connection !== "full") return;
    this.droppedAt = Date.now();
    this.retryMs = RETRY_FIRST_MS;
    this.connection = "retrying";
    this.show();
    this.connect();
  }

  send(bytes) {
    if (bytes === null || this.socket === null || this.socket.readyState !== WebSocket.OPEN) return false;
    this.socket.send(bytes);
    clearTimeout(this.answerTimer);
    this.answerTimer = setTimeout(() => {
      const joining = this.session.joining;
      if (this.session.noAnswer()) {
        this.answered = "";
        this.message = "No answer from the room yet.";
        this.show();
        // The room answers every join it can seat now or later (a phone
        // that comes while a game is on is told so at once and seated when
        // the game ends); one that finds no answer, say from a room that has
        // every seat taken, asks again until it answers.
        if (joining) this.send(this.session.join());
      }
    }, ANSWER_WAIT_MS);
    return true;
  }

  // A game module's control: one command, while nothing else waits;
  // whether it went. While the host has paused the game it is kept and
  // goes when the host is back.
  command(kind, ...words) {
    if (this.session.awaiting) return false;
    const game = this.session.view === null ? 0 : this.session.view.game;
    if (this.session.hostPaused) {
      this.held = { game, words: [kind, ...words] };
      this.show();
      return true;
    }
    const sent = this.send(this.session.command(kind, ...words));
    if (sent) this.lastCommand = { game, words: [kind, ...words] };
    this.show();
    return sent;
  }

  // The room refused the last command because the host has paused the
  // game: it is kept, to go again when the host is back.
  keptByPause() {
    if (this.session.lastResult !== RESULT_PAUSED || !this.session.hostPaused || this.lastCommand === null) {
      return false;
    }
    this.held = this.lastCommand;
    this.lastCommand = null;
    return true;
  }

  // The kept command, once the host is back and nothing else waits; not
  // when another game is on by then.
  sendHeld() {
    const held = this.held;
    if (held === null || this.session.hostPaused || this.session.awaiting || this.connection !== "open") return;
    this.held = null;
    if (this.session.view !== null && this.session.view.game === held.game) this.command(...held.words);
  }

  // The host has paused the game this page shows.
  paused() {
    return this.session.hostPaused && this.session.seat >= 0 && this.connection === "open";
  }

  // The flow's offers, none while the page's answer to this state of the
  // flow is on its way.
  offers() {
    const flow = this.session.openFlow();
    if (flow === null || answerKey(flow) === this.answered || this.backInRoom(flow)) return [];
    return flowOffers(flow, this.session.seat);
  }

  // The page left the flow's view for the room at this stage of the flow.
  backInRoom(flow) {
    return flow !== null && stageKey(flow) === this.leftFor;
  }

  answer(accept) {
    const flow = this.session.openFlow();
    if (flow === null || this.session.awaiting) return;
    if (this.send(this.session.command(COMMAND_REMATCH_ANSWER, accept ? ACCEPT : DECLINE))) {
      this.answered = answerKey(flow);
    }
  }

  // After every message: the last answer and the way back to the room last
  // as long as their flow.
  followFlow() {
    if (this.session.openFlow() !== null) return;
    this.answered = "";
    this.leftFor = "";
  }

  // "ready" and "rematch" accept, "leave" declines, "room" only changes
  // what the page shows.
  flowAction(action) {
    if (!this.offers().includes(action)) return;
    if (action === "room") {
      this.leftFor = stageKey(this.session.openFlow());
    } else {
      this.answer(action !== "leave");
    }
    this.show();
  }

  show() {
    const s = this.session.summary();
    const flow = this.session.openFlow();
    const data = this.doc.body.dataset;
    data.seat = String(s.seat);
    data.player = s.player === undefined ? "" : String(s.player);
    data.status = s.status;
    data.result = s.result;
    data.game = String(s.game);
    data.flow = flowPhaseName(flow);
    data.waiting = this.session.seat < 0 && this.session.waitReason === WAIT_GAME_ON ? "game" : "";
    for (const name of this.gameHooks) delete data[name];
    this.gameHooks = Object.keys(s.hooks);
    for (const [name, value] of Object.entries(s.hooks)) data[name] = value;
    this.showWho(s);
    this.showRoom();
    this.showGame(s);
    this.element("result").textContent = resultText(s.result);
    this.showFlow(flow);
    this.holdEnd(s);
    this.element("message").textContent = this.message;
    this.showPause();
    if (this.connection === "ended") this.showNoGame();
    this.showConnection();
  }

  showPause() {
    const paused = this.paused();
    this.doc.body.dataset.paused = paused ? "yes" : "no";
    this.element("paused").hidden = !paused;
    this.element("paused").textContent = paused ? HOST_PAUSED : "";
  }

  // A room its host ended holds no game: nothing under the notice may say
  // one goes on (a turn, a control, a rematch to answer).
  showNoGame() {
    for (const id of ["game-title", "unreadable", "piece", "flow"]) this.element(id).hidden = true;
    for (const section of this.sections.values()) section.hidden = true;
  }

  // A game that ends while the page watches it shows its final position,
  // with the end marked, on its own for END_HOLD_MS before the result line
  // and the flow come above it. A page that first sees the game already
  // over (loaded or back after the end) shows them at once.
  holdEnd(s) {
    const over = s.status === "won" || s.status === "draw";
    if (!over) {
      clearTimeout(this.endTimer);
      this.endHold = s.status === "playing" ? "watching" : "";
    } else if (this.endHold === "watching") {
      this.endHold = "holding";
      this.endTimer = setTimeout(() => {
        this.endHold = "done";
        this.show();
      }, END_HOLD_MS);
    }
    const held = over && this.endHold === "holding";
    this.element("result").hidden = held;
    if (held) this.element("flow").hidden = true;
  }

  // The notice at the top: nothing while the room is there.
  showConnection() {
    this.doc.body.dataset.connection = this.connection;
    this.element("try-again").hidden = this.connection !== "lost" && this.connection !== "full";
    this.element("who").hidden = this.connection === "full";
    if (this.connection === "open") {
      this.element("notice").hidden = true;
      return;
    }
    const texts = { ended: HOST_ENDED, elsewhere: ELSEWHERE, full: ROOM_FULL }[this.connection] || RECONNECTING;
    fillNotice(this.doc, texts, this.connection === "lost" ? RETRIES_FINISHED : texts.hint);
  }

  // Who the phone is (its seat's colour and name) and what it plays.
  showWho(s) {
    const who = this.element("who");
    who.dataset.seatColour = s.seat >= 0 ? String(s.seat) : "";
    this.element("seat").textContent = s.seat >= 0 ? "You are " + seatName(s.seat) : "Joining the room...";
    const module = s.status === "lobby" ? null : gameModule(s.game);
    const piece = module ? module.piece(s.player) : null;
    this.element("piece").hidden = piece === null;
    if (piece === null) return;
    this.element("piece-token").dataset.token = String(piece.token);
    this.element("piece-text").textContent = piece.text;
  }

  showRoom() {
    const view = this.session.view;
    const room = this.element("room");
    room.hidden = view === null || view.game !== 0 || this.connection === "ended";
    if (room.hidden) return;
    const w = view.words;
    // Away from the room's screens the host shows no game: the page says
    // the host stepped away, and that the seat waits for them.
    const away = w[13] === 1 && w[5] === 0;
    this.doc.body.dataset.host = away ? "away" : "here";
    const focus = w[5] > 0 ? w[5] : w[8];
    this.fillRoom(w[3], away ? "" : (w[5] > 0 ? "Selected: " : "On screen: ") + gameTitle(focus));
    this.element("room-hint").textContent = away ? HOST_AWAY : HOST_PICKS;
  }

  fillRoom(playerMask, gameLine) {
    this.element("players").textContent = "Players: " + seatsOf(playerMask, this.session.seat).join(", ");
    this.element("game").textContent = gameLine;
    this.element("game").hidden = gameLine === "";
  }

  showGame(s) {
    const playing = s.status !== "joining" && s.status !== "lobby";
    this.element("game-title").textContent = playing ? gameTitle(s.game) : "";
    this.element("game-title").hidden = !playing;
    this.element("unreadable").hidden = !playing || gameModule(s.game) !== null;
    for (const [id, section] of this.sections) {
      section.hidden = !playing || id !== s.game;
      // Without the room a control would send nothing, and while the host
      // has paused the game nothing may move on: they wait. A game's module
      // reads the seat as its view speaks of it.
      const blocked = this.session.awaiting || this.connection !== "open" || this.paused();
      if (section.hidden) continue;
      gameModule(id).draw(section, { ...s, seat: s.player }, blocked);
      // A control the game leaves open (the maze's pad, the rally's
      // buttons: held ones) reads shut while the host has paused the game.
      for (const button of section.querySelectorAll("button")) {
        if (this.paused() && !button.disabled) button.setAttribute("aria-disabled", "true");
        else button.removeAttribute("aria-disabled");
      }
    }
  }

  showFlow(flow) {
    const seat = this.session.seat;
    const text = flowText(flow, seat, seatName);
    this.element("flow").hidden = text === "";
    this.element("flow-state").textContent = text;
    const offers = this.offers();
    for (const button of this.doc.querySelectorAll("button[data-flow]")) {
      button.hidden = !offers.includes(button.dataset.flow);
      button.disabled = this.session.awaiting || this.connection !== "open";
    }
    if (this.backInRoom(flow)) this.showRoomInstead(flow);
  }

  // Back in the room after a declined rematch: the room's section, with the
  // players still there, in place of the finished game and its flow, until
  // the flow moves on. The seat's part in that game ("You play O") goes
  // with it.
  showRoomInstead(flow) {
    for (const id of ["flow", "game-title", "unreadable", "piece"]) this.element(id).hidden = true;
    for (const section of this.sections.values()) section.hidden = true;
    this.element("result").textContent = "";
    this.element("room").hidden = this.connection === "ended";
    this.fillRoom(flow.connectedMask, "Selected: " + gameTitle(flow.game));
    this.element("room-hint").textContent = HOST_PICKS;
  }
}

function start(doc) {
  doc.title = PROGRAM_NAME;
  doc.getElementById("title").textContent = PROGRAM_NAME;
  const secret = secretFromHash(location.hash);
  if (secret === null) {
    // Only the private link gets a phone in; nothing here could wait for it.
    doc.body.dataset.connection = "no-invite";
    doc.getElementById("who").hidden = true;
    fillNotice(doc, NO_INVITE, NO_INVITE.hint);
    return;
  }
  const page = new PhonePage(doc, secret);
  page.show();
  page.connect();
}

start(document);
