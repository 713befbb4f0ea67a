// The guest's room (phone_guest_room, named by TALVEX_GUEST_ROOM) as a child
// process, one request at a time: the phone's messages and the host's
// commands in, the messages the room sends the phone out.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";

const hex = (bytes) => Buffer.from(bytes).toString("hex");
const bytesOf = (text) => new Uint8Array(Buffer.from(text, "hex"));

export class GuestRoom {
  constructor() {
    const program = process.env.TALVEX_GUEST_ROOM;
    assert.ok(program, "TALVEX_GUEST_ROOM names the guest room program");
    this.child = spawn(program, [], { stdio: ["pipe", "pipe", "inherit"] });
    this.lines = createInterface({ input: this.child.stdout })[Symbol.asyncIterator]();
    this.queue = Promise.resolve();
    // Where the messages the room sends the phone while another phone
    // takes a seat, opens the link or leaves go (a page's link.forward);
    // with none they are dropped.
    this.others = null;
  }

  othersSent(reply) {
    if (this.others !== null) this.others(GuestRoom.sent(reply));
  }

  // Sends a request; the reply's lines up to "end". Requests made while
  // one is under way wait their turn.
  request(line) {
    const reply = this.queue.then(() => this.exchange(line));
    this.queue = reply.catch(() => {});
    return reply;
  }

  async exchange(line) {
    this.child.stdin.write(line + "\n");
    const reply = [];
    for (;;) {
      const { value, done } = await this.lines.next();
      assert.ok(!done, "the guest room ended during " + line.slice(0, 20));
      if (value === "end") return reply;
      assert.ok(!value.startsWith("error"), value);
      reply.push(value);
    }
  }

  static sent(reply) {
    return reply.filter((l) => l.startsWith("sent ")).map((l) => bytesOf(l.slice(5)));
  }

  // The phone's message; the messages the room sent back (null when ignored).
  async phone(bytes) {
    assert.notEqual(bytes, null, "the page built no message");
    const reply = await this.request("phone " + hex(bytes));
    return reply.includes("ignored") ? null : GuestRoom.sent(reply);
  }

  // The phone's socket closed, as the room server reports it; with a
  // connection, that of another phone seated by seat(); the messages the
  // room sent the phone.
  async dropped(connection) {
    return GuestRoom.sent(await this.request(connection === undefined ? "drop" : `drop ${connection}`));
  }

  async host(kind, arg0 = 0, arg1 = 0) {
    const reply = await this.request(`host ${kind} ${arg0} ${arg1}`);
    return { result: Number(reply[0].split(" ")[1]), sent: GuestRoom.sent(reply) };
  }

  // A command of seat `seat`: the host's for 0, else that of the phone
  // seated there by seat(), as host() sends the host's.
  async act(seat, kind, arg0 = 0, arg1 = 0) {
    if (seat === 0) return this.host(kind, arg0, arg1);
    const reply = await this.request(`act ${seat} ${kind} ${arg0} ${arg1}`);
    return { result: Number(reply[0].split(" ")[1]), sent: GuestRoom.sent(reply) };
  }

  // The host's end-of-game flow: its phase and accepted seats.
  async flow() {
    const [line] = await this.request("flow");
    const [, phase, accepted] = line.split(" ").map(Number);
    return { phase, accepted };
  }

  // The host's back-to-the-lobby dialog: "ask" opens it, "stay" leaves it.
  async returnDialog(step) {
    const reply = await this.request(`return ${step}`);
    return { done: Number(reply[0].split(" ")[1]), sent: GuestRoom.sent(reply) };
  }

  // Runs the selected game's round clock for `count` ticks; how many of
  // them changed the game and the messages the room sent the phone.
  async ticks(count) {
    const reply = await this.request(`ticks ${count}`);
    return { changed: Number(reply[0].split(" ")[1]), sent: GuestRoom.sent(reply) };
  }

  // Another phone takes a seat; the seat it got.
  async seat(connection) {
    const reply = await this.request(`seat ${connection}`);
    this.othersSent(reply);
    const [line] = reply;
    return Number(line.split(" ")[1]);
  }

  // Another phone opens the link: the seat and result of the room's answer
  // to its join (seat -2 when it had none).
  async join(connection) {
    const reply = await this.request(`join ${connection}`);
    this.othersSent(reply);
    const [line] = reply;
    const [, seat, result] = line.split(" ").map(Number);
    return { seat, result };
  }

  // Another phone's socket closed: its seat is held for it.
  async leave(connection) {
    this.othersSent(await this.request(`leave ${connection}`));
  }

  // Go fish: seat `from`'s whole hand passes to seat `to`; the messages the
  // room sent the phone.
  async give(from, to) {
    return GuestRoom.sent(await this.request(`give ${from} ${to}`));
  }

  // The host goes into solo practice ("practice") or the quick demo
  // ("demo"), or comes back from either ("back"); the messages the room
  // sent the phone.
  async away(where) {
    return GuestRoom.sent(await this.request(`away ${where}`));
  }

  // Overhead rally: a player's car completes a lap; the messages the room
  // sent the phone.
  async lap(player) {
    return GuestRoom.sent(await this.request(`lap ${player}`));
  }

  // The host opens a dialog over the game (true) or is back from it
  // (false); the messages the room sent the phone.
  async pause(on) {
    return GuestRoom.sent(await this.request(`pause ${on ? "on" : "off"}`));
  }

  async close() {
    this.child.stdin.end();
    await new Promise((resolve) => (this.child.exitCode !== null ? resolve() : this.child.on("exit", resolve)));
    assert.equal(this.child.exitCode, 0);
  }
}
