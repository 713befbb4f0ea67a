// Caption party's layout and the host's hit tests: the prompt card on top
// of the middle column and the card grid below it, two cells a row, two
// rows for up to four cards and four rows for more. The hit tests use the
// whole cell, so a tap on a card not yet dealt still picks its position.
#include "guest/core/ui/layout.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/caption_party_screen.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

constexpr float kColumnX = 464.0f, kColumnY = 132.0f, kColumnW = 1072.0f;
constexpr float kPromptH = 190.0f;
constexpr float kGridY = 342.0f, kGridH = 534.0f, kGap = 20.0f;
constexpr float kCellW = (kColumnW - kGap) / 2.0f;  // 526

}  // namespace

void caption_layout_prompt_card(void) {
    ui_set_rect(kColumnX, kColumnY, kColumnW, kPromptH);
}

void caption_layout_card_cell(int32_t cell, int32_t count) {
    float rows = count > 4 ? 4.0f : 2.0f;
    float row_h = (kGridH - kGap * (rows - 1.0f)) / rows;
    float row = static_cast<float>(cell / 2), column = static_cast<float>(cell % 2);
    ui_set_rect(kColumnX + column * (kCellW + kGap), kGridY + row * (row_h + kGap), kCellW, row_h);
}

int32_t caption_card_hit_test(float x, float y, int32_t count) {
    int32_t cells = count < kCaptionMaxEntries ? count : kCaptionMaxEntries;
    for (int32_t c = 0; c < cells; ++c) {
        caption_layout_card_cell(c, count);
        if (ui_point_in_layout_rect(x, y) != 0) return c;
    }
    return -1;
}

int32_t caption_scene_pick_hit(float design_x, float design_y) {
    if (caption_scene_phase != 1 || caption_scene_own_choice >= 0) return -1;
    return caption_card_hit_test(design_x, design_y, kCaptionHandCards);
}

int32_t caption_vote_cell_count(void) {
    return caption_vote_cell_of(caption_scene_entry_count);
}

int32_t caption_vote_cell_of(int32_t entry) {
    int32_t cells = 0;
    for (int32_t e = 0; e < entry && e < kCaptionMaxEntries; ++e) cells += caption_scene_entry_cards[e] >= 0 ? 1 : 0;
    return cells;
}

int32_t caption_vote_pointer(float design_x, float design_y) {
    if (caption_scene_phase != 2 || caption_scene_own_vote >= 0) return -1;
    int32_t cell = caption_card_hit_test(design_x, design_y, caption_vote_cell_count());
    if (cell < 0) return -1;
    for (int32_t e = 0; e < caption_scene_entry_count && e < kCaptionMaxEntries; ++e) {
        if (caption_scene_entry_cards[e] < 0 || caption_vote_cell_of(e) != cell) continue;
        // Not the own caption.
        return e == caption_scene_own_entry ? -1 : e;
    }
    return -1;
}

}  // namespace party_games
