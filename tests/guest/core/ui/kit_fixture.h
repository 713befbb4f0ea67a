// UI kit tests: a writer test with a hidden window on SDL's offscreen driver
// (fonts are baked for a renderer), whose kit fonts are the program's real
// fonts loaded from the build's asset root and released at the end, and the
// emitted texts and rectangles read back in order.
#pragma once

#include <SDL3/SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/gfx/writer_fixture.h"
#include "guest/core/guest_text.h"
#include "guest/core/ui/kit_fonts.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/text.h"
#include "../../../runtime/gfx/window_fixture.h"
#include "runtime/gfx/fonts.h"
#include "runtime/gfx/sprite_lifecycle.h"
#include "runtime/gfx/sprite_table.h"
#include "runtime/guest_fonts.h"
#include "runtime/state_key.h"

namespace guest_test {

struct EmittedText {
    int32_t font;
    std::string text;
    float x, y, r, g, b, a;
};

struct EmittedSprite {
    int32_t sprite, colour;
    std::vector<float> f;  // x, y, w, h, source x, y, w, h, origin x, y, scale x, y, rotation
};

struct EmittedRect {
    float x, y, w, h, r, g, b, a;
};

class KitTest : public WriterTest {
protected:
    void SetUp() override {
        WriterTest::SetUp();
        // The runtime takes its asset root at the first path it resolves, and
        // its sprite-log switch at the first sprite it loads.
        static const bool rooted = SDL_setenv_unsafe("TALVEX_ASSET_ROOT", (std::string(TALVEX_TEST_BUILD_DIR) + "/bin/app").c_str(), 1) == 0 &&
                                   SDL_setenv_unsafe("TALVEX_GFX_LOG_SPRITES", "1", 1) == 0;
        ASSERT_TRUE(rooted);
        talvex::test::open_hidden_window(2000, 900);
        SDL_GetLogOutputFunction(&old_log_, &old_log_data_);
        SDL_SetLogOutputFunction(&KitTest::collect, this);
    }
    void TearDown() override {
        SDL_SetLogOutputFunction(old_log_, old_log_data_);
        fonts_release_all();
        gfx_sprite_table_shutdown();
        gfx_sprite_pages_shutdown();
        talvex::test::close_hidden_window();
        WriterTest::TearDown();
    }

    // The kit's five fonts, loaded as the kit loader does.
    static void load_kit_fonts() {
        uint32_t varela = guest::text_key("assets/fonts/VarelaRound-Regular.ttf");
        uint32_t lilita = guest::text_key("assets/fonts/LilitaOne-Regular.ttf");
        kit::fonts::small = guest_load_font(varela, 30);
        kit::fonts::body = guest_load_font(varela, 38);
        kit::fonts::label = guest_load_font(lilita, 40);
        kit::fonts::heading = guest_load_font(lilita, 54);
        kit::fonts::title = guest_load_font(lilita, 88);
        ASSERT_GT(kit::fonts::small, 0);
        ASSERT_GT(kit::fonts::title, 0);
    }

    static std::vector<EmittedText> texts() {
        std::vector<EmittedText> out;
        for (int32_t t = 0; t < word(gfx_cmd::kWordTexts); ++t) {
            const int32_t *w = gfx_cmd::text_words(gfx_cmd_i32, t);
            const float *f = gfx_cmd::text_floats(gfx_cmd_f32, t);
            std::string text(reinterpret_cast<const char *>(gfx_cmd_u8) + w[1], static_cast<size_t>(w[2]));
            out.push_back({w[0], text, f[0], f[1], f[2], f[3], f[4], f[5]});
        }
        return out;
    }

    // Each text's box as the kit lays it out: from its left and top, as wide
    // as the font measures it and as high as the font's nominal size.
    struct TextBox {
        std::string text;
        float x, y, w, h;
    };
    static std::vector<TextBox> text_boxes() {
        std::vector<TextBox> out;
        for (const EmittedText &t : texts()) {
            if (t.text.empty()) continue;
            float w = ui_measure_text(t.font, talvex::fnv1a(t.text.c_str()));
            out.push_back({t.text, t.x, t.y, w, kit_font_size(t.font)});
        }
        return out;
    }
    // Every two texts of the frame whose boxes overlap, as "A / B" with
    // where they are. A text's drop shadow (the same text 4 lower) is not
    // another text.
    static std::vector<std::string> overlapping_texts() {
        std::vector<TextBox> boxes = text_boxes();
        std::vector<std::string> out;
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const TextBox &a = boxes[i], &b = boxes[j];
                if (a.text == b.text && a.x == b.x && std::fabs(std::fabs(a.y - b.y) - 4) < 0.01f) continue;
                if (a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y) continue;
                out.push_back(a.text + " (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ") / " + b.text + " (" +
                              std::to_string(b.x) + ", " + std::to_string(b.y) + ")");
            }
        }
        return out;
    }

    static std::vector<EmittedRect> rects() {
        std::vector<EmittedRect> out;
        for (int32_t k = 0; k < word(gfx_cmd::kWordRects); ++k) {
            const float *f = gfx_cmd::rect(gfx_cmd_f32, k);
            out.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
        }
        return out;
    }

    static std::vector<EmittedSprite> sprites() {
        std::vector<EmittedSprite> out;
        for (int32_t j = 0; j < word(gfx_cmd::kWordInstances); ++j) {
            const int32_t *w = gfx_cmd::instance_words(gfx_cmd_i32, j);
            const float *f = gfx_cmd::instance_floats(gfx_cmd_f32, j);
            out.push_back({w[0], w[1], std::vector<float>(f, f + 13)});
        }
        return out;
    }

    // The kit atlases as if loaded, with sprite handles 1 (discs), 2 (icons)
    // and 3 (tokens).
    static void fake_kit_atlases() {
        using namespace kit::art;
        discs::sprite_ref = 1, discs::columns = 16, discs::rows = 5, discs::cell_width = discs::cell_height = 160;
        icons::sprite_ref = 2, icons::columns = 16, icons::rows = 2, icons::cell_width = icons::cell_height = 128;
        tokens::sprite_ref = 3, tokens::columns = 3, tokens::rows = 1, tokens::cell_width = tokens::cell_height = 256;
    }

    static void new_frame() {
        gfx_reset_commands();
        gfx_frame_begin();
    }

    // 1 when the frame dims the whole design canvas (an overlay's cover).
    static bool dimmed() {
        for (const EmittedRect &r : rects()) {
            if (r.x == 0 && r.y == 0 && r.w == 2000 && r.h == 900) return true;
        }
        return false;
    }

    // The logged lines that begin with the prefix.
    std::vector<std::string> logged(const std::string &prefix) const {
        std::vector<std::string> lines;
        for (const std::string &line : log_) {
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    static bool has_palette_colour(float r, float g, float b, int32_t id) {
        return r == ui_palette_r(id) && g == ui_palette_g(id) && b == ui_palette_b(id);
    }

    std::vector<std::string> log_;

private:
    static void collect(void *self, int, SDL_LogPriority, const char *message) {
        static_cast<KitTest *>(self)->log_.push_back(message);
    }
    SDL_LogOutputFunction old_log_ = nullptr;
    void *old_log_data_ = nullptr;
};

}  // namespace guest_test
