// The guest bundle: one file holding every file the phones may fetch, each
// with its path and HTTP content type. Format (all numbers big-endian):
//
//   "TGB1"  u16 version (1)  u16 entry count (1..256)
//   entries, back to back:
//     u16 path length (1..128)  u16 content type length (1..64)
//     u32 data length (0..16 MiB)  path  content type  data
//
// The last entry ends exactly at the end of the file; all data together is
// at most 32 MiB. The library only reads bundles (tools/ has the packer).
#ifndef TALVEX_NETWORK_GUEST_BUNDLE_H
#define TALVEX_NETWORK_GUEST_BUNDLE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace talvex::net {

inline constexpr size_t kBundleMaxEntries = 256;
inline constexpr size_t kBundleMaxPathLength = 128;
inline constexpr size_t kBundleMaxContentTypeLength = 64;
inline constexpr size_t kBundleMaxEntryData = 16u * 1024 * 1024;
inline constexpr size_t kBundleMaxTotalData = 32u * 1024 * 1024;
// The start functions refuse longer buffers before parsing.
inline constexpr size_t kBundleMaxBufferLength = kBundleMaxTotalData + 1024;

// The parser's refusals, numbered as they are reported.
enum class BundleError : int {
    truncated = 0,
    bad_header = 1,
    bad_entry_count = 2,
    bad_path = 3,
    bad_content_type = 4,
    bad_lengths = 5,
    duplicate_path = 6,
    trailing_bytes = 7,
};

const char *bundle_error_name(BundleError error);

struct BundleEntry {
    std::string path;
    std::string content_type;
    std::vector<uint8_t> data;
};

// Path -> entry, in ascending byte order of the paths. Never changes after
// the room server starts, so connection threads read it without a lock.
using PathMap = std::map<std::string, BundleEntry, std::less<>>;  // looked up by string_view too

using BundleResult = std::variant<PathMap, BundleError>;

// True when no piece between slashes is empty, "." or "..".
bool path_segments_are_proper(std::string_view path);

// A name relative to the site root: 1..128 ASCII bytes, not starting with
// "/", no backslash, and no empty, "." or ".." piece between slashes.
bool bundle_path_is_valid(const std::string &path);

BundleResult parse_guest_bundle(const uint8_t *bytes, size_t length);

// Second stage of the parser: checks the entries again, adds up the data and
// refuses duplicate paths. Entries are taken in file order.
BundleResult build_path_map(std::vector<BundleEntry> entries);

}  // namespace talvex::net

#endif
