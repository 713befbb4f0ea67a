// The provenance manifest: a JSON file at the asset root that says what the
// package was built from. It is logged whole at graphics start-up, never
// parsed, so a damaged manifest cannot stop the program.
#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/asset_root.h"

namespace {

constexpr size_t kManifestLimit = 1048576;

// Reads the manifest into `buffer` (kManifestLimit bytes). The failure
// reason, or null with `*length` set.
const char *read_manifest(FILE *file, char *buffer, size_t *length) {
    size_t n = fread(buffer, 1, kManifestLimit, file);
    if (ferror(file)) return "manifest read failed";
    if (n == kManifestLimit && fgetc(file) != EOF) return "manifest exceeds 1048576 bytes";
    if (memchr(buffer, '\0', n) != nullptr) return "manifest contains an embedded NUL";
    *length = n;
    return nullptr;
}

}  // namespace

void asset_log_provenance(void) {
    const char *root = SDL_getenv("TALVEX_ASSET_ROOT");
    if (root == nullptr || root[0] == '\0') root = SDL_GetBasePath();
    if (root == nullptr) return;
    size_t root_length = strlen(root);
    bool has_separator = root_length > 0 && (root[root_length - 1] == '/' || root[root_length - 1] == '\\');
    char path[1024];
    int written = snprintf(path, sizeof path, "%s%stalvex_provenance.json", root, has_separator ? "" : "/");
    if (written < 0 || static_cast<size_t>(written) >= sizeof path) return;

    FILE *file = fopen(path, "rb");
    if (file == nullptr) return;
    char *buffer = static_cast<char *>(malloc(kManifestLimit));
    if (buffer == nullptr) {
        SDL_Log("Talvex package provenance is invalid: allocation failed path=%s", path);
        fclose(file);
        return;
    }
    size_t length = 0;
    const char *reason = read_manifest(file, buffer, &length);
    fclose(file);
    if (reason != nullptr) {
        SDL_Log("Talvex package provenance is invalid: %s path=%s", reason, path);
    } else {
        SDL_Log("Talvex package provenance: path=%s manifest=%.*s", path, static_cast<int>(length), buffer);
    }
    free(buffer);
}
