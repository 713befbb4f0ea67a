#include "word_match_screens.h"

#include "guest/core/ui/layout.h"
#include "guest/games/party/word_match.h"
#include "guest/games/party/word_match_screen.h"
#include "screens.h"

namespace talvex::desktop {

using namespace party_games;

namespace {

// A word cell's face as the tones paint it: open cream, the host's pick
// gold, a matched word cyan, a word out of play dim board blue.
constexpr int32_t kOpenFace = kPaletteCream;
constexpr int32_t kMatchedFace = kPaletteCyan;
constexpr int32_t kDimFace = kPaletteBoardBlue;

bool cell_shows(const Screen &s, int slot, int32_t colour) {
    return s.shows(word_cell_face(slot), palette_rgb(colour), 10);
}

}  // namespace

DesignPoint word_cell_face(int slot) {
    word_match_layout_choice_grid(slot);
    return {ui_rect_x_get() + 40, ui_rect_y_get() + ui_rect_h_get() * 0.8};
}

bool word_round_open(const Screen &s) {
    word_match_layout_prompt_card();
    if (catalog_screen(s) || !s.shows({ui_rect_x_get() + ui_rect_w_get() - 20, ui_rect_y_get() + ui_rect_h_get() / 2},
                                      palette_rgb(kPaletteCream))) {
        return false;
    }
    for (int slot = 0; slot < kWordSlots; ++slot) {
        if (!cell_shows(s, slot, kOpenFace)) return false;
    }
    return true;
}

ScreenCheck word_reveal_shows(int matched) {
    return [matched](const Screen &s) {
        for (int slot = 0; slot < kWordSlots; ++slot) {
            if (!cell_shows(s, slot, slot == matched ? kMatchedFace : kDimFace)) return false;
        }
        return true;
    };
}

}  // namespace talvex::desktop
