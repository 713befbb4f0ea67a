/*
 * Lays files out as one run of bytes and picks content types from file extensions. A header with
 * the magic, version and file count comes first, then one entry per file. Each entry starts with
 * its three lengths, followed by the path, type and data they measure, with no separators or
 * padding, so the order of the writes is the format itself.
 */
#include "bundle_writer.h"

#include <algorithm>
#include <map>

namespace talvex::tools {

namespace {

// High byte first: 258 is written as 1, 2. The value must fit in 16 bits, as higher bits are
// dropped.
void put_u16(std::vector<uint8_t> &out, size_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void put_u32(std::vector<uint8_t> &out, size_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

std::vector<uint8_t> encode_bundle(const std::vector<PackedFile> &files) {
    std::vector<uint8_t> out = {'T', 'G', 'B', '1'};
    put_u16(out, 1);
    put_u16(out, files.size());
    for (const PackedFile &file : files) {
        put_u16(out, file.path.size());
        put_u16(out, file.content_type.size());
        // Data gets a 32-bit length, while path and type get 16 bits each, making 8 bytes of
        // lengths per entry. A 4-byte path, a 9-byte type and 10 bytes of data take 31 bytes.
        put_u32(out, file.data.size());
        out.insert(out.end(), file.path.begin(), file.path.end());
        out.insert(out.end(), file.content_type.begin(), file.content_type.end());
        out.insert(out.end(), file.data.begin(), file.data.end());
    }
    return out;
}

std::string content_type_for(const std::string &path) {
    static const std::map<std::string, std::string> kTypes = {
        {"html", "text/html; charset=utf-8"},
        {"htm", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"mjs", "text/javascript; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"json", "application/json"},
        {"map", "application/json"},
        {"webmanifest", "application/manifest+json"},
        {"txt", "text/plain; charset=utf-8"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"webp", "image/webp"},
        {"gif", "image/gif"},
        {"ico", "image/x-icon"},
        {"wasm", "application/wasm"},
        {"ttf", "font/ttf"},
        {"woff", "font/woff"},
        {"woff2", "font/woff2"},
        {"mp3", "audio/mpeg"},
        {"ogg", "audio/ogg"},
        {"wav", "audio/wav"},
    };
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "application/octet-stream";
    std::string extension = path.substr(dot + 1);
    // Lowercases ASCII letters only, whatever the locale, so "PNG" finds "png".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    auto found = kTypes.find(extension);
    return found == kTypes.end() ? "application/octet-stream" : found->second;
}

}  // namespace talvex::tools
