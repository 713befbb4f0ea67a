// The page's other tabs and windows in this browser, and which of them is in
// the room.
//
// Every tab of the page shares one resume credential (it lives in the room's
// localStorage), and the room lets one session at a time hold a credential:
// while one tab plays, a second tab of the same phone is refused, and the
// browser does not tell the page why. So the tabs tell each other over a
// BroadcastChannel: a tab says "in" when its socket opens and "out" when the
// socket closes or the page goes away, and a tab in the room answers a new
// tab's "ask" with "in". A tab refused while another is in the room knows
// why, and hears at once when that one leaves.
const CHANNEL = "talvex-tabs";

function tabId() {
  return Array.from(crypto.getRandomValues(new Uint32Array(2)), (n) => n.toString(16)).join("");
}

export class OtherTabs {
  // `changed` is called whenever another tab enters or leaves the room.
  constructor(changed) {
    this.id = tabId();
    this.changed = changed;
    this.inRoom = new Set();  // the other tabs in the room now
    this.here = false;        // this tab is in the room
    // A browser without the channel: each tab goes on as if it were alone.
    this.channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(CHANNEL) : null;
    if (this.channel === null) return;
    this.channel.onmessage = (event) => this.heard(event.data || {});
    addEventListener("pagehide", () => this.left());
    this.post("ask");
  }

  // Another tab of this phone is in the room.
  get elsewhere() {
    return this.inRoom.size > 0;
  }

  // This tab's socket opened: the room took its credential.
  entered() {
    this.here = true;
    this.post("in");
  }

  // This tab's socket closed, or the page is going away.
  left() {
    if (!this.here) return;
    this.here = false;
    this.post("out");
  }

  heard({ kind, from }) {
    if (typeof from !== "string" || from === this.id) return;
    if (kind === "ask") {
      if (this.here) this.post("in");
      return;
    }
    if (kind === "in") this.inRoom.add(from);
    else if (kind === "out") this.inRoom.delete(from);
    else return;
    this.changed();
  }

  post(kind) {
    if (this.channel !== null) this.channel.postMessage({ kind, from: this.id });
  }
}
