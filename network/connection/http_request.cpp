// Reading one HTTP request head and resolving its target to a bundle file
// (http_request.h).
#include "connection/http_request.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "crypto/sha256.h"
#include "text/head_text.h"

namespace talvex::net {

namespace {

constexpr size_t kHashDigits = 64;

bool is_lower_hex_digest(std::string_view value) {
    if (value.size() != kHashDigits) return false;
    for (char c : value) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The bundle name a path stands for; empty when the path cannot name a file.
std::optional<std::string_view> name_of_path(std::string_view path, bool &index_request) {
    index_request = false;
    if (path.empty()) return std::nullopt;
    if (path == "/") {
        index_request = true;
        return std::string_view("index.html");
    }
    if (path.size() == 1 || path.front() != '/') return std::nullopt;
    std::string_view name = path.substr(1);
    // A name without "/" is looked up as it is (even ".."): bundle paths
    // never hold such a name, so it is simply not found.
    if (name.find('/') != std::string_view::npos && !path_segments_are_proper(name)) return std::nullopt;
    return name;
}

// Walks the query's pieces. Returns false for "not found"; `hash` gets the
// one hash piece, when there is one.
bool check_query(std::string_view query, bool index_request, std::optional<std::string_view> &hash) {
    for (std::string_view piece : split_at(query, '&')) {
        if (piece.empty()) return false;
        size_t eq = piece.find('=');
        if (eq != std::string_view::npos && piece.substr(0, eq) == "hash") {
            std::string_view value = piece.substr(eq + 1);
            if (hash || !is_lower_hex_digest(value)) return false;
            hash = value;
        } else if (!index_request) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<size_t> find_head_end(const uint8_t *bytes, size_t length) {
    static const uint8_t kBlankLine[4] = {'\r', '\n', '\r', '\n'};
    for (size_t i = 0; i + 4 <= length; ++i) {
        if (std::memcmp(bytes + i, kBlankLine, 4) == 0) return i + 4;
    }
    return std::nullopt;
}

RequestHead parse_request_head(const uint8_t *bytes, size_t length) {
    RequestHead head;
    head.text = decode_utf8_lossy(bytes, length);
    std::vector<std::string_view> words = split_at_white_space(head_lines(head.text).front());
    if (words.size() > 0) head.method = std::string(words[0]);
    if (words.size() > 1) head.target = std::string(words[1]);
    return head;
}

bool asks_for_websocket_upgrade(const std::string &head_text) {
    for (std::string_view line : head_lines(head_text)) {
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        if (!equals_ignoring_ascii_case(trim_white_space(line.substr(0, colon)), "upgrade")) continue;
        for (std::string_view piece : split_at(line.substr(colon + 1), ',')) {
            if (equals_ignoring_ascii_case(trim_white_space(piece), "websocket")) return true;
        }
    }
    return false;
}

const BundleEntry *resolve_target(const std::string &target, const PathMap &files) {
    std::string_view whole(target);
    size_t question = whole.find('?');
    std::string_view path = whole.substr(0, question);
    bool index_request;
    std::optional<std::string_view> name = name_of_path(path, index_request);
    if (!name) return nullptr;
    auto found = files.find(*name);
    if (found == files.end()) return nullptr;
    const BundleEntry &entry = found->second;
    if (question == std::string_view::npos) return &entry;

    std::optional<std::string_view> hash;
    if (!check_query(whole.substr(question + 1), index_request, hash)) return nullptr;
    if (!hash) return index_request ? &entry : nullptr;
    return sha256_hex(entry.data.data(), entry.data.size()) == *hash ? &entry : nullptr;
}

}  // namespace talvex::net
