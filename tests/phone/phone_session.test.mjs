// The phone page's codec and session logic under node's test runner: the
// envelope goldens computed outside the project, the decoder's checks in
// their order, how the page joins, commands and resynchronises, the one
// command builder, and the end-of-game flow as the page reads and words it.
import { test } from "node:test";
import assert from "node:assert/strict";
import * as codec from "../../phone/envelope.js";
import * as flow from "../../phone/flow.js";
import * as session from "../../phone/session.js";
import { gameModule } from "../../phone/games/index.js";
import ticTacToe from "../../phone/games/tic_tac_toe.js";
import mazeBombers from "../../phone/games/maze_bombers.js";
import { winnersLine, winnersOutcome } from "../../phone/games/seats.js";

const phone = { ...codec, ...session };
const ROOM_HASH = session.ROOM_VIEW.hash;
const TTT_HASH = ticTacToe.view.hash;
// A game the page has no module for (a shared-table game): its views are
// taken unread.
const UNREAD = 21;
assert.equal(gameModule(UNREAD), null);

const ANSWER_HEX =
  "4d4554450000000100000003000000000000000000000001000000010000000100000002000000010000000100000000" +
  "000000000000000200000000000000000000000000000000000000000000000200000000000000000000000000000000" +
  "0000000000000000000000000000000000000000000000000000000000000000000000000000000058d4e82b00000024";
const ROOM_VIEW = [1, 1, 1, 3, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0];

const hex = (bytes) => Buffer.from(bytes).toString("hex");
const bytesOf = (text) => new Uint8Array(Buffer.from(text, "hex"));

function envelope(fields) {
  const e = phone.emptyEnvelope();
  const { payload, ...rest } = fields;
  Object.assign(e, rest);
  if (payload) payload.forEach((word, i) => { e.payload[i] = word; });
  return e;
}

function encoded(fields) {
  const bytes = phone.encodeEnvelope(envelope(fields));
  assert.notEqual(bytes, null);
  return bytes;
}

// A view chunk as the host sends it to seat 1 on connection 2.
function viewChunk(game, revision, words, extra = {}) {
  return encoded({
    kind: 4, game_id: game, rules_version: 1, snapshot_version: 1, session_epoch: 1,
    connection_handle: 2, seat_handle: 1, chunk_count: 1, authoritative_revision: revision,
    authoritative_hash: phone.viewHash(game === 0 ? ROOM_HASH : TTT_HASH, revision, 1, words),
    payload_count: words.length, payload: words, ...extra,
  });
}

function tttWords(board, turn, winner, status) {
  const cells = board.split("").map(Number);
  return [1, ...cells, turn, winner, cells.filter((c) => c !== 0).length, status];
}

// Overwrites word i of a message and returns it.
function withWord(bytes, i, value) {
  const copy = new Uint8Array(bytes);
  new DataView(copy.buffer).setInt32(4 * i, value, false);
  return copy;
}

test("goldens: the reset envelope, a phone's join and the room's answer", () => {
  assert.equal(hex(encoded({}).slice(136)), "f9cbd6ec00000024");
  const join = { kind: 1, rules_version: 1, snapshot_version: 1, sequence: 1 };
  assert.equal(hex(encoded({ ...join, session_epoch: 1 }).slice(136, 140)), "16a1776d");
  assert.equal(hex(encoded({ ...join, session_epoch: 0 }).slice(136, 140)), "25d0700e");

  const { code, envelope: answer } = phone.decodeEnvelope(bytesOf(ANSWER_HEX));
  assert.equal(code, phone.CODEC_OK);
  assert.deepEqual(
    [answer.kind, answer.session_epoch, answer.connection_handle, answer.seat_handle, answer.sequence, answer.ack],
    [3, 1, 2, 1, 1, 0]);
  assert.deepEqual(answer.payload.slice(0, answer.payload_count), [0, 2]);
  assert.equal(hex(phone.encodeEnvelope(answer)), ANSWER_HEX);

  // The room view that follows the answer: its hash, and the chunk's checksum.
  assert.equal(phone.viewHash(ROOM_HASH, 2, 1, ROOM_VIEW) >>> 0, 0x6108209d);
  assert.equal(phone.viewHash(ROOM_HASH, 2, 1, ROOM_VIEW.map((w, i) => (i === 8 ? 0 : w))) >>> 0, 0x176146fa);
  assert.equal(hex(viewChunk(0, 2, ROOM_VIEW).slice(136, 140)), "aa4df604");
});

