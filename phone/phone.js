// The phone's page: joins the room from the private link, keeps its seat,
// shows the room and plays tic-tac-toe.
//
// Every message with the room is one envelope of 36 big-endian 32-bit words
// (144 bytes). The page sends joins (kind 1) and commands (kind 2) and reads
// responses (3), view chunks (4) and end-of-game chunks (5). An incoming
// envelope that fails any check of the codec is dropped unseen.
//
// The room secret from "#secret=" is only ever handed to the WebSocket; it
// is never written to the console or to storage. The resume credential,
// which brings a dropped phone back to its seat, and that seat live in the
// room's localStorage, shared by the page's tabs: the link opened again in a
// new tab takes the same seat back.

// ---------------------------------------------------------------------------
// Envelope codec.

export const ENVELOPE_BYTES = 144;
export const ENVELOPE_WORDS = 36;
export const MAGIC = 0x4d455445;
export const PAYLOAD_WORDS = 16;

// The named words 0..17, in wire order; payload words 18..33, checksum 34,
// word count 35 follow.
export const FIELDS = [
  "magic", "version", "kind", "game_id", "pack_id", "rules_version", "snapshot_version",
  "session_epoch", "connection_handle", "seat_handle", "sequence", "ack", "simulation_turn",
  "payload_count", "chunk_index", "chunk_count", "authoritative_revision", "authoritative_hash",
];

// Codec results.
export const CODEC_OK = 0;
export const CODEC_BAD_MAGIC = 1;
export const CODEC_BAD_VERSION = 2;
export const CODEC_BAD_SIZE = 3;
export const CODEC_BAD_KIND = 4;
export const CODEC_BAD_PAYLOAD = 5;
export const CODEC_OUT_OF_RANGE = 6;
export const CODEC_BAD_CHECKSUM = 7;

// Fields that may not be negative in an envelope the page builds.
const NON_NEGATIVE = [
  "game_id", "pack_id", "rules_version", "snapshot_version", "session_epoch", "connection_handle",
  "sequence", "ack", "simulation_turn", "chunk_index", "chunk_count", "authoritative_revision",
];

// A fresh envelope: magic, version 1, no seat, 36 words, everything else 0.
export function emptyEnvelope() {
  const envelope = {};
  for (const name of FIELDS) envelope[name] = 0;
  envelope.magic = MAGIC;
  envelope.version = 1;
  envelope.seat_handle = -1;
  envelope.payload = new Array(PAYLOAD_WORDS).fill(0);
  envelope.checksum = 0;
  envelope.word_count = ENVELOPE_WORDS;
  return envelope;
}

// Kinds 0..6 travel as themselves, anything else as 7.
function kindToWire(kind) {
  return kind >= 0 && kind <= 6 ? kind : 7;
}

// Words 0..35 of an envelope as signed 32-bit integers.
function wireWords(envelope) {
  const words = FIELDS.map((name) => envelope[name] | 0);
  words[2] = kindToWire(envelope.kind | 0);
  for (const word of envelope.payload) words.push(word | 0);
  words.push(envelope.checksum | 0, envelope.word_count | 0);
  return words;
}

// h = 29, then h * 31 + word over words 0..33 and word 35, wrapping at 32
// bits; the checksum word itself is left out.
export function envelopeChecksum(envelope) {
  const words = wireWords(envelope);
  let h = 29;
  for (let i = 0; i < 34; i++) h = (Math.imul(h, 31) + words[i]) >>> 0;
  return (Math.imul(h, 31) + words[35]) >>> 0;
}

function payloadTailClear(envelope) {
  for (let i = envelope.payload_count; i < PAYLOAD_WORDS; i++) {
    if ((envelope.payload[i] | 0) !== 0) return false;
  }
  return true;
}

// Checks an envelope the page is about to send and seals it (magic,
// version, word count, checksum). Returns a codec result.
export function finaliseEnvelope(envelope) {
  const count = envelope.payload_count;
  if (!Number.isInteger(count) || count < 0 || count > PAYLOAD_WORDS) return CODEC_BAD_PAYLOAD;
  if (NON_NEGATIVE.some((name) => envelope[name] < 0)) return CODEC_OUT_OF_RANGE;
  if (envelope.seat_handle < -1 || envelope.seat_handle > 7) return CODEC_OUT_OF_RANGE;
  if (!payloadTailClear(envelope)) return CODEC_BAD_PAYLOAD;
  envelope.magic = MAGIC;
  envelope.version = 1;
  envelope.word_count = ENVELOPE_WORDS;
  envelope.checksum = envelopeChecksum(envelope) | 0;
  return CODEC_OK;
}

