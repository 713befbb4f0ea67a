// Joins the room from the link's "#secret=" fragment, sends one binary
// message and shows the room's binary reply in the title, where the driver
// waits for it: "received:<hex>" or "failed:<reason>".
"use strict";

// "hello from the page" followed by bytes that are not ASCII text.
const MESSAGE = new Uint8Array([
  ...new TextEncoder().encode("hello from the page"), 0x00, 0xc3, 0xa9, 0xff, 0x80,
]);

function hex(bytes) {
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

function finish(text) {
  if (document.title.startsWith("received:") || document.title.startsWith("failed:")) return;
  document.title = text;
  document.getElementById("status").textContent = text;
}

function join() {
  const match = /^#secret=([0-9a-f]{64})$/.exec(location.hash);
  if (!match) return finish("failed:no secret in the link");
  const credential = crypto.getRandomValues(new Uint8Array(16));
  const socket = new WebSocket("ws://" + location.host + "/session",
    ["talvex-v1", match[1], "talvex-resume-v1." + hex(credential)]);
  socket.binaryType = "arraybuffer";
  socket.onopen = () => {
    if (socket.protocol !== "talvex-v1") return finish("failed:protocol " + socket.protocol);
    socket.send(MESSAGE);
  };
  socket.onmessage = (event) => {
    if (!(event.data instanceof ArrayBuffer)) return finish("failed:text reply");
    finish("received:" + hex(new Uint8Array(event.data)));
    socket.close(1000);
  };
  socket.onclose = (event) => finish("failed:closed " + event.code);
}

join();
