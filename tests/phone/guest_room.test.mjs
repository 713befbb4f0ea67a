// The phone page's modules against the guest's own room (phone_guest_room,
// named by TALVEX_GUEST_ROOM): every view the guest sends passes its game
// module's word count and hash form and one flipped word is refused; every
// command the page builds is one the room accepts on arrival, with the
// counts and ranges the room checks; and a page's session answers the
// host's rematch and plays a second round.
import { test } from "node:test";
import assert from "node:assert/strict";
import * as codec from "../../phone/envelope.js";
import { answering, flowOffers, readyEarly } from "../../phone/flow.js";
import { gameModule } from "../../phone/games/index.js";
import * as session from "../../phone/session.js";
import { GuestRoom } from "./guest_room_process.mjs";

const KIND_VIEW = 4;
const SELECT = 5;
const START = 1;
const PLACE = 2;
const REMATCH_REQUEST = 18;

// Feeds the room's messages to a page's session; every view must be taken.
function deliver(s, messages) {
  for (const bytes of messages) {
    const what = s.receive(bytes);
    const e = codec.decodeEnvelope(bytes).envelope;
    if (e.kind === KIND_VIEW && e.chunk_count === 1) assert.equal(what, "view", `game ${e.game_id} view`);
  }
}

// The same view with payload word `index` flipped and the envelope sealed
// again, as a corrupted or forged view would arrive.
function flipped(bytes, index) {
  const e = codec.decodeEnvelope(bytes).envelope;
  e.payload[index] ^= 1;
  return codec.encodeEnvelope(e);
}

async function joinedPage(room) {
  const s = new session.PhoneSession();
  deliver(s, await room.phone(s.join()));
  assert.deepEqual([s.seat, s.summary().status], [1, "lobby"]);
  return s;
}

test("each view the guest sends passes its module's hash form; a flipped word is refused", async () => {
  const room = new GuestRoom();
  try {
    const s = await joinedPage(room);
    const views = [];
    const keep = (messages) => {
      for (const m of messages) if (codec.decodeEnvelope(m).envelope.kind === KIND_VIEW) views.push(m);
      deliver(s, messages);
    };
    assert.equal((await room.host(SELECT, 1)).result, 0);
    keep((await room.host(START, 77)).sent);
    keep((await room.host(PLACE, 4)).sent);
    keep(await room.phone(s.command(PLACE, 0)));
    assert.equal(s.summary().hooks.board, "200010000");

    const games = new Set(views.map((v) => codec.decodeEnvelope(v).envelope.game_id));
    assert.ok(games.has(1) && gameModule(1) !== null, "tic-tac-toe's views were checked by its module");
    for (const view of views) {
      const e = codec.decodeEnvelope(view).envelope;
      const form = e.game_id === 0 ? session.ROOM_VIEW : gameModule(e.game_id).view;
      const words = e.payload.slice(0, e.payload_count);
      assert.equal(words.length, form.words);
      assert.equal(session.viewHash(form.hash, e.authoritative_revision, e.seat_handle, words),
        e.authoritative_hash, `game ${e.game_id} revision ${e.authoritative_revision}`);
      for (const index of [0, words.length - 1]) {
        const before = s.view;
        assert.equal(s.receive(flipped(view, index)), null, `game ${e.game_id} word ${index} flipped`);
        assert.equal(s.view, before);
      }
    }
  } finally {
    await room.close();
  }
});

