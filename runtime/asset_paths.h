// Asset paths as text. An asset-rooted path is "/assets" or begins with
// "/assets/"; an absolute path begins with "/" or "\\" or is a drive path
// ("C:/"); every other path is relative. Resolved paths use "/".
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t kAssetRootMaxChars = 511;
inline constexpr size_t kAssetPathMaxChars = 1023;

bool asset_path_is_asset_rooted(const char *path);
bool asset_path_is_absolute(const char *path);

// The clean relative form of an asset-rooted ("/assets/...") or relative
// path; ".." never climbs above the start. 1 on success, 0 when refused or
// when the result does not fit `capacity` with its NUL.
int32_t asset_normalize_path(const char *path, char *out, size_t capacity);

// An asset path as an absolute file path under `root`: the normalised path
// joined to the root, made absolute against the working folder with "." and
// ".." folded lexically. 0 when refused, for an empty root or one over 511
// characters, or when the result does not fit: a path is never cut short
// into another file's name.
int32_t asset_resolve_path_under(const char *root, const char *path, char *out, size_t capacity);
