// The packed phone site (TALVEX_PHONE_SITE) served over real HTTP on
// 127.0.0.1, with its WebSocket on /session carried to the guest's room, as
// the room server serves a phone: for the browsers that are driven from
// outside (WebKit, Gecko), where the Chromium tests' request routes do not
// exist. `link` is as page_in_chromium.mjs's: the commands the page sends,
// the views the room sends it (of every game), and `forward` for what the
// room sends the page on the host's commands and clock.
import assert from "node:assert/strict";
import { createReadStream, readFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";
import * as codec from "../../phone/envelope.js";
import * as session from "../../phone/session.js";

const here = fileURLToPath(new URL(".", import.meta.url));
const { WebSocketServer } = await import(join(here, "../e2e/node_modules/ws/wrapper.mjs"));

export const SECRET = "ab".repeat(32);
// Where the page's errors are kept for a browser whose driver does not
// report them (WebKit's): a script served first in the page's head records
// every uncaught error, refused promise and console error in the tab's
// session storage, so that a reload keeps them. `recordedErrors` reads them.
const ERRORS_KEY = "talvex-test-errors";
const ERROR_RECORDER = `<script>
(() => {
  const keep = (text) => {
    const kept = JSON.parse(sessionStorage.getItem("${ERRORS_KEY}") || "[]");
    kept.push(String(text));
    sessionStorage.setItem("${ERRORS_KEY}", JSON.stringify(kept));
  };
  addEventListener("error", (event) => { if (event instanceof ErrorEvent) keep(event.message); });
  addEventListener("unhandledrejection", (event) => keep(event.reason));
  const error = console.error;
  console.error = (...args) => { keep(args.join(" ")); error.apply(console, args); };
})();
</script>`;
export const recordedErrors = (key) => JSON.parse(sessionStorage.getItem(key) || "[]");
export { ERRORS_KEY };
const KIND_VIEW = 4;
const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".svg": "image/svg+xml", ".png": "image/png", ".ttf": "font/ttf", ".json": "application/json",
};

// The site on a free port; `url` is the join link, `link` the page's socket
// to the room. `close()` ends the server and every socket.
export async function serveRoomSite(room) {
  const site = process.env.TALVEX_PHONE_SITE;
  assert.ok(site, "TALVEX_PHONE_SITE names the packed phone site");
  const root = normalize(site);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://phone.test").pathname);
    const file = normalize(join(root, path === "/" ? "index.html" : path));
    let found = false;
    try {
      found = file.startsWith(root) && extname(file) !== "" && statSync(file).isFile();
    } catch {
      found = false;
    }
    if (!found) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": TYPES[extname(file)] || "application/octet-stream",
      "cache-control": "no-store" });
    if (extname(file) === ".html") {
      response.end(readFileSync(file, "utf8").replace("<head>", "<head>\n" + ERROR_RECORDER));
      return;
    }
    createReadStream(file).pipe(response);
  });
  const commands = [];
  const views = [];
  const link = { socket: null, attempts: 0, commands, views };
  link.forward = (messages) => {
    for (const bytes of messages || []) {
      const e = codec.decodeEnvelope(bytes).envelope;
      if (e.kind === KIND_VIEW) views.push(e);
      if (link.socket !== null) link.socket.send(Buffer.from(bytes));
    }
  };
  // The room's own rule: the session protocol is offered with the room's
  // secret beside it, or the socket is refused.
  const sockets = new WebSocketServer({
    server, path: "/session",
    handleProtocols: (offered) => (offered.has("talvex-v1") && offered.has(SECRET) ? "talvex-v1" : false),
  });
  sockets.on("connection", (socket) => {
    link.attempts += 1;
    link.socket = socket;
    socket.on("message", async (message) => {
      const bytes = new Uint8Array(message);
      const e = codec.decodeEnvelope(bytes).envelope;
      if (e.kind === session.KIND_COMMAND) commands.push(e.payload.slice(0, e.payload_count));
      link.forward(await room.phone(bytes));
    });
    socket.on("close", () => {
      if (link.socket === socket) link.socket = null;
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const url = `http://127.0.0.1:${server.address().port}/index.html#secret=${SECRET}`;
  const close = async () => {
    for (const client of sockets.clients) client.terminate();
    await new Promise((resolve) => sockets.close(resolve));
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
  };
  return { url, link, commands, views, close };
}
