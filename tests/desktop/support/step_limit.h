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

inline constexpr std::chrono::milliseconds kStepLimit{180000};

// Start-up, to the program's first frame, is the one longer step: a
// sanitized program bakes its sprites and fonts first, several seconds of
// CPU time, which a loaded machine running tests side by side stretches to
// minutes.
inline constexpr std::chrono::milliseconds kStartLimit{600000};

// A limit a test passes, raised to the least any step is given.
inline std::chrono::milliseconds patient(std::chrono::milliseconds limit) {
    return std::max(limit, kStepLimit);
}

}  // namespace talvex::desktop
