// What the kit asks of the floors above it, as a table of calls those floors
// set (guest/app/floor_hooks.cpp fills it before the guest's first entry):
// the kit draws seat cards and loads art, but which seats a game still waits
// for, which are reconnecting and which art a game builds itself are theirs.
// Until a table is set the kit waits for no seat and builds no art. The
// table is wiring, not state: it is the same after every restore.
#pragma once

#include <cstdint>

struct KitHooks {
    // 1 when the seat's phone has dropped and the selected game still counts
    // it in within its reconnect grace; its seat card then shows no "Offline".
    int32_t (*seat_waited_for)(int32_t seat);
    // 1 while the seat's phone has dropped during a game and is within its
    // reconnect grace; its seat card then says "Reconnecting".
    int32_t (*seat_reconnecting)(int32_t seat);
    // After the main resources have loaded: builds the art a game draws
    // itself.
    void (*build_game_art)(void);
};

// Routes the kit's calls through `hooks`; nullptr puts the defaults back.
void kit_hooks_use(const KitHooks *hooks);
// The calls in use.
const KitHooks &kit_hooks(void);