test("decoding stops at the first failed check", () => {
  const good = encoded({ kind: 2, seat_handle: 3, sequence: 4, payload_count: 2, payload: [2, 5] });
  const resealed = (fields) => phone.encodeEnvelope(Object.assign(phone.decodeEnvelope(good).envelope, fields));
  const cases = [
    ["kind 9 with a bad magic", withWord(withWord(good, 2, 9), 0, 1), phone.CODEC_BAD_KIND],
    ["kind -1 read unsigned", withWord(good, 2, -1), phone.CODEC_BAD_KIND],
    ["a bad magic", withWord(good, 0, 7), phone.CODEC_BAD_MAGIC],
    ["version 2", withWord(good, 1, 2), phone.CODEC_BAD_VERSION],
    ["word count 35", withWord(good, 35, 35), phone.CODEC_BAD_SIZE],
    ["payload count 17 before the seat", withWord(withWord(good, 13, 17), 9, 8), phone.CODEC_BAD_PAYLOAD],
    ["seat 8", withWord(good, 9, 8), phone.CODEC_OUT_OF_RANGE],
    ["seat -2", withWord(good, 9, -2), phone.CODEC_OUT_OF_RANGE],
    ["a negative sequence", withWord(good, 10, -1), phone.CODEC_OUT_OF_RANGE],
    ["payload word 5 past a count of 2", withWord(good, 18 + 5, 1), phone.CODEC_BAD_PAYLOAD],
    ["a bad checksum", withWord(good, 34, 12345), phone.CODEC_BAD_CHECKSUM],
    ["a changed word under the checksum", withWord(good, 12, 1), phone.CODEC_BAD_CHECKSUM],
    ["143 bytes", good.slice(0, 143), phone.CODEC_BAD_SIZE],
    ["145 bytes", new Uint8Array([...good, 0]), phone.CODEC_BAD_SIZE],
    ["a negative hash", resealed({ authoritative_hash: -5 }), phone.CODEC_OK],
    ["a negative ack sealed by hand", (() => {
      const e = phone.decodeEnvelope(good).envelope;
      e.ack = -1;
      e.checksum = phone.envelopeChecksum(e) | 0;
      const words = [...phone.FIELDS.map((n) => e[n]), ...e.payload, e.checksum, e.word_count];
      const out = new Uint8Array(144);
      words.forEach((w, i) => new DataView(out.buffer).setInt32(4 * i, w, false));
      return out;
    })(), phone.CODEC_OK],
  ];
  for (const [name, bytes, expected] of cases) {
    assert.equal(phone.decodeEnvelope(bytes).code, expected, name);
  }
  // The encoder refuses what the decoder would let through.
  assert.equal(phone.encodeEnvelope(envelope({ ack: -1 })), null);
  assert.equal(phone.encodeEnvelope(envelope({ seat_handle: 8 })), null);
  assert.equal(phone.encodeEnvelope(envelope({ payload_count: 1, payload: [0, 3] })), null);
  assert.equal(phone.encodeEnvelope(envelope({ payload_count: 17 })), null);
});

test("random envelopes survive a round trip", () => {
  let seed = 12345;
  const next = () => { seed = (Math.imul(seed, 1103515245) + 12345) | 0; return seed; };
  const small = () => (next() >>> 8) % 1000;
  for (let n = 0; n < 500; n++) {
    const count = (next() >>> 4) % 17;
    const fields = {
      kind: (next() >>> 4) % 8, game_id: small(), pack_id: small(), rules_version: small(),
      snapshot_version: small(), session_epoch: small(), connection_handle: small(),
      seat_handle: ((next() >>> 4) % 9) - 1, sequence: small(), ack: small(), simulation_turn: small(),
      chunk_index: small(), chunk_count: small(), authoritative_revision: small(), authoritative_hash: next(),
      payload_count: count, payload: Array.from({ length: count }, () => next()),
    };
    const bytes = encoded(fields);
    const { code, envelope: back } = phone.decodeEnvelope(bytes);
    assert.equal(code, phone.CODEC_OK);
    for (const [name, value] of Object.entries(fields)) {
      if (name !== "payload") assert.equal(back[name], value, name);
    }
    assert.deepEqual(back.payload.slice(0, count), fields.payload);
    assert.equal(hex(phone.encodeEnvelope(back)), hex(bytes));
  }
});