// The 144 bytes of an envelope, or null when it does not pass finalise.
export function encodeEnvelope(envelope) {
  if (finaliseEnvelope(envelope) !== CODEC_OK) return null;
  const bytes = new Uint8Array(ENVELOPE_BYTES);
  const view = new DataView(bytes.buffer);
  wireWords(envelope).forEach((word, i) => view.setInt32(4 * i, word, false));
  return bytes;
}

// Reads a received message: { code, envelope }, the envelope holding every
// field even when a check failed (null only for a wrong length).
export function decodeEnvelope(data) {
  const bytes = data instanceof Uint8Array ? data : new Uint8Array(data);
  if (bytes.length !== ENVELOPE_BYTES) return { code: CODEC_BAD_SIZE, envelope: null };
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const words = [];
  for (let i = 0; i < ENVELOPE_WORDS; i++) words.push(view.getInt32(4 * i, false));
  const envelope = emptyEnvelope();
  FIELDS.forEach((name, i) => { envelope[name] = words[i]; });
  envelope.payload = words.slice(18, 34);
  envelope.checksum = words[34];
  envelope.word_count = words[35];
  const code = checkDecoded(envelope, words[2] >>> 0);
  return { code, envelope };
}

function checkDecoded(envelope, wireKind) {
  if (wireKind >= 8) return CODEC_BAD_KIND;
  if (envelope.magic !== MAGIC) return CODEC_BAD_MAGIC;
  if (envelope.version !== 1) return CODEC_BAD_VERSION;
  if (envelope.word_count !== ENVELOPE_WORDS) return CODEC_BAD_SIZE;
  if (envelope.payload_count < 0 || envelope.payload_count > PAYLOAD_WORDS) return CODEC_BAD_PAYLOAD;
  if (envelope.seat_handle < -1 || envelope.seat_handle > 7) return CODEC_OUT_OF_RANGE;
  if (envelope.session_epoch < 0 || envelope.sequence < 0) return CODEC_OUT_OF_RANGE;
  if (envelope.chunk_index < 0 || envelope.chunk_count < 0) return CODEC_OUT_OF_RANGE;
  if (!payloadTailClear(envelope)) return CODEC_BAD_PAYLOAD;
  if ((envelopeChecksum(envelope) | 0) !== envelope.checksum) return CODEC_BAD_CHECKSUM;
  return CODEC_OK;
}

// ---------------------------------------------------------------------------
// Views: the room view (game 0) and tic-tac-toe's, each hashed by the host
// as h = revision * 31 + seat * 37 + seed, then h * 43 + word.

const ROOM_VIEW = { game: 0, words: 16, seed: 23 };
const TTT_VIEW = { game: 1, words: 14, seed: 29 };

export function viewHash(seed, revision, seat, words) {
  let h = (Math.imul(revision, 31) + Math.imul(seat, 37) + seed) >>> 0;
  for (const word of words) h = (Math.imul(h, 43) + word) >>> 0;
  return h | 0;
}

function knownView(game) {
  if (game === ROOM_VIEW.game) return ROOM_VIEW;
  if (game === TTT_VIEW.game) return TTT_VIEW;
  return null;
}

// ---------------------------------------------------------------------------
// The phone's side of the session, without the page: which seat it holds,
// what it sends next and what the room last showed it.

export const KIND_JOIN = 1;
export const KIND_COMMAND = 2;
export const KIND_RESPONSE = 3;
export const KIND_VIEW = 4;
export const KIND_TERMINAL = 5;
export const COMMAND_PLACE = 2;

const IDENTITY_WORDS = ["game_id", "pack_id", "rules_version", "snapshot_version"];
// The identity words of a room with no game selected.
const ROOM_IDENTITY = { game_id: 0, pack_id: 0, rules_version: 1, snapshot_version: 1 };

function isResumeState(state) {
  if (state === null || typeof state !== "object" || typeof state.identity !== "object") return false;
  if (!Number.isInteger(state.seat) || state.seat < 0 || state.seat > 7 || state.identity === null) return false;
  return IDENTITY_WORDS.every((name) => {
    const word = state.identity[name];
    return Number.isInteger(word) && word >= 0 && word <= 0x7fffffff;
  });
}

