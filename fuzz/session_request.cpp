// Feeds arbitrary request heads to the WebSocket upgrade reader and the
// room's checks (origin, sub-protocol tokens, resume credential).
#include <cstdlib>

#include "connection/resume_table.h"
#include "connection/session_request.h"

using namespace talvex::net;

namespace {

std::shared_ptr<RoomServerState> make_state() {
    HostConfig config;
    for (uint8_t i = 0; i < 32; ++i) config.room_secret.push_back(i);  // secret token 000102...1f
    std::shared_ptr<EventQueue> events = make_event_queue();
    return std::make_shared<RoomServerState>(events, config);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static std::shared_ptr<RoomServerState> state = make_state();
    UpgradeRequest request = parse_upgrade_request(data, size);
    (void)meets_websocket_rules(request);
    SessionCheckResult result = check_session_request(request, *state);
    if (result.outcome == SessionCheck::accepted) {
        if (result.connection_id == 0) std::abort();
        release_resume_credential(*state, result.connection_id);
    }
    std::lock_guard<std::mutex> lock(state->resumes.lock);
    if (state->resumes.entries.size() > kMaxResumeCredentials) std::abort();
    return 0;
}
