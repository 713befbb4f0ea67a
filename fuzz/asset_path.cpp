// Fuzzes asset path normalisation and resolution.
//
// Properties checked on every input (a NUL splits it into a path and the
// rest is ignored):
//   - a normalised path is relative, non-empty, uses "/" only, and has no
//     empty, "." or ".." segment;
//   - normalising it again gives it back unchanged (unless folding made it
//     begin like a drive path, "a/../C:", which is refused as input);
//   - a resolved path lies under the root ("/root/" + the normalised path);
//   - a refused or too-small output is never written past its capacity.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/asset_paths.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void check_clean(std::string_view normal) {
    check(!normal.empty() && normal.front() != '/' && normal.find('\\') == std::string_view::npos);
    size_t start = 0;
    while (start <= normal.size()) {
        size_t end = normal.find('/', start);
        if (end == std::string_view::npos) end = normal.size();
        std::string_view segment = normal.substr(start, end - start);
        check(!segment.empty() && segment != "." && segment != "..");
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string path(reinterpret_cast<const char *>(data), size);
    path = path.c_str();  // up to the first NUL

    char normal[kAssetPathMaxChars + 1];
    if (asset_normalize_path(path.c_str(), normal, sizeof normal)) {
        check_clean(normal);
        bool drive_like = normal[0] != '\0' && normal[1] == ':';
        char again[kAssetPathMaxChars + 1];
        if (!drive_like) check(asset_normalize_path(normal, again, sizeof again) == 1 && strcmp(normal, again) == 0);
    }

    char resolved[2048];
    if (asset_resolve_path_under("/root", path.c_str(), resolved, sizeof resolved)) {
        check(asset_normalize_path(path.c_str(), normal, sizeof normal) == 1);
        check(std::string(resolved) == std::string("/root/") + normal);
    }

    // A small output is filled only within its capacity, or refused.
    char small[8 + 1];
    small[8] = 0x5A;
    asset_resolve_path_under("/r", path.c_str(), small, 8);
    check(small[8] == 0x5A);
    return 0;
}
