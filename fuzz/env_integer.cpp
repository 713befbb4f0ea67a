// Fuzzes the parsing of integer settings from the environment (the sprite
// limits and the sprite-count limit).
//
// Properties checked on every input (a NUL ends the text):
//   - the value always lies within [minimum, maximum], or is the default;
//   - unset or empty gives the default silently;
//   - a value taken as written prints back as the text, less a '+' and
//     leading zeros;
//   - a clamped value is the bound on the side the written number lies.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/gfx/env_integer.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

std::string canonical(std::string text) {
    bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.erase(0, 1);
    size_t first = text.find_first_not_of('0');
    text = first == std::string::npos ? "0" : text.substr(first);
    return negative && text != "0" ? "-" + text : text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    text = text.c_str();  // up to the first NUL
    const int32_t kDefault = 16384;
    const int32_t kMinimum = 1;
    const int32_t kMaximum = 65536;
    EnvInteger result = env_integer_parse(text.c_str(), kDefault, kMinimum, kMaximum);
    switch (result.outcome) {
        case EnvIntegerOutcome::kDefault:
            check(text.empty() && result.value == kDefault);
            break;
        case EnvIntegerOutcome::kInvalid:
            check(!text.empty() && result.value == kDefault);
            break;
        case EnvIntegerOutcome::kValue:
            check(result.value >= kMinimum && result.value <= kMaximum);
            check(std::to_string(result.value) == canonical(text));
            break;
        case EnvIntegerOutcome::kClamped:
            check(result.value == (result.parsed < kMinimum ? kMinimum : kMaximum));
            check(result.parsed < kMinimum || result.parsed > kMaximum);
            break;
    }
    return 0;
}
