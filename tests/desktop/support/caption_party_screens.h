// Caption party's cards on the host's screen, for the desktop tests that
// play it: where a card's face is, its tone, and whether the prompt card is
// up.
#pragma once

#include <cstdint>

#include "guest/core/ui/layout.h"
#include "guest/core/ui/palette.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/caption_party_screen.h"
#include "screens.h"

namespace talvex::desktop {

// A card's button type as the screen draws it: chosen or winning (gold),
// open (cream), dimmed (taken out of play, or the viewer's own caption).
inline constexpr int32_t kToneChosen = 0;
inline constexpr int32_t kToneOpen = 1;
inline constexpr int32_t kToneDimmed = 5;

// A point on a card's face, left of its text, at mid height (clear of the
// highlight bar along its top and of an author's badge along its bottom).
inline DesignPoint card_face(int cell, int count) {
    party_games::caption_layout_card_cell(cell, count);
    return {ui_rect_x_get() + 20, ui_rect_y_get() + ui_rect_h_get() * 0.5};
}

inline bool card_shows(const Screen &s, int cell, int count, int32_t tone) {
    return s.shows(card_face(cell, count), palette_rgb(ui_button_face_colour(tone)), 10);
}

inline bool prompt_card_up(const Screen &s) {
    party_games::caption_layout_prompt_card();
    return !catalog_screen(s) &&
           s.shows({ui_rect_x_get() + ui_rect_w_get() - 20, ui_rect_y_get() + ui_rect_h_get() / 2},
                   palette_rgb(kPaletteCream));
}

// A round open to the host's card: the prompt up and all four hand cards open.
inline bool caption_round_open(const Screen &s) {
    if (!prompt_card_up(s)) return false;
    for (int p = 0; p < party_games::kCaptionHandCards; ++p) {
        if (!card_shows(s, p, party_games::kCaptionHandCards, kToneOpen)) return false;
    }
    return true;
}

}  // namespace talvex::desktop
