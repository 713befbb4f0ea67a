// The program rasterises its text with stb_truetype; this is the one
// translation unit of the suite that compiles its implementation.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened gives an empty vector, because the iterators of a failed stream
// equal the end iterator at once; SetUp relies on this to report a missing font.
std::vector<unsigned char> read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct GlyphBitmap {
    // One coverage byte per pixel, 0 for empty and 255 for solid, in rows with no padding. The
    // deleter is a plain function pointer, null until render_glyph assigns a real one.
    std::unique_ptr<unsigned char, void (*)(unsigned char *)> coverage{nullptr, nullptr};
    int width = 0;
    int height = 0;

    int at(int x, int y) const { return coverage.get()[y * width + x]; }
};

GlyphBitmap render_glyph(const stbtt_fontinfo &font, int codepoint, float pixel_height) {
    GlyphBitmap glyph;
    int x_offset = 0;
    int y_offset = 0;
    const float scale = stbtt_ScaleForPixelHeight(&font, pixel_height);
    unsigned char *pixels =
        stbtt_GetCodepointBitmap(&font, 0, scale, codepoint, &glyph.width, &glyph.height, &x_offset, &y_offset);
    // The bitmap comes from stb_truetype's own allocator, so it has to go back through
    // stbtt_FreeBitmap rather than delete.
    glyph.coverage = {pixels, [](unsigned char *p) { stbtt_FreeBitmap(p, nullptr); }};
    return glyph;
}

class SmokeFont : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override {
        data_ = read_file(std::string(TALVEX_SOURCE_DIR) + "/assets/fonts/" + GetParam());
        ASSERT_FALSE(data_.empty()) << "missing font; run scripts/setup.sh";
        ASSERT_TRUE(stbtt_InitFont(&font_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)));
    }

    // font_ keeps a pointer into these bytes instead of a copy, so they must stay unchanged for as
    // long as font_ is used.
    std::vector<unsigned char> data_;
    stbtt_fontinfo font_{};
};

// A letter O has solid ink on its left stroke and an empty counter in the
// middle: this catches both blank bitmaps and bitmaps filled solid.
TEST_P(SmokeFont, RendersLetterOWithInkAndHollowCentre) {
    const GlyphBitmap glyph = render_glyph(font_, 'O', 48.0f);
    ASSERT_NE(glyph.coverage, nullptr);
    ASSERT_GT(glyph.width, 10);
    ASSERT_GT(glyph.height, 10);

    const int middle_row = glyph.height / 2;
    int left_stroke_ink = 0;
    // The strongest pixel is taken because the stroke's edges are antialiased. For a glyph 30 wide
    // this scans columns 0 to 9, and the hollow check below reads column 15.
    for (int x = 0; x < glyph.width / 3; ++x) left_stroke_ink = std::max(left_stroke_ink, glyph.at(x, middle_row));
    EXPECT_EQ(left_stroke_ink, 255);
    EXPECT_EQ(glyph.at(glyph.width / 2, middle_row), 0);
}

TEST_P(SmokeFont, HasPositiveMetricsAndAnEmptySpace) {
    int ascent = 0;
    int descent = 0;
    int line_gap = 0;
    stbtt_GetFontVMetrics(&font_, &ascent, &descent, &line_gap);
    EXPECT_GT(ascent, 0);
    EXPECT_LT(descent, 0);

    const int space = stbtt_FindGlyphIndex(&font_, ' ');
    // Index 0 is the font's missing-glyph entry, so it means the character was not found.
    ASSERT_NE(space, 0) << "font has no space glyph";
    EXPECT_TRUE(stbtt_IsGlyphEmpty(&font_, space));
    int advance = 0;
    int left_bearing = 0;
    stbtt_GetGlyphHMetrics(&font_, space, &advance, &left_bearing);
    EXPECT_GT(advance, 0);
}

INSTANTIATE_TEST_SUITE_P(ProgramFonts, SmokeFont,
                         ::testing::Values("LilitaOne-Regular.ttf", "VarelaRound-Regular.ttf", "Basic-Regular.ttf"),
                         [](const auto &info) {
                             // GoogleTest allows no hyphen or dot in a test name, so
                             // "LilitaOne-Regular.ttf" becomes "LilitaOne".
                             const std::string file = info.param;
                             return file.substr(0, file.find('-'));
                         });

}  // namespace
