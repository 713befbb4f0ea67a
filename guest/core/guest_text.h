// Naming a guest text by its string key.
//
// Guest strings travel as string keys and the runtime draws, measures and
// loads only texts it finds in the literal table, so a text missing from the
// table silently draws nothing. text_key() therefore only accepts texts of
// guest/core/literals.txt: any other text stops the compilation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "guest/guest_literals.h"
#include "runtime/state_key.h"

namespace guest {

namespace detail {

consteval bool literals_sorted_by_signed_key() {
    for (size_t i = 1; i < kLiteralCount; i++) {
        if (static_cast<int32_t>(kLiterals[i - 1].key) >= static_cast<int32_t>(kLiterals[i].key)) return false;
    }
    return true;
}

static_assert(literals_sorted_by_signed_key(), "the literal table must be sorted by signed key, keys unique");

// Index of the literal with this key, or kLiteralCount.
consteval size_t find_literal(uint32_t key) {
    size_t low = 0, high = kLiteralCount;
    while (low < high) {
        size_t mid = low + (high - low) / 2;
        if (static_cast<int32_t>(kLiterals[mid].key) < static_cast<int32_t>(key)) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low < kLiteralCount && kLiterals[low].key == key ? low : kLiteralCount;
}

}  // namespace detail

// The string key of a registered text; "" gives talvex::kNoTextKey.
consteval uint32_t text_key(std::string_view text) {
    uint32_t key = talvex::fnv1a(text);
    size_t index = detail::find_literal(key);
    if (index == kLiteralCount || std::string_view(kLiterals[index].text, kLiterals[index].length) != text) {
        throw "text is not in the guest literal table: add it to guest/core/literals.txt";
    }
    return key;
}

}  // namespace guest