test("the page joins with epoch 0, takes its seat and commands at ack + 1", () => {
  const s = new phone.PhoneSession();
  const join = phone.decodeEnvelope(s.join());
  assert.equal(join.code, phone.CODEC_OK);
  const j = join.envelope;
  assert.deepEqual(
    [j.kind, j.game_id, j.pack_id, j.rules_version, j.snapshot_version, j.session_epoch,
      j.connection_handle, j.seat_handle, j.sequence, j.payload_count],
    [1, 0, 0, 1, 1, 0, 0, -1, 0, 0]);
  assert.equal(s.summary().status, "joining");

  assert.equal(s.receive(bytesOf(ANSWER_HEX)), "response");
  assert.deepEqual([s.connection, s.seat, s.epoch, s.ack], [2, 1, 1, 0]);
  assert.equal(s.receive(viewChunk(0, 2, ROOM_VIEW)), "view");
  assert.equal(s.summary().status, "lobby");

  assert.equal(s.receive(viewChunk(1, 5, tttWords("100000000", 1, -1, 0))), "view");
  assert.deepEqual(s.summary(), {
    seat: 1, status: "playing", result: "", game: 1, player: 1,
    hooks: { board: "100000000", turn: "1", winner: "" },
  });
  const c = phone.decodeEnvelope(s.command(2, 4)).envelope;
  assert.deepEqual(
    [c.kind, c.game_id, c.pack_id, c.rules_version, c.snapshot_version, c.session_epoch,
      c.connection_handle, c.seat_handle, c.sequence],
    [2, 1, 0, 1, 1, 1, 2, 1, 1]);
  assert.deepEqual(c.payload.slice(0, c.payload_count), [2, 4]);
  assert.equal(s.awaiting, true);

  // Any response, a refusal included, sets the next sequence to ack + 1.
  const refusal = encoded({
    kind: 3, game_id: 1, rules_version: 1, snapshot_version: 1, session_epoch: 1, connection_handle: 2,
    seat_handle: 1, sequence: 1, ack: 5, payload_count: 2, payload: [6, 9],
  });
  assert.equal(s.receive(refusal), "response");
  assert.equal(s.lastResult, 6);
  assert.equal(s.awaiting, false);
  assert.equal(phone.decodeEnvelope(s.command(2, 4)).envelope.sequence, 6);

  const lost = viewChunk(1, 9, tttWords("111220000", 0, 0, 1));
  assert.equal(s.receive(lost), "view");
  assert.deepEqual(s.summary(), {
    seat: 1, status: "won", result: "lost", game: 1, player: 1,
    hooks: { board: "111220000", turn: "0", winner: "0" },
  });
  assert.equal(s.receive(viewChunk(1, 10, tttWords("121212121", 0, -1, 2))), "view");
  assert.equal(s.summary().status, "draw");
  assert.equal(s.summary().result, "draw");
});

// A game that numbers its players, played from seat 3 by its second player:
// the chunks name the player number (+ 1), the hash takes it as its seat
// term, and the page reads its turn and its result as that player's. A chunk
// without the number, hashed for the seat, is a view of seat 3 itself.
test("a view speaks of the seat by the player number its chunks carry", () => {
  const s = new phone.PhoneSession();
  s.receive(bytesOf(ANSWER_HEX));
  s.seat = 3;
  const chunk = (revision, words, number, hashedFor) => encoded({
    kind: 4, game_id: 1, rules_version: 1, snapshot_version: 1, session_epoch: 1, connection_handle: 2,
    seat_handle: 3, chunk_count: 1, authoritative_revision: revision, simulation_turn: number << phone.VIEW_NUMBER_SHIFT,
    authoritative_hash: phone.viewHash(TTT_HASH, revision, hashedFor, words),
    payload_count: words.length, payload: words,
  });
  assert.equal(s.receive(chunk(5, tttWords("100000000", 1, -1, 0), 2, 1)), "view");
  assert.deepEqual(s.summary(), {
    seat: 3, status: "playing", result: "", game: 1, player: 1,
    hooks: { board: "100000000", turn: "1", winner: "" },
  });
  assert.equal(s.receive(chunk(6, tttWords("110222100", 0, 1, 1), 2, 1)), "view");
  assert.equal(s.summary().result, "won");
  // Hashed for another number than the one it names: dropped.
  assert.equal(s.receive(chunk(7, tttWords("110222110", 0, 1, 1), 2, 3)), null);
  assert.equal(s.receive(chunk(7, tttWords("110222110", 0, 1, 1), 0, 3)), "view");
  assert.equal(s.summary().player, 3);
});

// Maze bombers played by seats {0, 3, 5}: the page in seat 3 is player 1,
// and the chunks also carry the seat every player sits in (three bits a
// player, the seat less the number), so each player and each bomb on the
// arena takes its seat's colour, not its player number's.
test("a view names and colours every player by the seat it sits in", () => {
  const s = new phone.PhoneSession();
  s.receive(bytesOf(ANSWER_HEX));
  s.seat = 3;
  const words = new Array(56).fill(0);
  Object.assign(words, { 0: 1, 1: 1, 5: 0b111 });
  const player = (x, y) => x + 16 * y + 256 + 512;
  [player(1, 1), player(7, 1), player(1, 5)].forEach((word, i) => { words[15 + i] = word; });
  words.fill(-1, 31, 35);
  words[31] = 2 + 8 * 1 + 64 * 5 + 512 * 7 + 4096;  // player 2's bomb under it
  const chunk = (revision, seatsWord, index) => encoded({
    kind: 4, game_id: 3, rules_version: 1, snapshot_version: 1, session_epoch: 1, connection_handle: 2,
    seat_handle: 3, chunk_count: 4, chunk_index: index, authoritative_revision: revision,
    simulation_turn: (2 << phone.VIEW_NUMBER_SHIFT) | (seatsWord << phone.VIEW_SEATS_SHIFT),
    authoritative_hash: phone.viewHash(mazeBombers.view.hash, revision, 1, words),
    payload_count: index < 3 ? 16 : 8, payload: words.slice(16 * index, 16 * index + 16),
  });
  const seen = (revision, seatsWord) => {
    const results = [0, 1, 2, 3].map((index) => s.receive(chunk(revision, seatsWord, index)));
    assert.equal(results[3], "view");
    const { maze, player: own } = s.summary();
    return { own, players: maze.players.slice(0, 3).map((p) => p.seat), bomb: maze.bombs.map((b) => b.seat) };
  };
  // Player 1 in seat 3 (3 - 1 = 2), player 2 in seat 5 (5 - 2 = 3).
  assert.deepEqual(seen(5, (2 << 3) | (3 << 6)), { own: 1, players: [0, 3, 5], bomb: [5] });
  // No seats in the word: every player is its own number's seat.
  assert.deepEqual(seen(6, 0), { own: 1, players: [0, 1, 2], bomb: [2] });
  assert.deepEqual(session.viewSeats({ simulation_turn: 1 | (7 << 8) }), [7, 1, 2, 3, 4, 5, 6, 7]);
});

