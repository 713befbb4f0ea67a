// Builds guest bundle byte strings for tests, including malformed ones.
#ifndef TALVEX_TESTS_NETWORK_BUNDLE_BYTES_H
#define TALVEX_TESTS_NETWORK_BUNDLE_BYTES_H

#include <cstdint>
#include <string>
#include <vector>

namespace talvex::test {

struct RawEntry {
    std::string path;
    std::string content_type;
    std::vector<uint8_t> data;
};

inline void put_u16(std::vector<uint8_t> &out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

inline void put_u32(std::vector<uint8_t> &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

inline std::vector<uint8_t> bundle_header(uint32_t count, uint32_t version = 1) {
    std::vector<uint8_t> out = {'T', 'G', 'B', '1'};
    put_u16(out, version);
    put_u16(out, count);
    return out;
}

inline void append_entry(std::vector<uint8_t> &out, const RawEntry &e) {
    put_u16(out, static_cast<uint32_t>(e.path.size()));
    put_u16(out, static_cast<uint32_t>(e.content_type.size()));
    put_u32(out, static_cast<uint32_t>(e.data.size()));
    out.insert(out.end(), e.path.begin(), e.path.end());
    out.insert(out.end(), e.content_type.begin(), e.content_type.end());
    out.insert(out.end(), e.data.begin(), e.data.end());
}

inline std::vector<uint8_t> make_bundle(const std::vector<RawEntry> &entries) {
    std::vector<uint8_t> out = bundle_header(static_cast<uint32_t>(entries.size()));
    for (const RawEntry &e : entries) append_entry(out, e);
    return out;
}

inline std::vector<uint8_t> bytes_of(const std::string &text) {
    return {text.begin(), text.end()};
}

// A bundle with the page and one file far larger than the server's kernel
// buffers for a client that never reads (tcp_client.h's kSlowReader), so
// its answer stalls; small, since it sets the answer's deadline.
inline constexpr size_t kLargeFileSize = 256 * 1024;

inline std::vector<uint8_t> bundle_with_large_file() {
    return make_bundle({{"index.html", "text/html", bytes_of("<p>")},
                        {"big.bin", "application/octet-stream", std::vector<uint8_t>(kLargeFileSize, 'b')}});
}

}  // namespace talvex::test

#endif
