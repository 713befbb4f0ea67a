// Choosing the asset root and resolving asset paths under it.
#include "runtime/asset_root.h"

#include <SDL3/SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/asset_paths.h"

namespace {

// Chooses the asset folder, publishes it in TALVEX_ASSET_ROOT and resolves paths under it.
// asset_root_configure has to run before the first path is resolved, because asset_resolve_path
// then copies the variable into g_root and ignores later changes. asset_mtime uses the same cached
// root for relative and asset-rooted paths.
struct CachedRoot {
    bool taken;
    bool usable;
    char text[kAssetRootMaxChars + 1];
};

CachedRoot g_root;

}  // namespace

bool asset_root_choose(const char *base_path, std::string &root) {
    if (base_path == nullptr) return false;
    std::string candidate = std::string(base_path) + "app";
    if (candidate.size() >= 1024) return false;
    struct stat info;
    root = stat(candidate.c_str(), &info) == 0 ? candidate : ".";
    return true;
}

int32_t asset_root_configure(void) {
    std::string root;
    if (!asset_root_choose(SDL_GetBasePath(), root)) return 0;
    // Replaces any earlier value, in both the C runtime's and SDL's copy.
    return SDL_setenv_unsafe("TALVEX_ASSET_ROOT", root.c_str(), 1) == 0 ? 1 : 0;
}

int32_t asset_resolve_path(const char *path, char *out, size_t capacity) {
    if (out == nullptr || capacity < 2 || path == nullptr || path[0] == '\0') return 0;
    if (!g_root.taken) {
        const char *root = SDL_getenv("TALVEX_ASSET_ROOT");
        if (root == nullptr) root = "";
        // Set before the length check, so a root that is too long is remembered as unusable and
        // later calls fail too.
        g_root.taken = true;
        g_root.usable = strlen(root) <= kAssetRootMaxChars;
        if (g_root.usable) snprintf(g_root.text, sizeof g_root.text, "%s", root);
    }
    return g_root.usable ? asset_resolve_path_under(g_root.text, path, out, capacity) : 0;
}

uint64_t asset_mtime(const char *path) {
    if (path == nullptr || path[0] == '\0') return 0;
    char resolved[4096];
    const char *target = path;
    // "/assets/x" also counts as absolute because of its leading slash, so the second test sends
    // it through the root.
    if (!asset_path_is_absolute(path) || asset_path_is_asset_rooted(path)) {
        if (!asset_resolve_path(path, resolved, sizeof resolved)) return 0;
        target = resolved;
    }
    struct stat info;
    // A negative time would turn into a huge number in the unsigned result.
    if (stat(target, &info) != 0 || info.st_mtime < 0) return 0;
    return static_cast<uint64_t>(info.st_mtime);
}