// The room answers a command, then sends the view it led to. In between,
// the page's view is the game before its move, its own turn still; the page
// offers nothing until the new view is in (a refusal changed nothing, and
// a wait that found no view gives the page back).
test("an accepted command keeps the page waiting for the view it led to", () => {
  const s = new phone.PhoneSession();
  s.receive(bytesOf(ANSWER_HEX));
  assert.equal(s.receive(viewChunk(1, 5, tttWords("100000000", 1, -1, 0))), "view");
  const answer = (sequence, result, revision) => encoded({
    kind: 3, game_id: 1, rules_version: 1, snapshot_version: 1, session_epoch: 1, connection_handle: 2,
    seat_handle: 1, sequence, ack: sequence, payload_count: 2, payload: [result, revision],
  });

  s.command(2, 4);
  assert.equal(s.receive(answer(1, 0, 6)), "response");
  assert.equal(s.awaiting, true);
  assert.equal(s.receive(viewChunk(1, 6, tttWords("100010000", 0, -1, 0))), "view");
  assert.equal(s.awaiting, false);

  s.command(2, 4);
  assert.equal(s.receive(answer(2, 6, 6)), "response");
  assert.equal(s.awaiting, false);

  s.command(2, 8);
  assert.equal(s.receive(answer(3, 0, 7)), "response");
  assert.equal(s.awaiting, true);
  assert.equal(s.noAnswer(), true);
  assert.equal(s.awaiting, false);
});

test("the page drops what fails a check and keeps its state", () => {
  const s = new phone.PhoneSession();
  s.receive(bytesOf(ANSWER_HEX));
  s.receive(viewChunk(1, 5, tttWords("100000000", 1, -1, 0)));
  const before = s.summary();
  const words = tttWords("120000000", 0, -1, 0);
  const dropped = [
    ["a bad checksum", withWord(viewChunk(1, 6, words), 34, 1)],
    ["a wrong view hash", viewChunk(1, 6, words, { authoritative_hash: 77 })],
    ["another seat's view", viewChunk(1, 6, words, { seat_handle: 2 })],
    ["a short message", viewChunk(1, 6, words).slice(0, 100)],
    ["a join from the room", encoded({ kind: 1, seat_handle: 1 })],
  ];
  for (const [name, bytes] of dropped) assert.equal(s.receive(bytes), null, name);
  assert.deepEqual(s.summary(), before);
});

test("no answer: the next view names the seat; a dropped socket rejoins its seat", () => {
  const s = new phone.PhoneSession();
  s.join();
  assert.equal(s.noAnswer(), true);
  assert.equal(s.noAnswer(), false);
  // The join did land: the room's next view carries the seat and connection.
  const view = encoded({
    kind: 4, rules_version: 1, snapshot_version: 1, session_epoch: 3, connection_handle: 9, seat_handle: 2,
    chunk_count: 1, authoritative_revision: 4, payload_count: 16, payload: ROOM_VIEW,
    authoritative_hash: phone.viewHash(ROOM_HASH, 4, 2, ROOM_VIEW),
  });
  assert.equal(s.receive(view), "view");
  assert.deepEqual([s.connection, s.seat, s.epoch], [9, 2, 3]);

  s.dropped();
  const rejoin = phone.decodeEnvelope(s.join()).envelope;
  assert.deepEqual([rejoin.kind, rejoin.session_epoch, rejoin.connection_handle, rejoin.seat_handle], [1, 0, 9, 2]);
});

