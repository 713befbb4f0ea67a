// One connection attempt of the native client: a non-blocking TCP connect
// and the WebSocket opening handshake, bounded together by a 2 s deadline
// and watched in steps of at most 25 ms, so that an attempt the caller no
// longer wants is abandoned within one step.
#ifndef TALVEX_NETWORK_CLIENT_CLIENT_ATTEMPT_H
#define TALVEX_NETWORK_CLIENT_CLIENT_ATTEMPT_H

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "client/client_handshake.h"
#include "client/client_session.h"
#include "platform/socket.h"

namespace talvex::net {

inline constexpr std::chrono::milliseconds kAttemptDeadline{2000};
inline constexpr std::chrono::milliseconds kClientStep{25};

// Who the client is and where its room is; fixed for the client's life.
struct ClientIdentity {
    std::string authority;    // "a.b.c.d:port" as the join link wrote it
    std::string secret_text;  // lowercase hexadecimal digits
    Endpoint server;
    ClientCredential credential;
};

enum class AttemptOutcome {
    connected,  // `session` holds the new session
    failed,     // worth another attempt after the back-off delay
    abandoned,  // the caller stopped wanting it
    refused,    // refused for good
};

struct AttemptResult {
    AttemptOutcome outcome = AttemptOutcome::failed;
    std::unique_ptr<ClientSession> session;
};

// `still_wanted` is asked at every step; when it turns false the attempt
// ends as abandoned.
AttemptResult attempt_connection(const ClientIdentity &identity, const std::function<bool()> &still_wanted);

}  // namespace talvex::net

#endif
