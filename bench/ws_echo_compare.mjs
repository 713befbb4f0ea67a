// node bench/ws_echo_compare.mjs ROOM_ECHO_BINARY [ROUNDS]
//
// The room beside a plain WebSocket echo server (the "ws" package that the
// end-to-end tests install in tests/e2e), both driven by this one client:
// 8 clients, 144-byte binary messages, the two servers taken alternately
// (the order swapped each round) so that a machine busy with other work
// weighs on both alike. Each round measures
//   - the round trip at 8 clients x 60 messages a second for 3 s (p50, p99);
//   - the saturated echo rate: every client keeps 16 messages in flight for
//     3 s, and the echoes per second are counted;
// and checks that every message sent came back. ROOM_ECHO_BINARY is
// bench_room_echo of a Release build with -DTALVEX_BENCH=ON.
import { spawn } from "node:child_process";
import { randomBytes } from "node:crypto";
import { createRequire } from "node:module";
import { loadavg } from "node:os";
import { createInterface } from "node:readline";

const require = createRequire(new URL("../tests/e2e/package.json", import.meta.url));
const { WebSocket, WebSocketServer } = require("ws");

const CLIENTS = 8;
const MESSAGE_BYTES = 144;
const PACED_PER_SECOND = 60;
const PHASE_MS = 3000;
const IN_FLIGHT = Number(process.env.IN_FLIGHT ?? 16);
// How long the end of a phase waits for the last echoes before counting
// what is missing as lost.
const DRAIN_MS = 5000;

// ---------------------------------------------------------------- servers
function serveWsEcho() {
  const server = new WebSocketServer({ host: "127.0.0.1", port: 0 });
  server.on("connection", (socket) => {
    socket.on("message", (data, isBinary) => socket.send(data, { binary: isBinary }));
  });
  server.on("listening", () => console.log("ws://127.0.0.1:" + server.address().port + "/"));
  process.stdin.resume();
  process.stdin.on("end", () => process.exit(0));
}

