// Asset paths: the clean relative form of a path and its absolute file path
// under a root. Pure text work, no file system access but the working folder.
#include <unistd.h>

#include <cstring>
#include <string>

#include "runtime/asset_paths.h"

namespace {

bool is_asset_rooted(const char *path) {
    return strncmp(path, "/assets", 7) == 0 && (path[7] == '\0' || path[7] == '/');
}

bool is_drive_path(const char *path) {
    bool letter = (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
    return letter && path[1] == ':';
}

bool is_absolute(const char *path) {
    return path[0] == '/' || path[0] == '\\' || (is_drive_path(path) && (path[2] == '/' || path[2] == '\\'));
}

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// Appends `segment` to the path being built, or applies it when it is "." or
// "..". A ".." at the start removes nothing.
void apply_segment(std::string &built, const std::string &segment) {
    if (segment == ".") return;
    if (segment == "..") {
        size_t slash = built.rfind('/');
        built.erase(slash == std::string::npos ? 0 : slash);
        return;
    }
    if (!built.empty()) built += '/';
    built += segment;
}

// Splits at either separator, skipping empty segments, and folds "." and "..".
std::string fold_segments(const char *text) {
    std::string built, segment;
    for (const char *c = text;; ++c) {
        if (*c == '\0' || is_separator(*c)) {
            if (!segment.empty()) apply_segment(built, segment);
            segment.clear();
            if (*c == '\0') break;
        } else {
            segment += *c;
        }
    }
    return built;
}

bool copy_out(const std::string &text, char *out, size_t capacity) {
    if (text.size() + 1 > capacity) return false;
    memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// The absolute form of `path`, as a full-path conversion gives it: relative
// to the working directory, "." and ".." resolved lexically, symbolic links
// left alone. A path that is already absolute keeps its leading "/".
std::string make_absolute(const std::string &path) {
    std::string base;
    if (path.empty() || path[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) == nullptr) return path;
        base = cwd;
        base += '/';
    }
    std::string absolute = "/";
    absolute += fold_segments((base + path).c_str());
    return absolute;
}

}  // namespace

bool asset_path_is_asset_rooted(const char *path) {
    return is_asset_rooted(path);
}

bool asset_path_is_absolute(const char *path) {
    return is_absolute(path);
}

int32_t asset_normalize_path(const char *path, char *out, size_t capacity) {
    if (path == nullptr || out == nullptr || capacity < 2) return 0;
    bool rooted = is_asset_rooted(path);
    if (path[0] == '\\' || (path[0] == '/' && !rooted) || is_drive_path(path) || strstr(path, "://") != nullptr) {
        return 0;
    }
    std::string normal = fold_segments(rooted ? path + 1 : path);
    if (normal.empty()) return 0;
    if (rooted && normal != "assets" && normal.compare(0, 7, "assets/") != 0) return 0;
    return copy_out(normal, out, capacity) ? 1 : 0;
}

int32_t asset_resolve_path_under(const char *root, const char *path, char *out, size_t capacity) {
    if (out == nullptr || capacity < 2 || path == nullptr || path[0] == '\0') return 0;
    // An empty root would put every asset under the file system's root.
    if (root == nullptr || root[0] == '\0' || strlen(root) > kAssetRootMaxChars) return 0;
    if (is_absolute(path) && !is_asset_rooted(path)) return 0;
    char normal[kAssetPathMaxChars + 1];
    if (!asset_normalize_path(path, normal, sizeof normal)) return 0;
    std::string joined = std::string(root) + "/" + normal;
    for (char &c : joined) {
        if (c == '\\') c = '/';
    }
    return copy_out(make_absolute(joined), out, capacity) ? 1 : 0;
}
