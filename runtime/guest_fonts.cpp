#include "runtime/guest_fonts.h"

#include <cstdlib>

#include "runtime/gfx/fonts.h"
#include "runtime/guest_functions.h"

namespace {

// `use` of the text a key stands for, or `none` when it stands for none.
template <typename Result, typename Use>
Result with_text_of_key(uint32_t key, Result none, Use use) {
    char *text = aot_text_of_key(key);
    if (text == nullptr) return none;
    Result result = use(text);
    free(text);
    return result;
}

}  // namespace

int32_t guest_load_font(uint32_t path_key, int32_t logical_size) {
    return with_text_of_key(path_key, 0, [&](const char *path) { return talvex_load_font(path, logical_size); });
}

float guest_measure_text(int32_t font, uint32_t text_key) {
    return with_text_of_key(text_key, 0.0f, [&](const char *text) { return font_text_width(font, text); });
}
