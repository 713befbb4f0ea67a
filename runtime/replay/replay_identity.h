// The compatibility identity of a build: what a portable replay must have
// been recorded with to be replayed here. The program holds one constant
// record, the packaged identity; a recording states the recorder's values in
// its `identity.compatibility` object, which the load compares with it.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/host_buffers.h"

// One observed host-frame lane: the recording's input slot `slot` drives
// word `index` of host_i32 (or float `index` of host_f32).
struct ObservedLane {
    uint32_t slot;       // position in its list, from 0
    uint32_t index;      // host word; strictly increasing along a list
    const char *path;    // name of the host-frame field, e.g. "keys[3]"
    const char *family;  // "i32", "display", "keyboard" or "pointer"
};

// Texts are NUL-terminated; only asset_manifest_sha256 may be null (the build
// then declares no asset identity).
struct PackagedIdentity {
    const char *talvex_version;
    const char *release_id;
    const char *source_sha256;
    const char *state_layout_sha256;
    const char *compiler_layout_sha256;
    const char *asset_manifest_sha256;
    uint32_t host_schema_version;
    uint32_t host_i32_count;
    uint32_t host_f32_count;
    const char *input_usage_sha256;  // input-usage digest of the two lane lists
    uint32_t tick_rate_hz;
    const char *hash_scope;
    const char *determinism_profile;
    uint32_t controller_schema_version;  // 0: none
    const ObservedLane *observed_i32;
    uint64_t observed_i32_count;
    const ObservedLane *observed_f32;
    uint64_t observed_f32_count;
};

// The lanes this program's host frame writer fills, built by loops at
// compile time: 564 of host_i32 and 58 of host_f32.
inline constexpr uint64_t kObservedI32Lanes = 564;
inline constexpr uint64_t kObservedF32Lanes = 58;
extern const std::array<ObservedLane, kObservedI32Lanes> packaged_observed_i32;
extern const std::array<ObservedLane, kObservedF32Lanes> packaged_observed_f32;

// The build's own identity, generated with it (the program and its tests).
extern const PackagedIdentity packaged_identity;

// The input-usage digest of the two lane lists above.
inline constexpr char kPackagedInputUsageSha256[] = "0f614246d993b489482e2e1cbb052d57b14fd515f94e6b924b9705b58eb301db";

// An identity of this program's kind: host schema 4, 768 and 64 host words,
// the lane lists above, 60 ticks a second, state hashed after each tick,
// input the only outside observation, no controller schema; the build texts
// are the caller's.
constexpr PackagedIdentity packaged_identity_of(const char *version, const char *release_id, const char *source_sha256,
                                                const char *state_layout_sha256, const char *compiler_layout_sha256,
                                                const char *asset_manifest_sha256) {
    return PackagedIdentity{
        version,
        release_id,
        source_sha256,
        state_layout_sha256,
        compiler_layout_sha256,
        asset_manifest_sha256,
        4,
        static_cast<uint32_t>(kHostI32Words),
        static_cast<uint32_t>(kHostF32Words),
        kPackagedInputUsageSha256,
        60,
        "simulation_after_tick",
        "input_only_no_external_observations",
        0,
        packaged_observed_i32.data(),
        kObservedI32Lanes,
        packaged_observed_f32.data(),
        kObservedF32Lanes,
    };
}
