// Draws an SVG rasterised by librsvg and a PNG decoded by SDL3_image through
// SDL3's software renderer on the offscreen video driver, then reads the frame
// back and checks exact colours.
#include <SDL3/SDL.h>
#include <SDL3_image/SDL_image.h>
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Rgba {
    int r, g, b, a;
    friend std::ostream &operator<<(std::ostream &os, const Rgba &c) {
        return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    }
};

// Blending rounds slightly differently from one renderer path to another.
::testing::AssertionResult near_colour(const Rgba &actual, const Rgba &expected, int tolerance = 2) {
    const bool close = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
                       std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
    if (close) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

std::string fixture(const char *name) {
    return std::string(TALVEX_SOURCE_DIR) + "/tests/smoke/fixtures/" + name;
}

// ---------------------------------------------------------------- SVG

// Pixels in SDL_PIXELFORMAT_RGBA32 byte order (R, G, B, A), straight alpha.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    Rgba at(int x, int y) const {
        const std::uint8_t *p = &bytes[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

std::uint8_t unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
    if (alpha == 0) return 0;
    return static_cast<std::uint8_t>((channel * 255 + alpha / 2) / alpha);
}

// Cairo's ARGB32 is premultiplied, one native-endian 0xAARRGGBB word a pixel;
// SDL blends straight alpha, so every channel is divided back out.
RgbaImage to_straight_rgba(cairo_surface_t *surface) {
    RgbaImage image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    image.bytes.reserve(static_cast<std::size_t>(image.width) * image.height * 4);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char *data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < image.height; ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb = row[x];
            const std::uint32_t alpha = argb >> 24;
            image.bytes.push_back(unpremultiply((argb >> 16) & 0xff, alpha));
            image.bytes.push_back(unpremultiply((argb >> 8) & 0xff, alpha));
            image.bytes.push_back(unpremultiply(argb & 0xff, alpha));
            image.bytes.push_back(static_cast<std::uint8_t>(alpha));
        }
    }
    return image;
}

template <typename T, void (*Free)(T *)>
struct Deleter {
    void operator()(T *p) const { Free(p); }
};
void unref_handle(RsvgHandle *handle) {
    g_object_unref(handle);
}
using HandlePtr = std::unique_ptr<RsvgHandle, Deleter<RsvgHandle, unref_handle>>;
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using CairoPtr = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;

// Rasterises an SVG file at its intrinsic pixel size; an empty image on error.
RgbaImage rasterise_svg(const std::string &path) {
    GError *error = nullptr;
    const HandlePtr handle(rsvg_handle_new_from_file(path.c_str(), &error));
    if (!handle) {
        ADD_FAILURE() << "librsvg: " << error->message;
        g_error_free(error);
        return {};
    }
    double width = 0;
    double height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height)) {
        ADD_FAILURE() << path << " has no intrinsic pixel size";
        return {};
    }
    const CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(width)),
                                                             static_cast<int>(std::ceil(height))));
    {
        const CairoPtr cr(cairo_create(surface.get()));
        const RsvgRectangle viewport{0, 0, width, height};
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
            ADD_FAILURE() << "librsvg: " << error->message;
            g_error_free(error);
            return {};
        }
    }
    cairo_surface_flush(surface.get());
    return to_straight_rgba(surface.get());
}

// ---------------------------------------------------------------- SDL

using SurfacePtr = std::unique_ptr<SDL_Surface, Deleter<SDL_Surface, SDL_DestroySurface>>;
using TexturePtr = std::unique_ptr<SDL_Texture, Deleter<SDL_Texture, SDL_DestroyTexture>>;

// A 64x64 offscreen window with the software renderer, cleared to white.
class SmokeRender : public ::testing::Test {
protected:
    static constexpr int kSize = 64;
    static constexpr Rgba kWhite{255, 255, 255, 255};

