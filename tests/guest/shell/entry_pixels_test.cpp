// The home and invite screens as the render entry draws them, with the
// program's real art and fonts, drawn by the software renderer: the home
// screen's title block stands in light tones straight on the kit's backdrop
// and must read against it; the invite card's lines must stay inside its
// padding. Captures go to <build>/screen-captures/ to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/ui/render_pixels_fixture.h"
#include "guest/app/guest_entries.h"
#include "guest/core/ui/kit_fonts.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/core/ui/text.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/host_lobby.h"
#include "guest/stage/page_chrome.h"
#include "guest/stage/recovery_flow.h"
#include "runtime/state_key.h"

namespace guest_test {
namespace {

class EntryPixels : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        shell::entry_navigation_reset();
    }
    // One frame of the render entry, validated and drawn, then saved.
    void render(const std::string &name) {
        gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
        ASSERT_EQ(guest_entry_render(), 0);
        draw_and_save(name);
    }
    // The text command drawing `text` last (after its shadow, if any).
    static EmittedText text_named(const std::string &text) {
        std::vector<EmittedText> all = texts();
        for (size_t i = all.size(); i-- > 0;) {
            if (all[i].text == text) return all[i];
        }
        ADD_FAILURE() << "no " << text;
        return {};
    }
};

// Relative luminance of an sRGB colour with components 0 to 1, and the
// contrast ratio of two luminances, as the web's accessibility rules define
// them.
double linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(double r, double g, double b) {
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Each text of the title block against every backdrop pixel inside its line
// box (its measured width by its font's line height): the worst of them
// must reach 4.5:1. The backdrop is drawn alone, as every screen draws it.
TEST_F(EntryPixels, HomeTitleBlockReadsAgainstTheBackdrop) {
    render("home");
    const std::vector<std::string> block = {"Quilby & Derariv", "Games for the whole table",
                                            "Everyone in the room plays together on their own phone."};
    std::vector<EmittedText> drawn;
    for (const std::string &text : block) drawn.push_back(text_named(text));
    // The title is really on screen in its cream.
    const EmittedText &title = drawn[0];
    int cream = 0;
    for (const Rgb8 &p : region(static_cast<int>(title.x), static_cast<int>(title.y), 400, 88)) cream += near(p, 4);
    EXPECT_GT(cream, 1000);

    gfx_frame_construction_active = 0;
    new_frame();
    shell::game_shell_draw_backdrop();
    ASSERT_EQ(gfx_frame_end(0), 0);
    draw_and_save("home-backdrop");
    for (const EmittedText &t : drawn) {
        SCOPED_TRACE(t.text);
        const int w = static_cast<int>(std::ceil(ui_measure_text(t.font, talvex::fnv1a(t.text))));
        const int h = static_cast<int>(kit_font_size(t.font));
        ASSERT_GT(w, 100);
        const double text = luminance(t.r, t.g, t.b);
        double worst = 21;
        for (const Rgb8 &p : region(static_cast<int>(t.x), static_cast<int>(t.y), w, h)) {
            worst = std::min(worst, contrast(text, luminance(p.r / 255.0, p.g / 255.0, p.b / 255.0)));
        }
        EXPECT_GE(worst, 4.5);
    }
}

// The invite card's lines, drawn, leave the card's 28-unit padding on the
// right untouched: between the padding's inner edge and the card's outline
// there is only the card's face, in the phases whose lines are longest,
// after one retry or both of a friend's drop-out, whose card keeps its own
// lines, and after one retry or both of an invite that could not start,
// whose card ends with the recovery hint wrapped over several lines.
TEST_F(EntryPixels, InviteCardLinesStayInsideItsPadding) {
    entry_navigation::route = 1;
    struct Card {
        int32_t phase, failure, retries;
    };
    for (const Card &card : {Card{1, 0, 0}, Card{2, 0, 0}, Card{5, 7, 0}, Card{5, 7, 1}, Card{5, 7, 2},
                             Card{6, 1, 0}, Card{6, 1, 1}, Card{6, 1, 2}}) {
        const std::string name = "invite-phase-" + std::to_string(card.phase) + "-retries-" +
                                  std::to_string(card.retries);
        SCOPED_TRACE(name);
        host_lobby_state::phase = card.phase;
        if (card.failure != 0) shell::recovery_flow_open(card.failure, 2);
        recovery_flow::retry_count = card.retries;
        render(name);
        ui_layout_standard(1);
        const int card_right = static_cast<int>(ui_rect_x + ui_rect_w), top = static_cast<int>(ui_rect_y);
        const int padding_left = card_right - 28, face_right = card_right - 6;
        int marked = 0;
        for (const Rgb8 &p : region(padding_left, top + 48, face_right - padding_left, 300)) marked += !near(p, 8);
        EXPECT_EQ(marked, 0);
    }
}

}  // namespace
}  // namespace guest_test