test("a join answered with no seat and the room-full result is refused as full; nothing else is", () => {
  const full = (fields) => encoded({
    kind: 3, rules_version: 1, snapshot_version: 1, session_epoch: 1, connection_handle: 9, seat_handle: -1,
    payload_count: 2, payload: [phone.RESULT_ROOM_FULL, 4], ...fields,
  });
  const s = new phone.PhoneSession();
  assert.equal(s.receive(full()), null, "no join waits for it");
  s.join();
  for (const [name, bytes] of [["another result", full({ payload: [3, 4] })], ["a seat", full({ seat_handle: 2 })]]) {
    assert.notEqual(s.receive(bytes), "full", name);
  }
  const t = new phone.PhoneSession();
  t.join();
  assert.equal(t.receive(full()), "full");
  assert.deepEqual([t.seat, t.connection, t.awaiting, t.joining], [-1, 0, false, false]);
  assert.equal(t.summary().status, "joining");
  // Asked again, it asks for any seat.
  assert.equal(phone.decodeEnvelope(t.join()).envelope.seat_handle, -1);
});

test("a page waiting for a game to end that finds every seat taken is told the room is full", () => {
  const answer = (result) => encoded({
    kind: 3, rules_version: 1, snapshot_version: 1, session_epoch: 1, connection_handle: 9, seat_handle: -1,
    payload_count: 2, payload: [result, 4],
  });
  const s = new phone.PhoneSession();
  s.join();
  assert.equal(s.receive(answer(phone.WAIT_GAME_ON)), "waiting");
  assert.equal(s.waitReason, phone.WAIT_GAME_ON);
  assert.equal(s.receive(answer(phone.RESULT_ROOM_FULL)), "full");
  assert.deepEqual([s.seat, s.connection, s.waitReason, s.joining], [-1, 0, 0, false]);
});

test("a reloaded page joins naming its seat, with the identity it last saw", () => {
  const before = new phone.PhoneSession();
  assert.equal(before.resumeState(), null);
  before.receive(bytesOf(ANSWER_HEX));
  before.receive(viewChunk(1, 5, tttWords("100000000", 1, -1, 0)));
  const saved = JSON.parse(JSON.stringify(before.resumeState()));
  const s = new phone.PhoneSession();
  assert.equal(s.resumeFrom(saved), true);
  const j = phone.decodeEnvelope(s.join()).envelope;
  assert.deepEqual(
    [j.kind, j.game_id, j.pack_id, j.rules_version, j.snapshot_version, j.session_epoch,
      j.connection_handle, j.seat_handle],
    [1, 1, 0, 1, 1, 0, 0, 1]);
  // Anything else saved leaves a fresh page, whose join asks for a seat.
  const identity = saved.identity;
  for (const bad of [null, 3, "1", {}, { seat: 1 }, { seat: 8, identity }, { seat: 1.5, identity },
    { seat: 1, identity: null }, { seat: 1, identity: { ...identity, pack_id: -1 } },
    { seat: 1, identity: { ...identity, rules_version: "1" } }]) {
    const fresh = new phone.PhoneSession();
    assert.equal(fresh.resumeFrom(bad), false, JSON.stringify(bad));
    assert.equal(phone.decodeEnvelope(fresh.join()).envelope.seat_handle, -1);
  }
});

test("a page back from away alternates its joins between the game it left and a room with no game", () => {
  const before = new phone.PhoneSession();
  before.receive(bytesOf(ANSWER_HEX));
  before.receive(viewChunk(1, 5, tttWords("100000000", 1, -1, 0)));
  const s = new phone.PhoneSession();
  assert.equal(s.resumeFrom(JSON.parse(JSON.stringify(before.resumeState()))), true);
  const identityOf = (bytes) => {
    const j = phone.decodeEnvelope(bytes).envelope;
    assert.deepEqual([j.kind, j.seat_handle, j.session_epoch], [1, 1, 0]);
    return [j.game_id, j.pack_id, j.rules_version, j.snapshot_version];
  };
  // Unanswered joins: the saved identity, the empty room's, a join as a new
  // phone, then the saved identity again.
  assert.deepEqual(identityOf(s.join()), [1, 0, 1, 1]);
  assert.equal(s.joining, true);
  assert.equal(s.noAnswer(), true);
  const alternate = identityOf(s.join());
  assert.deepEqual(alternate, [0, 0, 1, 1]);
  s.noAnswer();
  const asNew = phone.decodeEnvelope(s.join()).envelope;
  assert.deepEqual(
    [asNew.kind, asNew.game_id, asNew.rules_version, asNew.connection_handle, asNew.seat_handle], [1, 0, 1, 0, -1]);
  assert.equal(s.seat, 1);  // kept until the room names another
  s.noAnswer();
  assert.deepEqual(identityOf(s.join()), [1, 0, 1, 1]);
  // The room's answer ends the joining; the next join starts over from the
  // identity it last saw.
  assert.equal(s.receive(bytesOf(ANSWER_HEX)), "response");
  assert.equal(s.joining, false);
  assert.deepEqual(identityOf(s.join()), [0, 0, 1, 1]);
  s.receive(bytesOf(ANSWER_HEX));
  // A command's wait is not a join's: nothing to ask again.
  s.receive(viewChunk(1, 6, tttWords("100000000", 1, -1, 0)));
  assert.notEqual(s.command(2, 4), null);
  assert.equal(s.joining, false);
  // A dropped socket leaves no join waiting.
  s.join();
  s.dropped();
  assert.equal(s.joining, false);
});

