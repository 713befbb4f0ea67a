// How long one step of a desktop test may take before it fails. A limit only
// bounds how long a failing step takes to report; a sanitized program on a
// loaded machine can take minutes for a step that takes a frame on an idle
// one (the first frame of a screen bakes its art). So each step is given at
// least kStepLimit, and a shorter limit that a test passes to the harness is
// raised to it.
#pragma once

#include <algorithm>
#include <chrono>

namespace talvex::desktop {

inline constexpr std::chrono::milliseconds kStepLimit{300000};

// Start-up, to the program's first frame, is longer: a sanitized program
// bakes its sprites and fonts first, several seconds of CPU time, which a
// loaded machine running tests side by side stretches to minutes. A wait for
// the program's next frames gets as long (the frame may be one that bakes a
// screen's art).
inline constexpr std::chrono::milliseconds kStartLimit{600000};

// A phone page's player (page_player.mjs) waits at most this long for any one
// thing: a sign of the program on its page, the test's word to go on. One
// wait of the player spans several of the harness's steps (from the results
// through the lobby dialog, the catalog and the pregame card to the next
// game: five), so it is ten of them: the harness, waiting for the program
// step by step, always gives up first, names the step that did not come and
// ends the player. Every child gets it as TALVEX_PAGE_WAIT_MS
// (child_environment); the desktop tests' ctest time-out is longer.
inline constexpr std::chrono::milliseconds kPageWaitLimit = 10 * kStepLimit;
static_assert(kPageWaitLimit < std::chrono::seconds(TALVEX_DESKTOP_TEST_TIMEOUT_S),
              "a desktop test's time-out must outlast a page player's wait");

// A limit a test passes, raised to the least any step is given.
inline std::chrono::milliseconds patient(std::chrono::milliseconds limit) {
    return std::max(limit, kStepLimit);
}

}  // namespace talvex::desktop
