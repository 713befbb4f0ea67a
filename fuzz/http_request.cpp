// Feeds arbitrary bytes to the request-head reader and the target rules, the
// way a connection thread would after peeking them.
#include <cstdlib>

#include "connection/http_request.h"

using namespace talvex::net;

namespace {

const PathMap &site() {
    // Built once, on the first input, and shared by all later ones; "..a" begins with two dots
    // without being a parent segment.
    static const PathMap files = [] {
        std::vector<BundleEntry> entries = {
            {"index.html", "text/html", {'<', 'p', '>'}},
            {"app.js", "text/javascript", {'x'}},
            {"assets/style.css", "text/css", {}},
            {"..a", "text/plain", {'y'}},
        };
        // std::get throws if the result holds no PathMap, so the entries above must stay
        // acceptable to build_path_map.
        return std::get<PathMap>(build_path_map(std::move(entries)));
    }();
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > kMaxRequestHead) size = kMaxRequestHead;
    std::optional<size_t> end = find_head_end(data, size);
    // With no end found, the whole input is parsed as a head, so the parser also meets truncated
    // ones.
    size_t head_length = end ? *end : size;
    if (end && (*end < 4 || *end > size)) std::abort();
    RequestHead head = parse_request_head(data, head_length);
    (void)asks_for_websocket_upgrade(head.text);
    const BundleEntry *entry = resolve_target(head.target, site());
    if (entry != nullptr && site().find(entry->path) == site().end()) std::abort();
    return 0;
}
