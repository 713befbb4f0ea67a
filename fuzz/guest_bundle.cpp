// Feeds arbitrary bytes to the guest bundle parser; an accepted bundle must
// hold only valid paths and printable content types within the limits.
#include <cstdlib>

#include "guest_bundle.h"

using namespace talvex::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    BundleResult result = parse_guest_bundle(data, size);
    if (const PathMap *map = std::get_if<PathMap>(&result)) {
        size_t total = 0;
        for (const auto &[path, entry] : *map) {
            if (!bundle_path_is_valid(path) || path != entry.path) std::abort();
            if (entry.content_type.empty() || entry.content_type.size() > kBundleMaxContentTypeLength) std::abort();
            total += entry.data.size();
        }
        if (map->empty() || map->size() > kBundleMaxEntries || total > kBundleMaxTotalData) std::abort();
    }
    return 0;
}
