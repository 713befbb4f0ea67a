/*
 * Draws a fixed block-letter bitmap as filled squares, centred in the logical size, and presents
 * it at once. The presenting function takes window, renderer and sizes from the shared
 * presentation state, asks the layout function for square size and origin, then sets up the
 * renderer itself, relying on no earlier drawing state. Without a window or renderer it does
 * nothing.
 */
#include "runtime/gfx/loading_screen.h"

#include <SDL3/SDL.h>

#include <algorithm>

#include "runtime/gfx/presentation_state.h"

namespace {

// TALVEX with three blanks each side, a blank row, then LOADING.
const char *const kBitmap[kLoadingRows] = {
    "   11111 01110 10000 10001 11111 10001   ",
    "   00100 10001 10000 10001 10000 10001   ",
    "   00100 10001 10000 10001 10000 01010   ",
    "   00100 11111 10000 10001 11110 00100   ",
    "   00100 10001 10000 10001 10000 01010   ",
    "   00100 10001 10000 01010 10000 10001   ",
    "   00100 10001 11111 00100 11111 10001   ",
    "                                         ",
    "10000 01110 01110 11110 11111 10001 01110",
    "10000 10001 10001 10001 00100 11001 10001",
    "10000 10001 10001 10001 00100 10101 10000",
    "10000 10001 11111 10001 00100 10011 10111",
    "10000 10001 10001 10001 00100 10001 10001",
    "10000 10001 10001 10001 00100 10001 10001",
    "11111 01110 10001 11110 11111 10001 01110",
};

}  // namespace

const char *loading_screen_row(int32_t row) {
    return row >= 0 && row < kLoadingRows ? kBitmap[row] : nullptr;
}

// Integer division rounds the square down, and the smaller side decides. For 1280 × 720 the
// candidates are 26 and 12, so the cell is 12, the bitmap 492 × 180 and its origin (394, 270). The
// cell never drops below 2, so a tiny logical size gives a negative origin.
void loading_screen_layout(int32_t logical_width, int32_t logical_height, int32_t *cell, int32_t *x0, int32_t *y0) {
    *cell = std::max(2, std::min(logical_width / 49, logical_height / 60));
    *x0 = (logical_width - kLoadingColumns * *cell) / 2;
    *y0 = (logical_height - kLoadingRows * *cell) / 2;
}

void loading_screen_present(void) {
    PresentationState &p = presentation();
    if (p.window == nullptr || p.renderer == nullptr) return;
    int32_t cell = 0, x0 = 0, y0 = 0;
    loading_screen_layout(p.logical_width, p.logical_height, &cell, &x0, &y0);
    // The target is reset to the window first because the logical size and clip rectangle set next
    // belong to the current target.
    SDL_SetRenderTarget(p.renderer, nullptr);
    SDL_SetRenderLogicalPresentation(p.renderer, p.logical_width, p.logical_height,
                                     SDL_LOGICAL_PRESENTATION_LETTERBOX);
    // A clip left by earlier drawing would cut off squares.
    SDL_SetRenderClipRect(p.renderer, nullptr);
    SDL_SetRenderDrawBlendMode(p.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(p.renderer, 15, 20, 28, 255);
    SDL_RenderClear(p.renderer);
    SDL_SetRenderDrawColor(p.renderer, 66, 153, 225, 255);
    for (int32_t i = 0; i < kLoadingRows; ++i) {
        for (int32_t j = 0; j < kLoadingColumns; ++j) {
            if (kBitmap[i][j] != '1') continue;
            SDL_FRect square = {static_cast<float>(x0 + j * cell), static_cast<float>(y0 + i * cell),
                                static_cast<float>(cell), static_cast<float>(cell)};
            SDL_RenderFillRect(p.renderer, &square);
        }
    }
    // A failed present is not logged as a shown loading screen.
    if (!SDL_RenderPresent(p.renderer)) return;
    SDL_Log("Talvex renderer loading screen presented: backend=%s reason=%s surface_generation=%u "
            "renderer_generation=%u",
            "sdl", renderer_reason_word(p.reason), p.surface_generation, p.renderer_generation);
}
