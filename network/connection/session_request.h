// The server side of the WebSocket opening handshake on /session: reading
// the upgrade request, the protocol's own rules, the room's checks (origin,
// the three sub-protocol tokens, the resume credential) and the answers.
#ifndef TALVEX_NETWORK_CONNECTION_SESSION_REQUEST_H
#define TALVEX_NETWORK_CONNECTION_SESSION_REQUEST_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "room_server.h"

namespace talvex::net {

inline constexpr char kProtocolToken[] = "talvex-v1";
inline constexpr char kResumeTokenPrefix[] = "talvex-resume-v1.";

struct UpgradeRequest {
    std::string method;
    std::string target;
    std::string version;                                       // "HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;  // values trimmed

    // The first header of this name (ASCII case ignored), or nothing.
    const std::string *header(std::string_view name) const;
};

UpgradeRequest parse_upgrade_request(const uint8_t *head, size_t length);

// The protocol's own rules: GET, HTTP/1.1 or later, Connection naming
// Upgrade, Upgrade: websocket, version 13 and a well-formed key.
bool meets_websocket_rules(const UpgradeRequest &request);

bool origin_matches_host(const UpgradeRequest &request, const std::string &origin);

// `unavailable`: the phone's own credential is still held (its old session
// has not ended yet); it tries again. `room_full`: the credential is new and
// every credential the room remembers is held by a live session, so no new
// phone gets in until one leaves.
enum class SessionCheck { accepted, rejected, unavailable, room_full };

struct SessionCheckResult {
    SessionCheck outcome;
    uint32_t connection_id = 0;  // claimed credential's id when accepted
};

// The room's checks, in order. On acceptance the credential is claimed and
// its connection id returned; the caller releases it if the handshake fails.
SessionCheckResult check_session_request(const UpgradeRequest &request, RoomServerState &state);

std::string switching_protocols_answer(const std::string &accept_key);
std::string rejection_answer(SessionCheck outcome);

}  // namespace talvex::net

#endif
