// A hurry of the game clock for the desktop tests, off unless they ask for
// it. The guest's clocks (a bot's think, a round timer, a reveal) count
// ticks, one tick a presented frame, so a test waiting on them waits in real
// time. With TALVEX_TEST_HURRY=1 in the environment (which only the desktop
// tests set) a SIGUSR1 queued with a number of ticks (sigqueue) asks the
// loop to run that many ticks more, ahead of the wall clock: each presented
// frame runs its own tick and up to kHurryTicksPerFrame of the asked ones
// besides, so that the guest sees every tick with its host frame and input
// as on any frame, and only the last of them is drawn. Once the asked ticks
// are run the loop is back at one tick a frame by itself. Without the
// variable SIGUSR1 keeps its default action and nothing here runs.
#pragma once

#include <cstdint>

inline constexpr char kTestHurryVariable[] = "TALVEX_TEST_HURRY";
inline constexpr uint32_t kHurryTicksPerFrame = 30;

// Reads the variable and, when it is "1", takes SIGUSR1. Called once at
// start-up; true when the hurry is on.
bool test_hurry_configure(void);

// The ticks asked for and not run yet.
uint32_t test_hurry_pending(void);

// The asked ticks the coming frame runs besides its own (at most
// kHurryTicksPerFrame); they are taken off what is pending.
uint32_t test_hurry_take(void);

// Asks for `ticks` more, as a queued SIGUSR1 does (for tests of this file).
void test_hurry_add(uint32_t ticks);