export class PhoneSession {
  constructor() {
    this.connection = 0;  // 0 until the room names it
    this.seat = -1;
    this.epoch = 0;       // 0 names the room's current epoch in a join
    this.ack = 0;         // the room's count of this seat's commands
    this.identity = { ...ROOM_IDENTITY };
    this.awaiting = false;  // a join or command waits for its response
    this.unanswered = false;  // that wait ran out: take the identity from the next view
    this.lastResult = -1;
    this.view = null;       // { game, revision, words }
    this.chunks = null;     // view chunks being gathered
    this.joining = false;   // a join waits for its response
    this.rejoins = 0;       // joins naming the seat since the last response
  }

  // A join: a first one asks for any seat, a later one names its seat and
  // connection. The room ignores a join whose identity is not the room's
  // own, and a page that was away does not know whether the game it left is
  // still on: every second join naming the seat carries the identity of the
  // room with no game. Returns the bytes to send.
  join() {
    const envelope = emptyEnvelope();
    envelope.kind = KIND_JOIN;
    if (this.seat >= 0) {
      Object.assign(envelope, this.rejoins % 2 === 0 ? this.identity : ROOM_IDENTITY);
      envelope.connection_handle = this.connection;
      envelope.seat_handle = this.seat;
      this.rejoins += 1;
    } else {
      envelope.rules_version = 1;
      envelope.snapshot_version = 1;
    }
    this.joining = true;
    return this.sent(encodeEnvelope(envelope));
  }

  // A place command for the cell, or null while the page has no seat.
  place(cell) {
    if (this.seat < 0 || this.connection < 1) return null;
    const envelope = emptyEnvelope();
    envelope.kind = KIND_COMMAND;
    Object.assign(envelope, this.identity);
    envelope.session_epoch = this.epoch;
    envelope.connection_handle = this.connection;
    envelope.seat_handle = this.seat;
    envelope.sequence = this.ack + 1;
    envelope.payload_count = 2;
    envelope.payload[0] = COMMAND_PLACE;
    envelope.payload[1] = cell;
    return this.sent(encodeEnvelope(envelope));
  }

  sent(bytes) {
    if (bytes !== null) {
      this.awaiting = true;
      this.unanswered = false;
    }
    return bytes;
  }

  // The wait for a response ran out.
  noAnswer() {
    if (!this.awaiting) return false;
    this.awaiting = false;
    this.unanswered = true;
    return true;
  }

  // The socket dropped: whatever was in flight will not be answered.
  dropped() {
    this.awaiting = false;
    this.joining = false;
    this.chunks = null;
  }

  // Takes a received message. Returns what it was ("response" or a whole
  // "view") or null when it was dropped or changed nothing on the page.
  receive(data) {
    const { code, envelope } = decodeEnvelope(data);
    if (code !== CODEC_OK) return null;
    switch (envelope.kind) {
      case KIND_RESPONSE: return this.response(envelope);
      case KIND_VIEW: return this.viewChunk(envelope);
      case KIND_TERMINAL: return this.terminalChunk(envelope);
      default: return null;
    }
  }

  takeIdentity(envelope) {
    this.identity = {
      game_id: envelope.game_id, pack_id: envelope.pack_id,
      rules_version: envelope.rules_version, snapshot_version: envelope.snapshot_version,
    };
    this.epoch = envelope.session_epoch;
  }

  // Every response resynchronises the page: the next sequence is ack + 1
  // whatever the result, since a refusal may or may not have used one.
  response(envelope) {
    if (envelope.payload_count !== 2 || envelope.seat_handle < 0 || envelope.connection_handle < 1) return null;
    this.connection = envelope.connection_handle;
    this.seat = envelope.seat_handle;
    this.ack = envelope.ack;
    this.takeIdentity(envelope);
    this.lastResult = envelope.payload[0];
    this.awaiting = false;
    this.unanswered = false;
    this.joining = false;
    this.rejoins = 0;
    return "response";
  }

  // Whether an envelope is addressed to this page's seat; after an
  // unanswered request the next view names the seat the room gave it.
  addressedHere(envelope) {
    if (this.unanswered && envelope.seat_handle >= 0 && envelope.connection_handle >= 1) {
      this.connection = envelope.connection_handle;
      this.seat = envelope.seat_handle;
      this.unanswered = false;
      return true;
    }
    return this.seat >= 0 && envelope.seat_handle === this.seat;
  }

