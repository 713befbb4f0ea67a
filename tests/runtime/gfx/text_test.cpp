// Text spans drawn by the software renderer and read back, and text widths,
// against stb_truetype's own metrics of the font file.
#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "font_fixture.h"

namespace talvex::test {
namespace {

// Draws text into the window, reads the pixels back and checks them against metrics that
// stb_truetype takes from the same font file, or against the frame of a simpler text that must
// look the same. Every frame comes from render, which clears to opaque black first, so a pixel
// with any colour is ink from the glyphs. The font is baked at twice its logical size, so expected
// glyph boxes and advances are computed at 76 pixels and halved.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t *at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    bool operator==(const Frame &other) const { return rgba == other.rgba; }
};

struct Box {
    // Edges are inclusive, and the start values let the first pixel set all four through min and
    // max: a lone pixel at (5, 7) gives 5, 7, 5, 7. A height is therefore bottom + 1 - top.
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

// Pixels with any colour, in rows [from, to).
Box ink(const Frame &frame, int from = 0, int to = -1) {
    Box box;
    if (to < 0) to = frame.height;
    for (int y = from; y < to; y++) {
        for (int x = 0; x < frame.width; x++) {
            const uint8_t *p = frame.at(x, y);
            // Alpha is ignored, because the cleared background is opaque too.
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
        }
    }
    return box;
}

// stb_truetype's reading of the font file, independent of the runtime's.
struct FontMetrics {
    // stbtt_fontinfo keeps a pointer into these bytes, so they must stay unchanged for as long as
    // `info` is used.
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, line_gap = 0;

    explicit FontMetrics(const std::string &path) : bytes(read_bytes(path)) {
        // On failure the three metrics stay 0, which the ascent check in the baseline test
        // catches.
        if (!stbtt_InitFont(&info, bytes.data(), 0)) return;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &line_gap);
    }
    // Font units times the scale for `raster` pixels between ascent and descent, which gives the
    // advance in baked pixels, not logical ones.
    float advance(int codepoint, float raster) const {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, codepoint, &advance, &bearing);
        return stbtt_ScaleForPixelHeight(&info, raster) * static_cast<float>(advance);
    }
};

class Text : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be looked at here before a font is loaded.
        if (IsSkipped() || HasFatalFailure()) return;
        handle_ = talvex_load_font(kVarela, kSize);
        ASSERT_GT(handle_, 0);
    }

    // Clears to black, draws, and reads the window's pixels back.
    Frame render(const std::function<void()> &draw) {
        SDL_Renderer *renderer = presentation().renderer;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        draw();
        Frame frame;
        SDL_Surface *shot = SDL_RenderReadPixels(renderer, nullptr);
        // RGBA32 fixes the byte order as R, G, B, A on any endianness, which the colour checks
        // index by.
        SDL_Surface *rgba = shot != nullptr ? SDL_ConvertSurface(shot, SDL_PIXELFORMAT_RGBA32) : nullptr;
        if (rgba != nullptr) {
            frame.width = rgba->w;
            frame.height = rgba->h;
            frame.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
            // Copied row by row, since a surface's pitch may be larger than its width times 4.
            for (int y = 0; y < rgba->h; y++) {
                memcpy(&frame.rgba[static_cast<size_t>(y) * rgba->w * 4],
                       static_cast<const uint8_t *>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                       static_cast<size_t>(rgba->w) * 4);
            }
        }
        SDL_DestroySurface(rgba);
        SDL_DestroySurface(shot);
        // A failed read leaves a 0 x 0 frame. ASSERT cannot be used in a function that returns a
        // value, so the test goes on.
        EXPECT_GT(frame.width, 0) << SDL_GetError();
        return frame;
    }
    Frame text(const std::string &bytes, float x = 100, float y = 100, float r = 1, float g = 1, float b = 1,
               float a = 1) {
        return text_span(bytes, static_cast<int32_t>(bytes.size()), x, y, r, g, b, a);
    }
    Frame text_span(const std::string &bytes, int32_t length, float x = 100, float y = 100, float r = 1, float g = 1,
                    float b = 1, float a = 1) {
        return render([&] {
            font_draw_text(handle_, reinterpret_cast<const uint8_t *>(bytes.data()), length, x, y, r, g, b, a);
        });
    }

    static constexpr int32_t kSize = 38;  // logical; baked at 76 (font ratio 2)
    int32_t handle_ = 0;
    FontMetrics metrics_{resolved_path(kVarela)};
};

