// The asset root: the one folder every asset is read from, fixed at start-up
// and published as TALVEX_ASSET_ROOT. Asset paths given by the guest or by
// graphics become absolute paths that cannot leave it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/asset_paths.h"

// Chooses the root ("app" beside the executable when it exists, else ".")
// and writes it into TALVEX_ASSET_ROOT. 1 on success, 0 on failure.
int32_t asset_root_configure(void);

// The root for an executable folder (ending with a separator): its "app"
// entry when one exists, else ".". False without a folder or when the path
// would reach 1,024 characters.
bool asset_root_choose(const char *base_path, std::string &root);

// An asset path as an absolute file path under the root taken from
// TALVEX_ASSET_ROOT at the first call. 0 when refused, when the root is
// longer than 511 characters, or when the result does not fit: a path is
// never cut short into another file's name.
int32_t asset_resolve_path(const char *path, char *out, size_t capacity);

// Modification time in seconds since 1970; 0 when unknown.
uint64_t asset_mtime(const char *path);

// Logs the provenance manifest of the asset root, when there is one.
void asset_log_provenance(void);
