// Reading one HTTP request head: where it ends, its method and target,
// whether it asks for a WebSocket upgrade, and which bundle file a target
// names. Pure functions over bytes, so they can be tested and fuzzed alone.
#ifndef TALVEX_NETWORK_CONNECTION_HTTP_REQUEST_H
#define TALVEX_NETWORK_CONNECTION_HTTP_REQUEST_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "guest_bundle.h"

namespace talvex::net {

inline constexpr size_t kMaxRequestHead = 8192;

// Offset just past the first CR LF CR LF, or nothing when there is none.
std::optional<size_t> find_head_end(const uint8_t *bytes, size_t length);

struct RequestHead {
    std::string text;    // the head decoded as UTF-8, invalid sequences replaced
    std::string method;  // first word of the request line ("" when missing)
    std::string target;  // second word ("" when missing)
};

RequestHead parse_request_head(const uint8_t *bytes, size_t length);

// True when some header line is "Upgrade" (any ASCII case) and one of its
// comma-separated values is "websocket" (any ASCII case).
bool asks_for_websocket_upgrade(const std::string &head_text);

// The bundle entry a GET target names, or null for "not found". The path "/"
// is the index request for index.html; a query may only carry one
// "hash=<64 lowercase hex digits>" that must equal the file's SHA-256
// (other keys are ignored for the index and refused elsewhere).
const BundleEntry *resolve_target(const std::string &target, const PathMap &files);

}  // namespace talvex::net

#endif
