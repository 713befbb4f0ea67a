// Joins the room from the private link's "#secret=" fragment over a
// WebSocket on /session and keeps the seat: the resume credential is kept
// for this tab, so a phone that drops off the network comes back to its seat.
"use strict";

const status = document.getElementById("status");

function hex(bytes) {
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

// One credential per tab, kept across reloads.
function resumeCredential() {
  let credential = sessionStorage.getItem("talvex-resume");
  if (!/^[0-9a-f]{32}$/.test(credential || "")) {
    credential = hex(crypto.getRandomValues(new Uint8Array(16)));
    sessionStorage.setItem("talvex-resume", credential);
  }
  return credential;
}

function join(secret, delayMs) {
  const socket = new WebSocket("ws://" + location.host + "/session",
    ["talvex-v1", secret, "talvex-resume-v1." + resumeCredential()]);
  socket.binaryType = "arraybuffer";
  socket.onopen = () => {
    delayMs = 500;
    status.textContent = "Connected. Watch the big screen.";
  };
  socket.onclose = () => {
    status.textContent = "Connection lost. Reconnecting…";
    setTimeout(() => join(secret, Math.min(delayMs * 2, 8000)), delayMs);
  };
}

const match = /^#secret=([0-9a-f]{64})$/.exec(location.hash);
if (match) {
  join(match[1], 500);
} else {
  status.textContent = "Open the private join link shown on the big screen.";
}
