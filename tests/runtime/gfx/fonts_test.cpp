// Fonts: loading and sharing, the 32 slots and their generation handles, the
// raster size at the display's font ratio, the rebuild check with injected
// failures, the restore after a renderer reset, shut-down, and the guest's
// font functions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "font_fixture.h"
#include "runtime/gfx/display_metrics.h"
#include "runtime/gfx/renderer_lifecycle.h"
#include "runtime/guest_fonts.h"
#include "runtime/key_store.h"
#include "runtime/state_key.h"

namespace talvex::test {
namespace {

class Fonts : public FontFixture {
protected:
    std::string loaded_line(const char *asset, int32_t size, int32_t raster, int32_t handle) const {
        return "talvex_load_font: loaded " + resolved_path(asset) + " logical_size=" + std::to_string(size) +
               " raster_size=" + std::to_string(raster) + " scale=2.00 handle=" + std::to_string(handle);
    }
    std::string preparation_line(const char *event, int32_t handle, const char *asset, int32_t size, int32_t raster,
                                 int32_t side) const {
        return std::string("Talvex resource preparation: kind=font event=") + event +
               " handle=" + std::to_string(handle) + " path=" + resolved_path(asset) +
               " logical_size=" + std::to_string(size) + " raster_size=" + std::to_string(raster) +
               " atlas=" + std::to_string(side) + "x" + std::to_string(side) +
               " source_bytes=" + std::to_string(read_bytes(resolved_path(asset)).size()) +
               " density_generation=" + std::to_string(presentation().density_generation);
    }
    // Resizes the window and sets the logical size, then updates the metrics.
    void show(int w, int h, int32_t logical_w, int32_t logical_h) {
        PresentationState &p = presentation();
        SDL_SetWindowSize(p.window, w, h);
        SDL_SyncWindow(p.window);
        p.logical_width = logical_w;
        p.logical_height = logical_h;
        display_metrics_update();
    }
};

TEST_F(Fonts, LoadsAndSharesTheSameFileAtTheSameSize) {
    int32_t body = talvex_load_font(kVarela, 38);
    ASSERT_GT(body, 0);
    EXPECT_TRUE(logged(loaded_line(kVarela, 38, 76, body)));
    EXPECT_TRUE(logged(preparation_line("initial", body, kVarela, 38, 76, 1024)));
    const FontSlot &slot = slot_of(body);
    EXPECT_EQ(slot.references, 1);
    EXPECT_EQ(slot.surface_generation, presentation().surface_generation);

    size_t lines = log_.size();
    EXPECT_EQ(talvex_load_font("../assets/fonts/VarelaRound-Regular.ttf", 38), body);  // the same file
    EXPECT_EQ(slot.references, 2);
    EXPECT_EQ(log_.size(), lines);  // shared without a log line

    int32_t title = talvex_load_font(kVarela, 88);
    int32_t other = talvex_load_font(kLilita, 38);
    EXPECT_EQ((std::vector<bool>{title > 0, other > 0}), (std::vector<bool>{true, true}));
    EXPECT_NE((title & 0x3F), (body & 0x3F));
    EXPECT_NE((other & 0x3F), (body & 0x3F));

    // One reference too many is refused.
    font_slots()[(body & 0x3F) - 1].references = INT32_MAX;
    EXPECT_EQ(talvex_load_font(kVarela, 38), 0);
    EXPECT_EQ(slot.references, INT32_MAX);
    font_slots()[(body & 0x3F) - 1].references = 2;

    talvex_gfx_release_font(body);
    EXPECT_GT(font_text_width(body, "a"), 0.0f);  // one reference left
    talvex_gfx_release_font(body);
    EXPECT_EQ(font_text_width(body, "a"), 0.0f);
}

TEST_F(Fonts, LoadFailuresLogAndGiveNoHandle) {
    struct Case {
        const char *path;
        int32_t size;
        std::string line;  // empty: nothing is logged
    };
    const Case cases[] = {
        {nullptr, 38, ""},
        {kVarela, 0, ""},
        {kVarela, -5, ""},
        {"/etc/fonts/x.ttf", 38, "talvex_load_font: could not resolve /etc/fonts/x.ttf"},
        {"assets/fonts/missing.ttf", 38,
         "talvex_load_font: failed to open " + resolved_path("assets/fonts/missing.ttf")},
        {"assets/fonts/empty.ttf", 38, "talvex_load_font: empty font " + resolved_path("assets/fonts/empty.ttf")},
        {"assets/fonts/not_a_font.ttf", 38,
         "talvex_load_font: stbtt_InitFont failed for " + resolved_path("assets/fonts/not_a_font.ttf")},
        {"assets/fonts/cut.ttf", 38,
         "talvex_load_font: stbtt_InitFont failed for " + resolved_path("assets/fonts/cut.ttf")},
        {kVarela, 5000, "talvex_load_font: BakeFontBitmap failed size=10000 atlas=4096"},  // no atlas holds the glyphs
    };
    for (const Case &c : cases) {
        log_.clear();
        EXPECT_EQ(talvex_load_font(c.path, c.size), 0) << c.line;
        EXPECT_EQ(log_, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
    }
    for (int32_t i = 0; i < kFontSlots; i++) EXPECT_FALSE(font_slots()[i].live) << i;

    // Without a window nothing is loaded.
    PresentationState &p = presentation();
    SDL_Window *window = p.window;
    p.window = nullptr;
    EXPECT_EQ(talvex_load_font(kVarela, 38), 0);
    p.window = window;
}

TEST_F(Fonts, ThirtyThreeFontsDoNotFitAndOldHandlesStayStale) {
    std::vector<int32_t> handles;
    for (int32_t size = 1; size <= kFontSlots; size++) handles.push_back(talvex_load_font(kLilita, size));
    for (int32_t handle : handles) ASSERT_GT(handle, 0);
    log_.clear();
    EXPECT_EQ(talvex_load_font(kLilita, 33), 0);
    EXPECT_EQ(log_, std::vector<std::string>{"talvex_load_font: no free font slots"});

    // A freed slot takes the next font under a new generation: the old
    // handle names nothing, even though its slot is live again.
    int32_t stale = handles[4];
    talvex_gfx_release_font(stale);
    int32_t fresh = talvex_load_font(kLilita, 33);
    ASSERT_GT(fresh, 0);
    EXPECT_EQ(fresh & 0x3F, stale & 0x3F);
    EXPECT_EQ(fresh >> 6, (stale >> 6) + 1);
    EXPECT_GT(font_text_width(fresh, "a"), 0.0f);
    EXPECT_EQ(font_text_width(stale, "a"), 0.0f);
    talvex_gfx_release_font(stale);  // nothing
    EXPECT_GT(font_text_width(fresh, "a"), 0.0f);
    for (int32_t bad : {0, -1, -65, 63, 33, fresh + 64}) EXPECT_EQ(font_text_width(bad, "a"), 0.0f) << bad;
}

TEST_F(Fonts, ASlotWhoseGenerationWrapsIsRetired) {
    FontSlot &first = font_slots()[0];
    uint32_t saved = first.generation;
    first.generation = kFontGenerationMask;
    int32_t handle = talvex_load_font(kLilita, 20);
    ASSERT_EQ(handle, static_cast<int32_t>(kFontGenerationMask << 6 | 1));
    talvex_gfx_release_font(handle);
    EXPECT_TRUE(logged("talvex_gfx_release_font: retired slot=0 after generation wrap"));
    EXPECT_TRUE(first.retired);
    int32_t next = talvex_load_font(kLilita, 20);
    EXPECT_EQ(next & 0x3F, 2);  // slot 0 is never used again
    first.retired = false;      // leave the table as other tests expect it
    first.generation = saved;
}

// Logical size 30: the font raster ratio, never below 2, sets the raster
// size, and the pixel ratio the atlas side to start from.
TEST_F(Fonts, RasterSizeFollowsTheFontRatio) {
    int32_t handle = talvex_load_font(kVarela, 30);
    ASSERT_GT(handle, 0);
    const FontSlot &slot = slot_of(handle);
    struct Case {
        int window_w, window_h, logical_w, logical_h;
        Ratio ratio;
        int32_t raster, side;
    };
    const Case cases[] = {
        {1920, 1080, 1280, 720, {2, 1}, 60, 1024},  // 3/2 is raised to 2
        {1280, 720, 512, 288, {5, 2}, 75, 1024},
        {1280, 720, 256, 144, {5, 1}, 150, 2048},
        {1280, 720, 1280, 720, {2, 1}, 60, 1024},
    };
    for (const Case &c : cases) {
        show(c.window_w, c.window_h, c.logical_w, c.logical_h);
        EXPECT_EQ(presentation().font_raster_ratio, c.ratio) << c.logical_w;
        EXPECT_GT(font_text_width(handle, "a"), 0.0f);  // bakes when the ratio moved
        EXPECT_EQ(slot.raster_size, c.raster) << c.logical_w;
        EXPECT_EQ(slot.atlas_side, c.side) << c.logical_w;
        EXPECT_FLOAT_EQ(slot.pixel_ratio, static_cast<float>(c.raster) / 30.0f);
    }
    EXPECT_TRUE(logged(preparation_line("replace", handle, kVarela, 30, 60, 1024)));
}

// A font that loses its atlas has it baked again at its next use.
TEST_F(Fonts, ADroppedAtlasIsBakedAgainWhenNextUsed) {
    int32_t handle = talvex_load_font(kVarela, 30);
    float width = font_text_width(handle, "Hello");
    fonts_drop_atlases();
    EXPECT_EQ(slot_of(handle).atlas, nullptr);
    EXPECT_EQ(font_text_width(handle, "Hello"), width);
    EXPECT_NE(slot_of(handle).atlas, nullptr);
    EXPECT_FALSE(slot_of(handle).needs_rebake);
}

// TALVEX_TEST_FONT_REBUILD_FAILURES makes that many text rebuild steps fail
// (1 ... 8); a rebuild is asked for by marking the fonts.
TEST_F(Fonts, InjectedRebuildFailures) {
    test_input_.set("1");
    int32_t handle = talvex_load_font(kVarela, 30);
    ASSERT_GT(handle, 0);
    const float w = font_text_width(handle, "a");
    ASSERT_GT(w, 0.0f);
    struct Case {
        const char *input, *failures;
        std::vector<float> widths;  // measured after marking, one by one
    };
    const Case cases[] = {
        {"1", "2", {0, 0, w, w}},
        {"1", "9", {w, w, w, w}},
        {"1", "8x", {w, w, w, w}},
        {"yes", "2", {w, w, w, w}},
    };
    for (const Case &c : cases) {
        text_rebuild_reset();
        test_input_.set(c.input);
        failures_.set(c.failures);
        fonts_mark_for_rebuild();
        std::vector<float> widths;
        for (size_t i = 0; i < c.widths.size(); i++) widths.push_back(font_text_width(handle, "a"));
        EXPECT_EQ(widths, c.widths) << c.input << " " << c.failures;
    }

    // Once read, the budget is not read again while test input stays on.
    text_rebuild_reset();
    test_input_.set("1");
    failures_.set("1");
    EXPECT_FALSE(text_rebuild_step());
    EXPECT_TRUE(text_rebuild_step());
    failures_.set("3");
    EXPECT_TRUE(text_rebuild_step());
    test_input_.unset();  // off: the budget is unread again
    EXPECT_TRUE(text_rebuild_step());
    test_input_.set("1");
    EXPECT_FALSE(text_rebuild_step());
    EXPECT_EQ(text_rebuild_state().failure_budget, 2);
}

// After a renderer reset every font bakes again at the frame begin; a failed
// step is logged and retried at the next one.
TEST_F(Fonts, RestoreAfterARendererReset) {
    int32_t handle = talvex_load_font(kVarela, 30);
    ASSERT_GT(handle, 0);
    test_input_.set("1");
    failures_.set("1");
    renderer_reset(true);
    fonts_drop_atlases();  // what the reset asks of the fonts
    EXPECT_EQ(slot_of(handle).atlas, nullptr);

    EXPECT_EQ(renderer_restore(), 0);
    EXPECT_TRUE(
        logged("Talvex renderer restore failed: stage=cached_text handle=0 path=<retained-text-runs> logical=0x0 "
               "raster=0x0 backend=sdl surface_generation=2 renderer_generation=2 reason=device_reset "
               "failure=quad_rebuild_failed"));
    EXPECT_EQ(presentation().lifecycle, RENDERER_RESTORE_FAILED);
    EXPECT_NE(slot_of(handle).atlas, nullptr);

    EXPECT_EQ(renderer_restore(), 1);
    EXPECT_EQ(slot_of(handle).surface_generation, 2u);
    EXPECT_EQ(slot_of(handle).renderer_generation, 2u);
    EXPECT_TRUE(logged("Talvex renderer resources restored: backend=sdl surface_generation=2 renderer_generation=2"));

    // A font that cannot be baked is logged with its sizes.
    PresentationState &p = presentation();
    SDL_Renderer *renderer = p.renderer;
    p.renderer = nullptr;
    EXPECT_FALSE(fonts_restore());
    p.renderer = renderer;
    EXPECT_TRUE(logged("Talvex renderer restore failed: stage=font handle=" + std::to_string(handle) +
                       " path=<retained-font-bytes> logical=30x30 raster=60x60 backend=sdl surface_generation=2 "
                       "renderer_generation=2 reason=device_reset failure=atlas_rebuild_failed"));
}

TEST_F(Fonts, ShutDownReleasesEveryFontWhateverItsReferences) {
    int32_t shared = talvex_load_font(kVarela, 30);
    ASSERT_EQ(talvex_load_font(kVarela, 30), shared);
    int32_t other = talvex_load_font(kLilita, 30);
    test_input_.set("1");
    failures_.set("5");
    EXPECT_FALSE(text_rebuild_step());
    fonts_release_all();
    for (int32_t i = 0; i < kFontSlots; i++) EXPECT_FALSE(font_slots()[i].live) << i;
    EXPECT_EQ(font_text_width(shared, "a"), 0.0f);
    EXPECT_EQ(font_text_width(other, "a"), 0.0f);
    const TextRebuildState &state = text_rebuild_state();
    EXPECT_EQ((std::vector<int>{state.failed, state.failure_budget, state.budget_read}), (std::vector<int>{0, 0, 0}));
}

class GuestFonts : public Fonts {
protected:
    void SetUp() override {
        Fonts::SetUp();
        aot_reset();
    }
    void TearDown() override {
        aot_reset();
        Fonts::TearDown();
    }
    static uint32_t literal(const char *text) {
        uint32_t key = fnv1a(text);
        aot_register_literal(key, text);
        return key;
    }
};

TEST_F(GuestFonts, LoadAndMeasureByStringKey) {
    int32_t handle = guest_load_font(literal("../assets/fonts/VarelaRound-Regular.ttf"), 38);
    ASSERT_GT(handle, 0);
    EXPECT_TRUE(logged(loaded_line(kVarela, 38, 76, handle)));
    EXPECT_EQ(guest_measure_text(handle, literal("Quilby & Derariv")), font_text_width(handle, "Quilby & Derariv"));
    EXPECT_GT(guest_measure_text(handle, literal("Quilby & Derariv")), 100.0f);

    EXPECT_EQ(guest_load_font(fnv1a("no such literal"), 38), 0);
    EXPECT_EQ(guest_load_font(literal(kVarela), 0), 0);
    EXPECT_EQ(guest_measure_text(handle, fnv1a("no such literal")), 0.0f);
    EXPECT_EQ(guest_measure_text(handle + 64, literal("abc")), 0.0f);

    // Text held in a byte array with its ".length".
    uint8_t bytes[3] = {'a', 'b', 'c'};
    int32_t length = 3;
    aot_bind_u8_array(fnv1a("label.text"), 0, bytes, 3);
    aot_bind_i32_scalar(fnv1a("label.text.length"), &length);
    EXPECT_EQ(guest_measure_text(handle, fnv1a("label.text")), font_text_width(handle, "abc"));
}

}  // namespace
}  // namespace talvex::test