  viewChunk(envelope) {
    const count = envelope.chunk_count;
    if (count < 1 || count > 4 || envelope.chunk_index >= count) return null;
    if (!this.addressedHere(envelope)) return null;
    this.takeIdentity(envelope);
    const key = [envelope.game_id, envelope.authoritative_revision, envelope.authoritative_hash, count].join(":");
    if (this.chunks === null || this.chunks.key !== key) this.chunks = { key, parts: new Array(count).fill(null) };
    this.chunks.parts[envelope.chunk_index] = envelope.payload.slice(0, envelope.payload_count);
    if (this.chunks.parts.some((part) => part === null)) return null;
    const words = this.chunks.parts.flat();
    this.chunks = null;
    const known = knownView(envelope.game_id);
    if (known !== null) {
      if (words.length !== known.words) return null;
      const hash = viewHash(known.seed, envelope.authoritative_revision, envelope.seat_handle, words);
      if (hash !== envelope.authoritative_hash) return null;
    }
    this.view = { game: envelope.game_id, revision: envelope.authoritative_revision, words };
    return "view";
  }

  // End-of-game chunks carry nothing the page shows beyond its view, but
  // they are sent to its seat, so their identity words count.
  terminalChunk(envelope) {
    if (this.addressedHere(envelope)) this.takeIdentity(envelope);
    return null;
  }

  // What a reloaded page needs to take its seat back: the seat and the
  // identity words its join must carry. The room hands the same resume
  // credential the same connection, and a seat is held by its connection,
  // so a first join from a reloaded page would be refused for good. null
  // while the page has no seat.
  resumeState() {
    return this.seat >= 0 ? { seat: this.seat, identity: { ...this.identity } } : null;
  }

  // Takes a resumeState back, so the next join names the seat; false, with
  // nothing changed, for anything that is not one.
  resumeFrom(state) {
    if (!isResumeState(state)) return false;
    this.seat = state.seat;
    this.connection = 0;  // a join may leave it out; the response names it
    this.identity = { ...state.identity };
    return true;
  }

  // What the page shows, as plain values.
  summary() {
    const out = { seat: this.seat, status: "joining", turn: "", board: "", winner: "", result: "" };
    if (this.seat < 0 || this.view === null) return out;
    if (this.view.game === 0) {
      out.status = "lobby";
      return out;
    }
    out.status = "playing";
    if (this.view.game !== TTT_VIEW.game) return out;
    const w = this.view.words;
    out.board = w.slice(1, 10).join("");
    out.turn = String(w[10]);
    if (w[13] === 1) {
      out.status = "won";
      out.winner = String(w[11]);
      out.result = w[11] === this.seat ? "won" : "lost";
    } else if (w[13] === 2) {
      out.status = "draw";
      out.result = "draw";
    }
    return out;
  }
}

// ---------------------------------------------------------------------------
// The page.

export const ANSWER_WAIT_MS = 3000;
const SECRET = /^#secret=([0-9a-f]{64})$/;
const CREDENTIAL_KEY = "talvex-resume";
const SEAT_KEY = "talvex-seat";
const GAME_TITLES = ["", "Tic-Tac-Toe", "Go Fish", "Maze Bombers", "Checkers", "Naval Grid", "Word Match",
  "Sketch Guess", "Caption Party", "Chess", "Overhead Rally"];
const SEAT_NAMES = ["Blue", "Red", "Gold", "Mint", "Purple", "Green", "Pink", "Orange"];
const REFUSALS = {
  9: "Wait for your turn.",
  10: "That square is taken.",
  12: "The round is over.",
};

export function secretFromHash(hash) {
  const match = SECRET.exec(hash);
  return match ? match[1] : null;
}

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

function gameTitle(id) {
  return GAME_TITLES[id] || (id > 0 ? "Game " + id : "No game yet");
}

function seatsOf(mask) {
  const seats = [];
  for (let seat = 0; seat < 8; seat++) {
    if (mask & (1 << seat)) seats.push(seat === 0 ? "Host" : SEAT_NAMES[seat]);
  }
  return seats;
}

class PhonePage {
  constructor(doc, secret) {
    this.doc = doc;
    this.secret = secret;
    this.session = new PhoneSession();
    this.session.resumeFrom(savedSeat(localStorage));
    this.socket = null;
    this.retryMs = 500;
    this.answerTimer = 0;
    this.message = "";
    this.cells = Array.from(doc.querySelectorAll("button[data-cell]"));
    for (const cell of this.cells) cell.addEventListener("click", () => this.tap(Number(cell.dataset.cell)));
  }

