// The home screen: its layout (which the entry cards' hit tests share) and
// its drawing: the title block, the four action cards and the picture card.
#include "guest/core/gfx/command_writer.h"
#include "guest/core/guest_text.h"
#include "guest/core/program_name.h"
#include "guest/core/ui/kit_fonts.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/guest_state.h"
#include "guest/shell/entry_navigation.h"

namespace shell {

namespace {

constexpr int32_t kHeader = 10;
constexpr int32_t kPicture = 11;
constexpr float kGap = 32;

struct ActionCard {
    int32_t action, icon, style;
    uint32_t heading, body;
};

// Drawn in this order: host, join, solo practice, quick demo.
constexpr ActionCard kCards[] = {
    {1, 12, 0, guest::text_key("Host a game"), guest::text_key("Invite the room")},
    {2, 6, 2, guest::text_key("Join a game"), guest::text_key("Use an invite")},
    {4, 7, 1, guest::text_key("Solo practice"), guest::text_key("10 games vs. a bot")},
    {3, 8, 1, guest::text_key("Quick demo"), guest::text_key("Tic-Tac-Toe now")},
};

bool is_card(int32_t type) {
    return type >= 1 && type <= 4;
}

int32_t card_text_colour(int32_t style) {
    if (style == 4) return 7;
    return style == 5 ? 4 : 0;
}

// A toggle frame holding an icon disc and two text lines.
void draw_entry_action(float x, float y, float w, float h, const ActionCard &card, int32_t pressed, int32_t focused) {
    float top = ui_draw_toggle(x, y, w, h, card.style, pressed, focused);
    float v = 0.46f * h;
    float disc_x = x + 32, disc_y = top + (h - v) * 0.5f;
    float cx = disc_x + v * 0.5f, cy = disc_y + v * 0.5f;
    ui_draw_circle(cx, cy, v * 0.5f, 0, 1);
    ui_draw_circle(cx, cy, v * 0.5f - 5, card.style == 1 ? 1 : 4, 1);
    float icon = 0.56f * v;
    ui_draw_icon(card.icon, cx - icon * 0.5f, cy - icon * 0.5f, icon, card.style == 1 ? 1 : 0, 1);

    float text_x = disc_x + v + 28, text_w = x + w - 24 - text_x;
    float heading_size = kit_font_size(kit::fonts::heading), small_size = kit_font_size(kit::fonts::small);
    float block_top = top + (y + h - top - (heading_size + 8 + small_size)) * 0.5f;
    int32_t colour = card_text_colour(card.style);
    ui_draw_text_fitted(kit::fonts::heading, card.heading, text_x, block_top, text_w, heading_size, kAlignStart,
                        colour);
    ui_draw_text_fitted(kit::fonts::body, card.body, text_x, block_top + heading_size + 8, text_w, small_size,
                        kAlignStart, colour);
}

void draw_header(void) {
    ui_draw_text_shadow(kit::fonts::title, kProgramNameKey, 80, 100, 4);
    ui_draw_text_palette(kit::fonts::heading, guest::text_key("Games for the whole table"), 80, 218, 5);
    ui_draw_text_palette(kit::fonts::body, guest::text_key("Everyone in the room plays together on their own phone."),
                         80, 288, 7);
}

// The family scene covers a 978 x 572 frame of the card's picture area; the
// image is wider than that frame (1077 x 610, the frame 99 in from its left).
void draw_picture_card(void) {
    ui_layout_home_screen(kPicture);
    float x = ui_rect_x, y = ui_rect_y, w = ui_rect_w, h = ui_rect_h;
    ui_draw_card_panel(x, y, w, h, 48, 4);
    float area_x = x + 20, area_y = y + 20, area_w = w - 40, area_h = h - 160;
    float s = area_w / 978 > area_h / 572 ? area_w / 978 : area_h / 572;
    ui_aspect_fit(area_x, area_y, area_w, area_h, 978, 572, 2);
    float fitted_x = ui_rect_x, fitted_y = ui_rect_y;
    int32_t sprite = main_entry_family_scene::sprite_ref;
    if (sprite != 0) {
        gfx_clip_begin(area_x, area_y, area_w, area_h);
        gfx_draw_sprite_rotated(sprite, fitted_x - 99 * s, fitted_y, 1077 * s, 610 * s, 0, 255);
        gfx_clip_end();
    }
    ui_draw_text_centred(kit::fonts::heading, guest::text_key("Pick a game. Pass the fun."), x, y + h - 132, w, 110,
                         0);
}

}  // namespace

// The canvas inset 80 is a row of a 1000-wide column and the picture card;
// the column holds the 260-high header above a two-by-two grid of cards.
void ui_layout_home_screen(int32_t type) {
    ui_layout_reset(0, 0, 2000, 900);
    ui_pad(80, 80, 80, 80);
    if (!is_card(type) && type != kHeader && type != kPicture) return;
    ui_begin_row(56, 0);
    ui_take(1000);
    if (type == kPicture) {
        ui_take_rest();
        return;
    }
    ui_begin_column(kGap, 0);
    ui_take(260);
    if (type == kHeader) return;
    ui_take_rest();
    ui_begin_column(kGap, 0);
    float row_h = (ui_rect_h - kGap) * 0.5f;
    ui_take(row_h);
    if (type == 2 || type == 3) ui_take(row_h);
    ui_begin_row(kGap, 0);
    float cell_w = (ui_rect_w - kGap) * 0.5f;
    ui_take(cell_w);
    if (type == 4 || type == 3) ui_take(cell_w);
}

void shell_draw_home_screen(void) {
    draw_header();
    for (const ActionCard &card : kCards) {
        ui_layout_home_screen(card.action);
        draw_entry_action(ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h, card, entry_navigation_is_pressed(card.action),
                          entry_navigation_is_focused(card.action));
    }
    draw_picture_card();
}

}  // namespace shell
