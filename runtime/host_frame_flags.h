// The bits of the host frame's flags lane (host_i32[15]), shared by the
// runtime that writes them and the guest that reads them.
#pragma once

#include <cstdint>

namespace host_frame_flags {

inline constexpr int32_t kQuitRequested = 1;
inline constexpr int32_t kFocused = 2;
inline constexpr int32_t kMinimized = 4;
inline constexpr int32_t kResized = 8;
// The join card opens after this frame and blocks the frame loop while it
// is open: the guest takes this frame to tell the room's phones first.
inline constexpr int32_t kJoinCardOpening = 16;

}  // namespace host_frame_flags
