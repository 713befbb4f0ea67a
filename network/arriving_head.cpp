// Reading a waiting connection's request head from its socket without waiting
// (arriving_head.h).
#include "arriving_head.h"

#include <optional>

#include "connection/http_request.h"

namespace talvex::net {

HeadProgress ArrivingHead::read_from(const Socket &socket) {
    while (true) {
        const size_t had = bytes_.size();
        if (had == kMaxRequestHead) return HeadProgress::too_long;
        // Looks first, so that only the head's own bytes are taken.
        bytes_.resize(kMaxRequestHead);
        IoResult peeked = peek_now(socket, bytes_.data() + had, kMaxRequestHead - had);
        if (peeked.status != IoStatus::done) {
            bytes_.resize(had);
            return peeked.status == IoStatus::would_block ? HeadProgress::arriving : HeadProgress::gone;
        }
        // The blank line may have begun in the bytes taken before.
        const size_t from = had >= 3 ? had - 3 : 0;
        std::optional<size_t> end = find_head_end(bytes_.data() + from, had + peeked.length - from);
        const size_t wanted = end ? from + *end - had : peeked.length;
        IoResult taken = receive_now(socket, bytes_.data() + had, wanted);
        if (taken.status != IoStatus::done) {
            bytes_.resize(had);
            return taken.status == IoStatus::would_block ? HeadProgress::arriving : HeadProgress::gone;
        }
        bytes_.resize(had + taken.length);
        if (end && taken.length == wanted) return HeadProgress::whole;
    }
}

}  // namespace talvex::net