    void SetUp() override {
        // Override priority beats SDL_VIDEO_DRIVER from a developer's environment.
        ASSERT_TRUE(SDL_SetHintWithPriority(SDL_HINT_VIDEO_DRIVER, "offscreen", SDL_HINT_OVERRIDE));
        // Otherwise SDL presents the software frame through an OpenGL texture and
        // drags Mesa in: nothing is on screen here, so keep the plain framebuffer.
        ASSERT_TRUE(SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE));
        ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
        window_ = SDL_CreateWindow("smoke", kSize, kSize, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, SDL_SOFTWARE_RENDERER);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        ASSERT_TRUE(SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255));
        ASSERT_TRUE(SDL_RenderClear(renderer_));
    }

    void TearDown() override {
        frame_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // Nearest-neighbour scaling keeps each source pixel a solid block on screen.
    void draw(SDL_Texture *texture, float x, float y, float w, float h) {
        ASSERT_TRUE(SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST));
        ASSERT_TRUE(SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND));
        const SDL_FRect target{x, y, w, h};
        ASSERT_TRUE(SDL_RenderTexture(renderer_, texture, nullptr, &target)) << SDL_GetError();
    }

    // Reads the frame back; must run before SDL_RenderPresent.
    void read_frame() {
        frame_.reset(SDL_RenderReadPixels(renderer_, nullptr));
        ASSERT_NE(frame_, nullptr) << SDL_GetError();
        ASSERT_EQ(frame_->w, kSize);
        ASSERT_EQ(frame_->h, kSize);
    }

    Rgba pixel(int x, int y) const {
        Uint8 r = 0, g = 0, b = 0, a = 0;
        EXPECT_TRUE(SDL_ReadSurfacePixel(frame_.get(), x, y, &r, &g, &b, &a)) << SDL_GetError();
        return {r, g, b, a};
    }

    SDL_Window *window_ = nullptr;
    SDL_Renderer *renderer_ = nullptr;
    SurfacePtr frame_;
};

// two_halves.svg is 16x16: opaque red on the left, blue at 50% opacity on the
// right. Left premultiplied, that blue would land on white as (127,127,191).
TEST_F(SmokeRender, SvgRasterisedByLibrsvgDrawsWithStraightAlpha) {
    const RgbaImage svg = rasterise_svg(fixture("two_halves.svg"));
    ASSERT_EQ(svg.width, 16);
    ASSERT_EQ(svg.height, 16);
    EXPECT_TRUE(near_colour(svg.at(3, 8), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(near_colour(svg.at(12, 8), {0, 0, 255, 128}, 1));

    const TexturePtr texture(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, svg.width, svg.height));
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    ASSERT_TRUE(SDL_UpdateTexture(texture.get(), nullptr, svg.bytes.data(), svg.width * 4)) << SDL_GetError();
    ASSERT_NO_FATAL_FAILURE(draw(texture.get(), 0, 0, 32, 32));
    ASSERT_NO_FATAL_FAILURE(read_frame());

    EXPECT_TRUE(near_colour(pixel(8, 16), {255, 0, 0, 255}));
    EXPECT_TRUE(near_colour(pixel(24, 16), {127, 127, 255, 255}));
    EXPECT_TRUE(near_colour(pixel(48, 48), kWhite, 0)) << "outside the drawn rectangle";
}

// quadrants.png is 4x4: red, green / blue, and yellow at alpha 128.
TEST_F(SmokeRender, PngDecodedBySdlImageDrawsEveryQuadrant) {
    const SurfacePtr png(IMG_Load(fixture("quadrants.png").c_str()));
    ASSERT_NE(png, nullptr) << SDL_GetError();
    ASSERT_EQ(png->w, 4);
    ASSERT_EQ(png->h, 4);

    const TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, png.get()));
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    ASSERT_NO_FATAL_FAILURE(draw(texture.get(), 32, 32, 32, 32));
    ASSERT_NO_FATAL_FAILURE(read_frame());

    struct Probe {
        int x, y;
        Rgba expected;
    };
    for (const Probe &probe :
         {Probe{40, 40, {255, 0, 0, 255}}, Probe{56, 40, {0, 255, 0, 255}}, Probe{40, 56, {0, 0, 255, 255}},
          Probe{56, 56, {255, 255, 127, 255}}, Probe{8, 8, kWhite}}) {
        SCOPED_TRACE(::testing::Message() << "at (" << probe.x << ", " << probe.y << ")");
        EXPECT_TRUE(near_colour(pixel(probe.x, probe.y), probe.expected));
    }
}

}  // namespace