// Starts a server process and resolves with it and the first line it prints.
function startServer(command, args) {
  const child = spawn(command, args, { stdio: ["pipe", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    const lines = createInterface({ input: child.stdout });
    lines.once("line", (line) => resolve({ child, line: line.trim() }));
    child.once("exit", (code) => reject(new Error(command + " ended with " + code)));
  });
}

function stopServer(server) {
  return new Promise((resolve) => {
    server.child.once("exit", resolve);
    server.child.stdin.end();
  });
}

// ---------------------------------------------------------------- clients
// A connection to the room as a phone's page makes it, from its join link.
function roomTarget(link) {
  const url = new URL(link);
  const secret = /^#secret=([0-9a-f]{64})$/.exec(url.hash)?.[1];
  if (!secret) throw new Error("no secret in the room's link: " + link);
  return {
    name: "room",
    open: () => new WebSocket("ws://" + url.host + "/session",
      ["talvex-v1", secret, "talvex-resume-v1." + randomBytes(16).toString("hex")],
      { origin: "http://" + url.host }),
  };
}

function wsTarget(address) {
  return { name: "ws", open: () => new WebSocket(address) };
}

function connect(target) {
  return new Promise((resolve, reject) => {
    const socket = target.open();
    socket.binaryType = "nodebuffer";
    socket.once("open", () => resolve(socket));
    socket.once("error", reject);
  });
}

function message(sequence) {
  const bytes = Buffer.alloc(MESSAGE_BYTES);
  bytes.writeDoubleLE(performance.now(), 0);
  bytes.writeUInt32LE(sequence, 8);
  return bytes;
}

// Resolves once every client has had `expected` echoes back, or the drain
// time after `endAt` is over; gives what each client is missing.
function awaitEchoes(counts, expected, endAt) {
  return new Promise((resolve) => {
    const check = () => {
      const missing = counts.reduce((sum, got, i) => sum + (expected[i] - got), 0);
      if (missing === 0 || performance.now() > endAt + DRAIN_MS) return resolve(missing);
      setTimeout(check, 5);
    };
    check();
  });
}

// Every client sends PACED_PER_SECOND messages a second, each client's
// clock offset from the others', and times each round trip.
async function pacedPhase(sockets) {
  const trips = [];
  const received = sockets.map(() => 0);
  const sent = sockets.map(() => 0);
  const total = Math.round((PHASE_MS / 1000) * PACED_PER_SECOND);
  sockets.forEach((socket, i) => {
    socket.on("message", (data) => {
      trips.push(performance.now() - data.readDoubleLE(0));
      ++received[i];
    });
  });
  const start = performance.now();
  await Promise.all(sockets.map((socket, i) => new Promise((resolve) => {
    const tick = () => {
      if (sent[i] >= total) return resolve();
      socket.send(message(sent[i]++));
      const next = start + (i / CLIENTS + sent[i]) * (1000 / PACED_PER_SECOND);
      setTimeout(tick, Math.max(0, next - performance.now()));
    };
    setTimeout(tick, (i / CLIENTS) * (1000 / PACED_PER_SECOND));
  })));
  const lost = await awaitEchoes(received, sent, performance.now());
  sockets.forEach((socket) => socket.removeAllListeners("message"));
  trips.sort((a, b) => a - b);
  const at = (p) => trips[Math.min(trips.length - 1, Math.round(p * (trips.length - 1)))];
  return { p50: at(0.5), p99: at(0.99), lost };
}

// Every client keeps IN_FLIGHT messages outstanding until the phase ends.
async function saturatedPhase(sockets) {
  const received = sockets.map(() => 0);
  const sent = sockets.map(() => 0);
  let running = true;
  sockets.forEach((socket, i) => {
    socket.on("message", () => {
      ++received[i];
      if (running) socket.send(message(sent[i]++));
    });
  });
  const start = performance.now();
  sockets.forEach((socket, i) => {
    for (let n = 0; n < IN_FLIGHT; ++n) socket.send(message(sent[i]++));
  });
  await new Promise((resolve) => setTimeout(resolve, PHASE_MS));
  running = false;
  const atEnd = received.reduce((a, b) => a + b, 0);
  const elapsed = (performance.now() - start) / 1000;
  const lost = await awaitEchoes(received, sent, performance.now());
  sockets.forEach((socket) => socket.removeAllListeners("message"));
  return { perSecond: atEnd / elapsed, lost };
}

async function measure(target) {
  const sockets = [];
  for (let i = 0; i < CLIENTS; ++i) sockets.push(await connect(target));
  const paced = await pacedPhase(sockets);
  const saturated = await saturatedPhase(sockets);
  await Promise.all(sockets.map((socket) => new Promise((resolve) => {
    socket.once("close", resolve);
    socket.close(1000);
  })));
  return { paced, saturated };
}

function describe(name, result) {
  const { paced, saturated } = result;
  return `  ${name.padEnd(4)} p50 ${paced.p50.toFixed(3)} ms  p99 ${paced.p99.toFixed(3)} ms  ` +
    `saturated ${Math.round(saturated.perSecond)} echoes/s  lost ${paced.lost + saturated.lost}`;
}

async function compare(binary, rounds) {
  const room = await startServer(binary, []);
  const ws = await startServer(process.execPath, [new URL(import.meta.url).pathname, "--serve-ws"]);
  const targets = [roomTarget(room.line), wsTarget(ws.line)];
  console.log(`${CLIENTS} clients, ${MESSAGE_BYTES}-byte messages; paced ${PACED_PER_SECOND}/s each, ` +
    `saturated with ${IN_FLIGHT} in flight each; ${PHASE_MS / 1000} s a phase`);
  const ratios = { p99: [], saturated: [] };
  for (let round = 0; round < rounds; ++round) {
    const order = round % 2 === 0 ? targets : [...targets].reverse();
    const results = {};
    for (const target of order) results[target.name] = await measure(target);
    console.log(`round ${round + 1}, load average ${loadavg()[0].toFixed(1)}`);
    for (const target of order) console.log(describe(target.name, results[target.name]));
    ratios.p99.push(results.room.paced.p99 / results.ws.paced.p99);
    ratios.saturated.push(results.room.saturated.perSecond / results.ws.saturated.perSecond);
  }
  const range = (values) => `${Math.min(...values).toFixed(2)}-${Math.max(...values).toFixed(2)}x`;
  console.log(`room / ws: round-trip p99 ${range(ratios.p99)}, saturated echoes ${range(ratios.saturated)}`);
  await Promise.all([stopServer(room), stopServer(ws)]);
}

if (process.argv[2] === "--serve-ws") {
  serveWsEcho();
} else {
  const binary = process.argv[2];
  const rounds = Number(process.argv[3] ?? 4);
  if (!binary || !Number.isInteger(rounds) || rounds <= 0) {
    console.error("usage: node ws_echo_compare.mjs ROOM_ECHO_BINARY [ROUNDS]");
    process.exit(2);
  }
  await compare(binary, rounds);
}