test("a view in several chunks is shown once whole", () => {
  const s = new phone.PhoneSession();
  s.receive(bytesOf(ANSWER_HEX));
  const words = Array.from({ length: 20 }, (_, i) => i + 1);
  const chunk = (index, revision, part) => encoded({
    kind: 4, game_id: UNREAD, rules_version: 1, snapshot_version: 1, session_epoch: 1, connection_handle: 2,
    seat_handle: 1, chunk_index: index, chunk_count: 2, authoritative_revision: revision, authoritative_hash: 5,
    payload_count: part.length, payload: part,
  });
  assert.equal(s.receive(chunk(0, 3, words.slice(0, 16))), null);
  // A newer update starts over: the older half never mixes in.
  assert.equal(s.receive(chunk(1, 4, words.slice(16))), null);
  assert.equal(s.receive(chunk(0, 4, words.slice(0, 16))), "view");
  assert.deepEqual(s.view, { game: UNREAD, revision: 4, words, own: 1, seats: [0, 1, 2, 3, 4, 5, 6, 7] });
  assert.equal(s.summary().status, "playing");
  assert.deepEqual(s.summary().hooks, {});
  assert.equal(phone.decodeEnvelope(s.command(2, 0)).envelope.game_id, UNREAD);
});

test("the secret is 64 lowercase hex digits", () => {
  const secret = "0123456789abcdef".repeat(4);
  assert.equal(phone.secretFromHash("#secret=" + secret), secret);
  for (const bad of ["", "#secret=" + secret.toUpperCase(), "#secret=" + secret.slice(1),
    "#secret=" + secret + "0", "#other=" + secret]) {
    assert.equal(phone.secretFromHash(bad), null, bad);
  }
});

test("the command builder sends each kind's payload as the room accepts it, or nothing", () => {
  const s = new phone.PhoneSession();
  assert.equal(s.command(2, 4), null, "no seat yet");
  s.receive(bytesOf(ANSWER_HEX));
  const payload = (bytes) => {
    const e = phone.decodeEnvelope(bytes).envelope;
    return e.payload.slice(0, e.payload_count);
  };
  assert.deepEqual(payload(s.command(19, 1)), [19, 1]);
  assert.deepEqual(payload(s.command(20)), [20]);
  assert.deepEqual(payload(s.command(14, 63, 319)), [14, 63, 319]);
  assert.deepEqual(payload(s.command(16, -1024, 1024)), [16, -1024, 1024]);
  const ignored = [
    ["a missing argument", [2]], ["an extra argument", [19, 1, 0]], ["kind 0", [0]], ["kind 21", [21, 0]],
    ["an answer of 2", [19, 2]], ["seed 0", [18, 0]], ["checkers square 32", [7, 0, 32]],
    ["a fraction", [2, 1.5]], ["a text", [2, "4"]],
  ];
  for (const [name, [kind, ...words]] of ignored) assert.equal(s.command(kind, ...words), null, name);
});

// The end-of-game chunks of a settled tic-tac-toe round won by the host,
// seat 1 its loser, after the host asked for a rematch.
function terminalChunks(revision, { phase = 2, accepted = 1, declined = 0, open = 1, extra = {} } = {}) {
  const required = 3;
  const first = [1, open, phase, 1, 5, 1, 1, 1, 3, 3, required, accepted, accepted, declined, 0, 7];
  const second = [1, 1, 1, 2, 0, 2, required & ~accepted & ~declined, 393, 0, 0, 0, 0, 0, 0, 0, 0];
  return [first, second].map((words, i) => encoded({
    kind: 5, game_id: 1, rules_version: 1, snapshot_version: 1, session_epoch: 1, connection_handle: 2,
    seat_handle: 1, chunk_index: i, chunk_count: 2, authoritative_revision: revision,
    authoritative_hash: -123456, payload_count: 16, payload: words, ...extra,
  }));
}

