// node ws_peer.mjs JOIN_LINK WAIT_MS
//
// A second peer on another WebSocket implementation (the npm "ws" client):
// joins with the same three sub-protocol tokens a phone's page sends, sends
// the page's message and prints "received:<hex>" of the room's binary reply.
// Exits 0 on a reply, 1 otherwise.
import { randomBytes } from "node:crypto";
import WebSocket from "ws";

// The handshake and the reply each wait at most WAIT_MS, which the test hands
// over: longer than its own wait for the whole exchange, so the test gives up
// first.
const TIMEOUT_MS = Number(process.argv[3]);
if (!Number.isInteger(TIMEOUT_MS) || TIMEOUT_MS <= 0) throw new Error("usage: ws_peer.mjs JOIN_LINK WAIT_MS");
const MESSAGE = Buffer.concat([
  Buffer.from("hello from the page"), Buffer.from([0x00, 0xc3, 0xa9, 0xff, 0x80]),
]);

function exchange(link) {
  const url = new URL(link);
  const secret = /^#secret=([0-9a-f]{64})$/.exec(url.hash)?.[1];
  if (!secret) return Promise.reject(new Error("no secret in the link"));
  const protocols = ["talvex-v1", secret, "talvex-resume-v1." + randomBytes(16).toString("hex")];
  return new Promise((resolve, reject) => {
    const socket = new WebSocket("ws://" + url.host + "/session", protocols,
      { origin: "http://" + url.host, handshakeTimeout: TIMEOUT_MS });
    const timer = setTimeout(() => { socket.terminate(); reject(new Error("no reply")); }, TIMEOUT_MS);
    socket.on("open", () => socket.send(MESSAGE, { binary: true }));
    socket.on("message", (data, isBinary) => {
      clearTimeout(timer);
      if (!isBinary) return reject(new Error("text reply"));
      socket.close(1000);
      resolve("received:" + Buffer.from(data).toString("hex"));
    });
    socket.on("error", (error) => { clearTimeout(timer); reject(error); });
    socket.on("close", (code) => { clearTimeout(timer); reject(new Error("closed " + code)); });
  });
}

try {
  console.log(await exchange(process.argv[2] ?? ""));
  process.exitCode = 0;
} catch (error) {
  console.error("ws_peer: " + error.message);
  process.exitCode = 1;
}
