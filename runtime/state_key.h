// Keys shared by the host runtime and the guest program.
//
// Every guest global, record field and string literal is known to the other
// side by a 32-bit FNV-1a hash of its UTF-8 bytes:
//   state key      hash of a global's dotted name ("app.lobby")
//   companion key  a key continued over further bytes (".length")
//   field key      hash of a bare field name ("enabled")
//   string key     hash of a literal's text; the empty text hashes to the
//                  offset basis and stands for "no text"
// Everything here is constexpr so the guest can compute its keys while it
// compiles.
#pragma once

#include <cstdint>
#include <string_view>

namespace talvex {

inline constexpr uint32_t kFnvOffsetBasis = 0x811C9DC5u;
inline constexpr uint32_t kFnvPrime = 16777619u;

// The key of the empty text: "no text" wherever the guest passes a string key.
inline constexpr uint32_t kNoTextKey = kFnvOffsetBasis;

// Continues a hash over more bytes, without starting again from the basis.
constexpr uint32_t fnv1a_continue(uint32_t hash, std::string_view bytes) {
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;  // unsigned: wraps modulo 2^32
    }
    return hash;
}

constexpr uint32_t fnv1a(std::string_view bytes) {
    return fnv1a_continue(kFnvOffsetBasis, bytes);
}

}  // namespace talvex
