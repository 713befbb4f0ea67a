// Parsing the guest bundle into its path map (guest_bundle.h).
#include "guest_bundle.h"

#include "text/head_text.h"
#include "text/utf8.h"

namespace talvex::net {

namespace {

// Turns the bytes of a guest bundle into a map from path to entry, or into the first error met.
// parse_guest_bundle walks the buffer with one cursor, checks each length against what is left
// before reading, and copies the entries out, so the map does not point into the buffer. It then
// hands the list to build_path_map, which checks paths and types again, limits the data in total
// and refuses duplicates, so a list built without the parser meets those rules too.
uint16_t read_u16(const uint8_t *p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

uint32_t read_u32(const uint8_t *p) {
    // Each byte is widened first, since a byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}

bool is_printable_ascii(const std::string &text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

bool content_type_is_valid(const std::string &type) {
    return !type.empty() && type.size() <= kBundleMaxContentTypeLength && is_printable_ascii(type);
}

}  // namespace

const char *bundle_error_name(BundleError error) {
    switch (error) {
        case BundleError::truncated:
            return "truncated";
        case BundleError::bad_header:
            return "bad_header";
        case BundleError::bad_entry_count:
            return "bad_entry_count";
        case BundleError::bad_path:
            return "bad_path";
        case BundleError::bad_content_type:
            return "bad_content_type";
        case BundleError::bad_lengths:
            return "bad_lengths";
        case BundleError::duplicate_path:
            return "duplicate_path";
        case BundleError::trailing_bytes:
            return "trailing_bytes";
    }
    // Reached only by a value outside the enum, such as one cast from an int.
    return "unknown";
}

bool path_segments_are_proper(std::string_view path) {
    for (std::string_view piece : split_at(path, '/')) {
        // Whole pieces are compared, so names like "a..b" or "..." pass.
        if (piece.empty() || piece == "." || piece == "..") return false;
    }
    return true;
}

bool bundle_path_is_valid(const std::string &path) {
    if (path.empty() || path.size() > kBundleMaxPathLength) return false;
    if (path.front() == '/') return false;
    // Unsigned matters here: where char is signed, bytes from 0x80 up would be negative and pass
    // the test below.
    for (unsigned char c : path) {
        if (c >= 0x80 || c == '\\') return false;
    }
    return path_segments_are_proper(path);
}

BundleResult parse_guest_bundle(const uint8_t *bytes, size_t length) {
    if (length < 4) return BundleError::truncated;
    if (bytes[0] != 'T' || bytes[1] != 'G' || bytes[2] != 'B' || bytes[3] != '1') return BundleError::bad_header;
    if (length < 6) return BundleError::truncated;
    if (read_u16(bytes + 4) != 1) return BundleError::bad_header;
    if (length < 8) return BundleError::truncated;
    size_t count = read_u16(bytes + 6);
    if (count == 0 || count > kBundleMaxEntries) return BundleError::bad_entry_count;

    std::vector<BundleEntry> entries;
    entries.reserve(count);
    size_t pos = 8;
    for (size_t i = 0; i < count; ++i) {
        // pos never passes length, so this subtraction cannot wrap. It starts at 8 with at least 8
        // bytes present, and moves only after a check like this one.
        if (length - pos < 8) return BundleError::truncated;
        size_t path_length = read_u16(bytes + pos);
        size_t type_length = read_u16(bytes + pos + 2);
        size_t data_length = read_u32(bytes + pos + 4);
        // The limits are judged before the remaining bytes, so a path length of 200 gives
        // bad_lengths even if the file ends right there. Zero is allowed only for the data.
        if (path_length == 0 || path_length > kBundleMaxPathLength || type_length == 0 ||
            type_length > kBundleMaxContentTypeLength || data_length > kBundleMaxEntryData) {
            return BundleError::bad_lengths;
        }
        pos += 8;
        const uint8_t *path = bytes + pos;
        if (length - pos < path_length) return BundleError::truncated;
        if (!is_valid_utf8(path, path_length)) return BundleError::bad_path;
        pos += path_length;
        const uint8_t *type = bytes + pos;
        if (length - pos < type_length) return BundleError::truncated;
        if (!is_valid_utf8(type, type_length)) return BundleError::bad_content_type;
        pos += type_length;

        BundleEntry entry;
        entry.path.assign(reinterpret_cast<const char *>(path), path_length);
        entry.content_type.assign(reinterpret_cast<const char *>(type), type_length);
        if (!bundle_path_is_valid(entry.path)) return BundleError::bad_path;
        if (!is_printable_ascii(entry.content_type)) return BundleError::bad_content_type;
        // Checked before the copy, so a short file claiming 16 MiB of data allocates nothing for
        // it.
        if (length - pos < data_length) return BundleError::truncated;
        entry.data.assign(bytes + pos, bytes + pos + data_length);
        pos += data_length;
        entries.push_back(std::move(entry));
    }
    if (pos != length) return BundleError::trailing_bytes;
    return build_path_map(std::move(entries));
}

BundleResult build_path_map(std::vector<BundleEntry> entries) {
    if (entries.empty() || entries.size() > kBundleMaxEntries) return BundleError::bad_entry_count;
    PathMap map;
    size_t total = 0;
    for (BundleEntry &entry : entries) {
        if (!bundle_path_is_valid(entry.path)) return BundleError::bad_path;
        if (!content_type_is_valid(entry.content_type)) return BundleError::bad_content_type;
        // total stays within the limit, so the subtraction cannot wrap. After entries of 16 and 10
        // MiB, 6 MiB are left and a third of 7 MiB is refused.
        if (entry.data.size() > kBundleMaxEntryData || entry.data.size() > kBundleMaxTotalData - total) {
            return BundleError::bad_lengths;
        }
        total += entry.data.size();
        // The key is a copy because the entry keeps its own path; moving entry.path into the key
        // would take it from the stored entry.
        std::string path = entry.path;
        if (!map.emplace(std::move(path), std::move(entry)).second) return BundleError::duplicate_path;
    }
    return map;
}

}  // namespace talvex::net