  element(id) {
    return this.doc.getElementById(id);
  }

  connect() {
    const credential = resumeCredential(localStorage);
    const socket = new WebSocket("ws://" + location.host + "/session",
      ["talvex-v1", this.secret, "talvex-resume-v1." + credential]);
    socket.binaryType = "arraybuffer";
    socket.onopen = () => {
      this.retryMs = 500;
      this.send(this.session.join());
    };
    socket.onmessage = (event) => {
      if (!(event.data instanceof ArrayBuffer)) return;
      const what = this.session.receive(event.data);
      if (what === "response") {
        clearTimeout(this.answerTimer);
        this.message = REFUSALS[this.session.lastResult] || "";
      }
      if (what !== null) {
        saveSeat(localStorage, this.session.resumeState());
        this.show();
      }
    };
    socket.onclose = () => {
      if (this.socket !== socket) return;
      this.socket = null;
      clearTimeout(this.answerTimer);
      this.session.dropped();
      this.message = "Connection lost. Reconnecting...";
      this.show();
      setTimeout(() => this.connect(), this.retryMs);
      this.retryMs = Math.min(this.retryMs * 2, 8000);
    };
    this.socket = socket;
  }

  send(bytes) {
    if (bytes === null || this.socket === null || this.socket.readyState !== WebSocket.OPEN) return;
    this.socket.send(bytes);
    clearTimeout(this.answerTimer);
    this.answerTimer = setTimeout(() => {
      const joining = this.session.joining;
      if (this.session.noAnswer()) {
        this.message = "No answer from the room yet.";
        this.show();
        // The room answers no join it refuses, for instance a new seat
        // while a game is on, or an identity that is no longer the room's:
        // ask again until it answers.
        if (joining) this.send(this.session.join());
      }
    }, ANSWER_WAIT_MS);
  }

  tap(cell) {
    if (!this.canPlace(cell)) return;
    this.send(this.session.place(cell));
    this.show();
  }

  canPlace(cell) {
    const s = this.session.summary();
    return s.status === "playing" && s.turn === String(s.seat) && s.board[cell] === "0" && !this.session.awaiting;
  }

  show() {
    const s = this.session.summary();
    const data = this.doc.body.dataset;
    data.seat = String(s.seat);
    data.status = s.status;
    data.turn = s.turn;
    data.board = s.board;
    data.winner = s.winner;
    data.result = s.result;
    this.element("seat").textContent = s.seat >= 0 ? "You are " + SEAT_NAMES[s.seat] : "Joining the room...";
    this.showRoom();
    this.showBoard(s);
    this.element("turn").textContent = this.turnText(s);
    this.element("result").textContent = this.resultText(s);
    this.element("message").textContent = this.message;
  }

  showRoom() {
    const view = this.session.view;
    const room = this.element("room");
    room.hidden = view === null || view.game !== 0;
    if (room.hidden) return;
    const w = view.words;
    const focus = w[5] > 0 ? w[5] : w[8];
    this.element("players").textContent = "Players: " + seatsOf(w[3]).join(", ");
    this.element("game").textContent = (w[5] > 0 ? "Selected: " : "On screen: ") + gameTitle(focus);
  }

  showBoard(s) {
    const board = this.element("board");
    board.hidden = s.board === "";
    this.cells.forEach((button, i) => {
      const mark = s.board[i] || "0";
      button.textContent = mark === "1" ? "X" : mark === "2" ? "O" : "";
      button.dataset.mark = mark;
      button.disabled = !this.canPlace(i);
    });
  }

  turnText(s) {
    if (s.status !== "playing" || s.turn === "") return "";
    return s.turn === String(s.seat) ? "Your turn" : "Their turn";
  }

  resultText(s) {
    if (s.result === "won") return "You won!";
    if (s.result === "lost") return "You lost.";
    if (s.result === "draw") return "It's a draw.";
    return "";
  }
}

function start(doc) {
  const secret = secretFromHash(location.hash);
  if (secret === null) {
    doc.getElementById("message").textContent = "Open the private join link shown on the big screen.";
    return;
  }
  const page = new PhonePage(doc, secret);
  page.show();
  page.connect();
}

if (typeof document !== "undefined") start(document);