test("the page builds each command as the room accepts it on arrival", async () => {
  const room = new GuestRoom();
  try {
    const s = await joinedPage(room);
    // A message with this payload from the page's seat at its next sequence,
    // whether or not the builder would make it; accepted when answered.
    const accepted = async (payload) => {
      const e = codec.emptyEnvelope();
      Object.assign(e, s.identity, {
        kind: session.KIND_COMMAND, session_epoch: s.epoch, connection_handle: s.connection, seat_handle: s.seat,
        sequence: s.ack + 1, payload_count: payload.length,
      });
      payload.forEach((word, i) => { e.payload[i] = word; });
      const sent = await room.phone(codec.encodeEnvelope(e));
      if (sent !== null) s.receive(sent[0]);
      return sent !== null;
    };
    // Kind 16 arrives only while a shared-table game is selected, and none
    // has a pack a phone could name yet: its arrival check is out of reach.
    for (let kind = 1; kind <= 20; kind++) {
      if (kind === 16) continue;
      const ranges = session.COMMAND_ARGUMENTS[kind];
      const lows = ranges.map(([low]) => low);
      const built = codec.decodeEnvelope(s.command(kind, ...lows)).envelope;
      s.awaiting = false;
      assert.deepEqual(built.payload.slice(0, built.payload_count), [kind, ...lows]);
      assert.ok(await accepted([kind, ...lows]), `kind ${kind} as built`);
      // Each argument's ends are accepted, one past them refused, by the
      // builder and by the room alike; an unchecked argument is checked
      // by neither.
      for (let i = 0; i < ranges.length; i++) {
        for (const [value, inside] of [[ranges[i][0], true], [ranges[i][1], true],
          [ranges[i][0] - 1, false], [ranges[i][1] + 1, false]]) {
          if (!Number.isInteger(value) || value < -0x80000000 || value > 0x7fffffff) continue;
          const words = lows.map((w, j) => (j === i ? value : w));
          assert.equal(session.commandPayload(kind, words) !== null, inside, `kind ${kind} arg ${i} = ${value}`);
          assert.equal(await accepted([kind, ...words]), inside, `room: kind ${kind} arg ${i} = ${value}`);
        }
      }
      // The room takes exactly the builder's count, or any count when it
      // checks no argument of the kind.
      const unchecked = ranges.length > 0 && ranges.every(([low]) => low === -0x80000000);
      for (let count = 1; count <= 3; count++) {
        if (count === ranges.length + 1) continue;
        const words = Array.from({ length: count - 1 }, (_, j) => (j < lows.length ? lows[j] : 0));
        assert.equal(await accepted([kind, ...words]), unchecked, `kind ${kind} with ${count} words`);
      }
    }
  } finally {
    await room.close();
  }
});

test("a page answers the host's rematch and plays a second round", async () => {
  const room = new GuestRoom();
  try {
    const s = await joinedPage(room);
    assert.equal((await room.host(SELECT, 1)).result, 0);
    deliver(s, (await room.host(START, 5)).sent);
    const play = async (hostCells, pageCells) => {
      for (let i = 0; i < hostCells.length; i++) {
        const host = await room.host(PLACE, hostCells[i]);
        assert.equal(host.result, 0);
        deliver(s, host.sent);
        if (i < pageCells.length) deliver(s, await room.phone(s.command(PLACE, pageCells[i])));
        assert.equal(s.lastResult, 0);
      }
    };
    await play([0, 1, 2], [3, 4]);
    assert.deepEqual([s.summary().status, s.summary().result], ["won", "lost"]);
    assert.equal(s.openFlow().phase, 1);
    assert.deepEqual(flowOffers(s.openFlow(), s.seat), ["ready"]);

    const asked = await room.host(REMATCH_REQUEST, 393);
    assert.equal(asked.result, 0);
    deliver(s, asked.sent);
    assert.ok(answering(s.openFlow(), s.seat));
    deliver(s, await room.phone(s.command(session.COMMAND_REMATCH_ANSWER, 1)));
    assert.equal(s.lastResult, 0);
    assert.equal(s.openFlow(), null);
    assert.equal(s.flow.phase, 7);
    assert.deepEqual([s.summary().status, s.summary().hooks.board], ["playing", "000000000"]);

    // The second round, won by the page on the diagonal 2-4-6.
    await play([0, 1, 8], [4, 2, 6]);
    assert.deepEqual([s.summary().status, s.summary().result, s.summary().hooks.board],
      ["won", "won", "112020201"]);
    assert.equal(s.openFlow().phase, 1);

    // Ready before the host asks: the room holds the page's acceptance, and
    // the host's request then starts the third round at once.
    deliver(s, await room.phone(s.command(session.COMMAND_REMATCH_ANSWER, 1)));
    assert.equal(s.lastResult, 0);
    assert.equal(s.openFlow().phase, 1);
    assert.ok(readyEarly(s.openFlow(), s.seat));
    assert.deepEqual(flowOffers(s.openFlow(), s.seat), []);
    const askedAgain = await room.host(REMATCH_REQUEST, 394);
    assert.equal(askedAgain.result, 0);
    deliver(s, askedAgain.sent);
    assert.equal(s.openFlow(), null);
    assert.equal(s.flow.phase, 7);
    assert.deepEqual([s.summary().status, s.summary().hooks.board], ["playing", "000000000"]);
  } finally {
    await room.close();
  }
});