// The pen starts at x and at the baseline, one ascent below y.
TEST_F(Text, DrawsFromThePenAndTheBaseline) {
    ASSERT_GT(metrics_.ascent, 0);
    Box h = ink(text("H"));
    ASSERT_FALSE(h.empty());
    // The descent is negative, so ascent - descent is the full height that 38 logical pixels span.
    // An H stands on the baseline, which makes the row after its last ink row the baseline.
    float baseline = 100.0f + kSize * static_cast<float>(metrics_.ascent) / (metrics_.ascent - metrics_.descent);
    EXPECT_NEAR(h.bottom + 1, baseline, 1.0f);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float scale = stbtt_ScaleForPixelHeight(&metrics_.info, 2 * kSize);
    stbtt_GetCodepointBitmapBox(&metrics_.info, 'H', scale, scale, &x0, &y0, &x1, &y1);
    EXPECT_NEAR(h.left, 100.0f + x0 / 2.0f, 1.0f);
    EXPECT_NEAR(h.bottom + 1 - h.top, (y1 - y0) / 2.0f, 1.0f);
}

TEST_F(Text, LineFeedStartsANewLineAtTheTextsX) {
    const Frame both = text("a\nb");
    const Frame a = text("a");
    const Frame b = text("b");
    // The line gap is scaled like the glyphs: with a gap of 0 a line is 38 pixels and the split
    // falls at row 138.
    float line = kSize * static_cast<float>(metrics_.ascent - metrics_.descent + metrics_.line_gap) /
                 static_cast<float>(metrics_.ascent - metrics_.descent);
    int split = 100 + static_cast<int>(line);

    // Above the second line: the a alone.
    ASSERT_GT(split, ink(a).bottom);
    EXPECT_TRUE(std::equal(both.rgba.begin(), both.rgba.begin() + static_cast<ptrdiff_t>(split) * both.width * 4,
                           a.rgba.begin()));
    // Below: the b alone, one line lower, at the text's x.
    Box lower = ink(both, split), alone = ink(b);
    EXPECT_EQ(lower.left, alone.left);
    EXPECT_EQ(lower.right, alone.right);
    // Only the vertical distance gets a tolerance, as the line height can be fractional while both
    // texts share the same x.
    EXPECT_NEAR(lower.top - alone.top, line, 1.0f);
    EXPECT_EQ(lower.bottom - lower.top, alone.bottom - alone.top);

    EXPECT_TRUE(text("a\r\nb") == both);  // a carriage return is skipped
}

TEST_F(Text, OnlyPrintableBytesUpToTheSpanEndOrAZeroAreDrawn) {
    const Frame ab = text("ab");
    ASSERT_FALSE(ink(ab).empty());
    struct Case {
        std::string bytes;
        int32_t length;
    };
    // Equality with "ab" also shows that a skipped byte does not move the pen. The string holding
    // a zero is built with its length, or it would end at "ab".
    const Case cases[] = {
        {"a\x80\xC3\xA9\xFF\x01\x7F\tb", 9},  // above 126 and control bytes
        {"a\rb", 3},
        {std::string("ab\0c", 4), 4},  // a zero ends the text
        {"abc", 2},                    // so does the span's length
    };
    for (const Case &c : cases) EXPECT_TRUE(text_span(c.bytes, c.length) == ab) << c.bytes;
    EXPECT_TRUE(ink(text_span("ab", 0)).empty());
    // A negative length is not taken as "up to the zero".
    EXPECT_TRUE(ink(text_span("ab", -1)).empty());
}

