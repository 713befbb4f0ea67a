// Where word match's prompt card and six word cells lie on the design
// canvas, and which cell a tap of the host lands on.
#include "guest/core/ui/layout.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/games/party/word_match.h"
#include "guest/games/party/word_match_screen.h"

namespace party_games {

namespace {

// The middle game column.
constexpr float kColumnX = 464.0f;
constexpr float kColumnY = 132.0f;
constexpr float kColumnW = 1072.0f;
constexpr float kColumnH = 744.0f;
constexpr float kPromptH = 190.0f;
constexpr float kGap = 24.0f;
constexpr int32_t kGridColumns = 3;

// The grid: the rest of the column below the prompt card, two rows of
// three cells.
constexpr float kGridY = kColumnY + kPromptH + kGap;               // 346
constexpr float kGridH = kColumnH - kPromptH - kGap;               // 530
constexpr float kCellW = (kColumnW - 2.0f * kGap) / kGridColumns;  // 341.33
constexpr float kCellH = (kGridH - kGap) / 2.0f;                   // 253

}  // namespace

void word_match_layout_prompt_card(void) {
    ui_layout_reset(kColumnX, kColumnY, kColumnW, kPromptH);
}

void word_match_layout_choice_grid(int32_t slot) {
    if (slot < 0 || slot >= kWordSlots) {
        ui_layout_reset(kColumnX, kGridY, 0, 0);
        return;
    }
    float x = kColumnX + static_cast<float>(slot % kGridColumns) * (kCellW + kGap);
    float y = kGridY + static_cast<float>(slot / kGridColumns) * (kCellH + kGap);
    ui_layout_reset(x, y, kCellW, kCellH);
}

// The whole cell counts, not just the button's face; edges are half-open.
int32_t word_match_choice_hit_test(float design_x, float design_y) {
    for (int32_t slot = 0; slot < kWordSlots; ++slot) {
        word_match_layout_choice_grid(slot);
        if (ui_point_in_layout_rect(design_x, design_y) != 0) return slot;
    }
    return -1;
}

}  // namespace party_games
