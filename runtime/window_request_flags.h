// The bits of the window request's flags (host_req_flags), shared by the
// guest that writes the request and the runtime that acts on it. Of bits 0
// to 3 the lowest set one decides the window change; bit 4 asks for the
// join card, which opens after the frame as it does on F1.
#pragma once

#include <cstdint>

namespace window_request {

inline constexpr int32_t kWindowed = 1;
inline constexpr int32_t kFullscreen = 2;
inline constexpr int32_t kMaximized = 4;
inline constexpr int32_t kLogicalSize = 8;
inline constexpr int32_t kJoinCard = 16;

}  // namespace window_request