TEST_F(Text, ColourConvertsLikeEveryGuestColourAndModulatesTheGlyphs) {
    const Frame red = text("W", 100, 100, 1, 0, 0, 1);
    Box box = ink(red);
    ASSERT_FALSE(box.empty());
    uint8_t most = 0;
    for (size_t i = 0; i < red.rgba.size(); i += 4) {
        // Green and blue must be 0 in every pixel, the partly covered edges included.
        ASSERT_EQ(red.rgba[i + 1] | red.rgba[i + 2], 0) << i;
        most = std::max(most, red.rgba[i]);
    }
    EXPECT_EQ(most, 255);
    // x 255 truncated, low 8 bits: 1.5 gives 382's low byte, 126; NaN gives 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The half in 126.5 keeps the product with 255 clear of a whole number, so float rounding
    // cannot truncate it to 125.
    EXPECT_TRUE(text("W", 100, 100, 1.5f, nan, 0, 1) == text("W", 100, 100, 126.5f / 255, 0, 0, 1));
    EXPECT_TRUE(text("W", 100, 100, 1, nan, nan, 1) == red);
    EXPECT_TRUE(ink(text("W", 100, 100, 1, 1, 1, nan)).empty());
    EXPECT_TRUE(ink(text("W", 100, 100, 1, 1, 1, 0)).empty());
}

// A position that is not finite, or so far out that no glyph could reach
// the window, draws nothing (stb_truetype and SDL would turn it into ints).
TEST_F(Text, NothingAtAPositionOutOfReach) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // 1e30 and 3e9 are finite but lie beyond the range of a 32-bit int.
    const float positions[][2] = {{nan, 100},   {100, nan},    {inf, 100},   {100, -inf},
                                  {1e30f, 100}, {100, -1e30f}, {-3e9f, 100}, {100, 3e9f}};
    for (const auto &p : positions) {
        EXPECT_TRUE(ink(text("Hello\nthere", p[0], p[1])).empty()) << p[0] << ", " << p[1];
    }
    EXPECT_FALSE(ink(text("Hello\nthere", -20, 700)).empty());  // partly inside still draws
}

TEST_F(Text, NoFontOrNoBytesDrawsNothing) {
    const Frame black = render([] {});
    EXPECT_TRUE(render([&] { font_draw_text(handle_, nullptr, 5, 100, 100, 1, 1, 1, 1); }) == black);
    for (int32_t bad : {0, -1, handle_ + 64, handle_ + 1}) {
        EXPECT_TRUE(render([&] {
                        font_draw_text(bad, reinterpret_cast<const uint8_t *>("ab"), 2, 100, 100, 1, 1, 1, 1);
                    }) == black)
            << bad;
    }
    // Comes last because text draws with handle_, which is stale from here on.
    talvex_gfx_release_font(handle_);
    EXPECT_TRUE(text("ab") == black);
}

// Widths add the glyphs' advances of one line, in logical units.
TEST_F(Text, MeasuresTheAdvancesOfPrintableBytes) {
    const float ab = font_text_width(handle_, "ab");
    EXPECT_FLOAT_EQ(ab, (metrics_.advance('a', 2 * kSize) + metrics_.advance('b', 2 * kSize)) / 2);
    // A line feed adds no width and does not start the sum again.
    EXPECT_EQ(font_text_width(handle_, "a\nb"), ab);
    // The literal is split because a hex escape takes every hex digit after it, and the b would
    // join \xFF.
    EXPECT_EQ(font_text_width(handle_,
                              "a\r\xC3\xA9\x7F\xFF"
                              "b"),
              ab);
    EXPECT_EQ(font_text_width(handle_, ""), 0.0f);
    EXPECT_EQ(font_text_width(handle_, nullptr), 0.0f);
    EXPECT_EQ(font_text_width(handle_ + 64, "ab"), 0.0f);
}

}  // namespace
}  // namespace talvex::test