test("the end-of-game flow is taken from both its chunks and read from the seat", () => {
  const s = new phone.PhoneSession();
  s.receive(bytesOf(ANSWER_HEX));
  s.receive(viewChunk(1, 9, tttWords("111220000", 0, 0, 1)));
  const [first, second] = terminalChunks(10);
  assert.equal(s.receive(first), null);
  assert.equal(s.openFlow(), null, "half a flow is no flow");
  assert.equal(s.receive(second), "flow");
  const f = s.openFlow();
  assert.deepEqual([f.phase, f.waitingMask, f.outcome, f.rank], [2, 2, 2, 2]);
  assert.equal(flow.flowPhaseName(f), "rematch-requested");
  assert.deepEqual(flow.flowOffers(f, 1), ["rematch", "leave"]);
  assert.deepEqual(flow.flowOffers(f, 0), []);

  // Chunks of two different states never mix, and a foreign layout or seat
  // is dropped.
  const [newer] = terminalChunks(11, { phase: 4, accepted: 3 });
  assert.equal(s.receive(newer), null);
  assert.equal(s.receive(terminalChunks(12)[1]), null);
  assert.equal(s.openFlow().phase, 2);
  assert.equal(s.receive(terminalChunks(13, { extra: { seat_handle: 2 } })[0]), null);
  const [badLayout, badSecond] = terminalChunks(14);
  assert.equal(s.receive(withWord(withWord(badLayout, 18, 2), 34, 0)), null);
  assert.equal(s.receive(badSecond), null);
  assert.equal(s.openFlow().phase, 2);

  // Once the rematch started the flow is no longer open.
  for (const chunk of terminalChunks(15, { phase: 7, accepted: 3, open: 0 })) s.receive(chunk);
  assert.equal(s.openFlow(), null);
  assert.equal(s.flow.phase, 7);
});

test("back in the lobby the last game's flow is over: the next game picked plays", () => {
  const s = new phone.PhoneSession();
  s.receive(bytesOf(ANSWER_HEX));
  s.receive(viewChunk(1, 9, tttWords("111220000", 0, 0, 1)));
  for (const chunk of terminalChunks(10)) s.receive(chunk);
  assert.equal(s.summary().status, "won");
  assert.equal(s.receive(viewChunk(0, 11, ROOM_VIEW)), "view");
  assert.equal(s.flow, null);
  assert.equal(s.summary().status, "lobby");
  // The same game picked again: a fresh board, no flow over it.
  assert.equal(s.receive(viewChunk(1, 12, tttWords("000000000", 0, -1, 0))), "view");
  const next = s.summary();
  assert.deepEqual([next.status, next.result, next.hooks.board], ["playing", "", "000000000"]);
});

test("a game the page cannot read still ends with the flow's outcome", () => {
  const s = new phone.PhoneSession();
  s.receive(bytesOf(ANSWER_HEX));
  const words = Array.from({ length: 20 }, (_, i) => i);
  const chunk = (index, part) => encoded({
    kind: 4, game_id: 1, rules_version: 1, snapshot_version: 1, session_epoch: 1, connection_handle: 2,
    seat_handle: 1, chunk_index: index, chunk_count: 2, authoritative_revision: 8, authoritative_hash: 5,
    payload_count: part.length, payload: part,
  });
  // A tic-tac-toe view of 20 words is not tic-tac-toe's: dropped.
  s.receive(chunk(0, words.slice(0, 16)));
  assert.equal(s.receive(chunk(1, words.slice(16))), null);
  // A game with no module here; its end comes from the flow (seat 1 lost).
  const other = (extra) => terminalChunks(9, { phase: 1, accepted: 0, extra: { game_id: UNREAD, ...extra } });
  s.receive(encoded({
    kind: 4, game_id: UNREAD, rules_version: 1, snapshot_version: 1, session_epoch: 1, connection_handle: 2,
    seat_handle: 1, chunk_count: 1, authoritative_revision: 9, authoritative_hash: 5, payload_count: 1, payload: [7],
  }));
  assert.equal(s.summary().status, "playing");
  // A flow of another game (its word 3) says nothing about this one.
  const [first, second] = other();
  s.receive(first);
  assert.equal(s.receive(second), "flow");
  assert.deepEqual([s.summary().status, s.summary().result], ["playing", ""]);
  const mine = phone.decodeEnvelope(first).envelope;
  mine.payload[3] = UNREAD;
  s.receive(phone.encodeEnvelope(mine));
  assert.equal(s.receive(second), "flow");
  assert.deepEqual([s.summary().status, s.summary().result], ["won", "lost"]);
});

