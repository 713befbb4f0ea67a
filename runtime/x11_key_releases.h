// Keeps every key release the X server sends. SDL's X11 driver drops a
// key's release when a press of the same key follows it within 2 ms of
// server time, taking the pair for the key's autorepeat, and marks that
// press a repeat. The driver also asks the server for detectable
// autorepeat, under which a held key sends presses alone and no releases,
// so such a pair is two real taps (keys typed back to back by a program,
// or queued while the program was busy): each must reach the guest.
#pragma once

union _XEvent;

// Installs the hook on SDL's raw X events (harmless under other drivers,
// which never call it).
void x11_key_releases_keep(void);

// The hook: a key release's server time is moved 2 ms back, so the driver
// no longer pairs it with the press after it. Always lets the event on.
bool x11_key_release_hook(void *userdata, union _XEvent *event);
