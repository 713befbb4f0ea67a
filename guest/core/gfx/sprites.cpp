// Single sprites: every sprite the guest draws is a run of one instance.
#include "guest/core/gfx/command_writer.h"

void gfx_draw_sprite(int32_t sprite, float x, float y, float w, float h, float source_x, float source_y, float source_w,
                     float source_h, float origin_x, float origin_y, float scale_x, float scale_y, float rotation,
                     int32_t colour) {
    int32_t token = gfx_sprite_writer_begin(1, -1, 0, 0, 0, 0, 0);
    if (token == 0) return;
    if (gfx_sprite_writer_push(token, sprite, colour, 0, x, y, w, h, source_x, source_y, source_w, source_h, origin_x,
                               origin_y, scale_x, scale_y, rotation)) {
        gfx_sprite_writer_end(token, 1);
    } else {
        gfx_sprite_writer_cancel(token);
    }
}

void gfx_draw_sprite_rotated(int32_t sprite, float x, float y, float w, float h, int32_t rotation, int32_t alpha) {
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    // White tinted by alpha only: 0xFFFFFF00 + alpha as a signed word.
    int32_t colour = alpha - 256;
    gfx_draw_sprite(sprite, x, y, w, h, 0, 0, 0, 0, w * 0.5f, h * 0.5f, 1, 1, static_cast<float>(rotation), colour);
}