test("the flow in words, from the seat that reads it", () => {
  const name = (seat) => ["Blue", "Red", "Gold"][seat];
  const base = { open: true, requiredMask: 7, acceptedMask: 0, waitingMask: 0, declinedMask: 0, interruption: 0 };
  const cases = [
    [{ phase: 1 }, 1, "Waiting for the host: play again, or back to the lobby.", ["ready"]],
    // Ready is the seat's accepted bit while the round is settled.
    [{ phase: 1, acceptedMask: 2 }, 1, "You're ready. Waiting for the host to ask for a rematch.", []],
    [{ phase: 1, acceptedMask: 4 }, 1, "Waiting for the host: play again, or back to the lobby.", ["ready"]],
    [{ phase: 2, waitingMask: 6 }, 1, "The host asked for a rematch. Play again?", ["rematch", "leave"]],
    [{ phase: 3, waitingMask: 4 }, 1, "You're in. Waiting for Gold.", []],
    [{ phase: 3, waitingMask: 6 }, 0, "You're in. Waiting for Red and Gold.", []],
    [{ phase: 4 }, 1, "Everyone is in. Starting the rematch.", []],
    [{ phase: 5, declinedMask: 4 }, 1, "Gold declined the rematch. The host takes everyone back to the lobby.",
      ["room"]],
    [{ phase: 5, declinedMask: 2 }, 1, "You declined the rematch. The host takes everyone back to the lobby.",
      ["room"]],
    [{ phase: 6, interruption: 1 }, 1, "The host left. No rematch for now.", []],
    [{ phase: 6, interruption: 2 }, 1, "A player disconnected. The rematch is paused.", []],
    // Everyone back after the interruption: the rematch is on offer again.
    [{ phase: 1, interruption: 4 }, 1, "Everyone is back. Waiting for the host: play again, or back to the lobby.",
      ["ready"]],
    [{ phase: 1, interruption: 4, acceptedMask: 2 }, 1,
      "Everyone is back. You're ready. Waiting for the host to ask for a rematch.", []],
    // The rematch everyone accepted could not start: settled again, the
    // seats' acceptances kept as their "ready".
    [{ phase: 1, interruption: 5, acceptedMask: 2 }, 1,
      "The rematch couldn't start. You're ready. Waiting for the host to ask for a rematch.", []],
    [{ phase: 1, interruption: 5 }, 2,
      "The rematch couldn't start. Waiting for the host: play again, or back to the lobby.", ["ready"]],
    [{ phase: 8 }, 1, "The host may head back to the lobby.", []],
    [{ phase: 1, requiredMask: 3 }, 2, "Waiting for the host: play again, or back to the lobby.", []],
    [{ phase: 10, open: false }, 1, "", []],
  ];
  for (const [fields, seat, text, offers] of cases) {
    const f = { ...base, ...fields };
    assert.equal(flow.flowText(f, seat, name), text, JSON.stringify(fields));
    assert.deepEqual(flow.flowOffers(f, seat), offers, JSON.stringify(fields));
  }
  assert.equal(flow.flowPhaseName(null), "closed");
});

// The same cases as the host's results card's titles in the guest's overlay
// test: a win every player shares is a draw on every screen; a win some
// share while the others lost is shared on the sharers' pages and lost on
// the others', as the host's card names the sharers. A game module's own
// words (winnersOutcome) and the flow's (for a game the page cannot read,
// whose outcome calls the sharers' result a draw) say the same, and the
// line naming the winners (winnersLine) is the host's title with the
// page's own seat called "You".
test("a shared win reads on the page as on the host's card", () => {
  const NAMES = ["Host", "Red", "Gold", "Mint"];
  const WON = "You won!", LOST = "You lost.", DRAW = "It's a draw.", SHARED = "You share the win!";
  const cases = [
    // name, winners, players, the host's title, then [seat, status, words]
    ["Red wins", 0b010, 0b111, "Red wins", [[1, "won", WON], [0, "won", LOST], [2, "won", LOST]]],
    ["nobody won", 0, 0b11, "It's a draw", [[0, "draw", DRAW], [1, "draw", DRAW]]],
    ["two share, both playing", 0b11, 0b11, "It's a draw", [[0, "draw", DRAW], [1, "draw", DRAW]]],
    ["three share, all playing", 0b111, 0b111, "It's a draw", [[1, "draw", DRAW], [2, "draw", DRAW]]],
    ["two of three share", 0b011, 0b111, "Host and Red share the win",
      [[0, "won", SHARED], [1, "won", SHARED], [2, "won", LOST]]],
    ["three of four share", 0b1011, 0b1111, "Host, Red and Mint share the win",
      [[1, "won", SHARED], [3, "won", SHARED], [2, "won", LOST]]],
  ];
  for (const [name, winners, players, title, seats] of cases) {
    for (const [seat, status, words] of seats) {
      const line = title === "It's a draw" ? "" : winners === 1 << seat ? "You win" : title.replace(NAMES[seat], "You");
      assert.equal(winnersLine(winners, players, seat, (s) => NAMES[s]), line, `${name}, seat ${seat}'s line`);
      const own = winnersOutcome(winners, seat, players);
      assert.equal(own.status, status, `${name}, seat ${seat}`);
      assert.equal(flow.resultText(own.result), words, `${name}, seat ${seat}`);
      // The flow's outcome for the seat as the host computes it: 1 the one
      // winner, 2 a seat outside the winners, 3 nobody won or a shared win.
      const count = [0, 1, 2, 3, 4, 5, 6, 7].filter((s) => winners & (1 << s)).length;
      const outcome = !(winners & (1 << seat)) ? (winners === 0 ? 3 : 2) : count === 1 ? 1 : 3;
      const viaFlow = session.flowResult({ outcome, winnerMask: winners, participantMask: players }, seat);
      assert.equal(flow.resultText(viaFlow), words, `${name}, seat ${seat}, from the flow`);
    }
  }
});
