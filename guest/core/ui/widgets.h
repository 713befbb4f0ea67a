// The kit's widgets: immediate-mode drawing calls that keep no state. Each
// draws at once from its arguments or from the current layout rectangle, in
// design units, with palette colour ids and float alphas 0 to 1. Hit
// testing is the caller's (page_layouts.h). Flags are non-zero for yes;
// button types give the colours of palette.h.
#pragma once

#include <cstdint>

// Panels and frames.
void ui_draw_styled_panel(float x, float y, float w, float h, int32_t colour, float alpha);
void ui_draw_rounded_rect(float x, float y, float w, float h, float radius, int32_t colour, float alpha);
void ui_draw_rounded_rect_outset(float x, float y, float w, float h, float radius, int32_t colour, float grow);
void ui_draw_pill(float x, float y, float w, float h, int32_t colour);
void ui_draw_card_panel(float x, float y, float w, float h, float radius, int32_t colour);
void ui_draw_framed_rect(float x, float y, float w, float h, float radius, int32_t colour);
void ui_draw_canvas_dim(void);
void ui_draw_top_bar(void);
void ui_draw_column_card(int32_t column);

// Buttons. ui_draw_button returns the face's top (6 lower when pressed,
// except type 4), where the caller's label belongs.
float ui_draw_button(float x, float y, float w, float h, int32_t type, int32_t pressed, int32_t focused);
float ui_draw_toggle(float x, float y, float w, float h, int32_t type, int32_t pressed, int32_t focused);
void ui_draw_text_button(int32_t font, float x, float y, float w, float h, uint32_t key, int32_t type, int32_t pressed,
                         int32_t focused);
void ui_draw_text_in_box(int32_t font, float x, float y, float w, float h, uint32_t key, int32_t type, int32_t pressed,
                         int32_t focused);
void ui_draw_labelled_chip(int32_t font, float x, float y, float w, float h, int32_t icon, uint32_t key, int32_t type,
                           int32_t pressed, int32_t focused);
void ui_draw_icon_button(float x, float y, float size, int32_t icon, int32_t type, int32_t pressed);
void ui_draw_badge(int32_t font, float x, float y, float w, float h, uint32_t key, int32_t dot_colour,
                   int32_t pill_colour);

// Headings and labelled blocks.
void ui_draw_screen_title(uint32_t title_key, int32_t back_button);
void ui_draw_section_heading(int32_t column, uint32_t key);
void ui_draw_status_card(uint32_t title_key, uint32_t subtitle_key, int32_t colour);
void kit_draw_text_block(float x, float y, float w, float h, uint32_t label_key, int32_t value, int32_t total);
void kit_draw_icon_pill(float x, float y, float w, float h, int32_t icon, uint32_t key);
struct KitPillStyle {
    int32_t font;
    int32_t with_icon;  // 0: the label alone, centred
};
KitPillStyle kit_icon_pill_style(const uint32_t *keys, int32_t count, float w, float h);
void kit_draw_icon_pill_styled(float x, float y, float w, float h, int32_t icon, uint32_t key, KitPillStyle style);
void kit_draw_numbered_step(int32_t n, uint32_t key, float x, float y, float w);
void kit_draw_numbered_line(int32_t n, uint32_t key, float x, float y, float w);

// Players.
void ui_draw_player_card(float x, float y, float w, float h, int32_t seat, uint32_t label_key, uint32_t status_key,
                         int32_t focused, int32_t is_self);
// Two lines on a player card's left part, the name over a second line
// ("Offline", "Top score"), fitted to the part's width and, on a low card,
// made smaller until both lie inside it without overlapping.
void ui_draw_player_card_lines(float x, float y, float w, float h, uint32_t first_key, uint32_t second_key,
                               int32_t colour);
void ui_draw_seat_card(int32_t row, int32_t seat, uint32_t status_key, int32_t focused);
void ui_draw_seat_card_heading(int32_t row, int32_t seat, int32_t value, int32_t focused);
// 1 when the seat is held in the room for a phone whose connection has
// closed (assigned, not connected), unless its game still counts it in
// within its reconnect grace (kit_hooks.h, seat_waited_for); the lobby's
// tile shows such a seat "Reconnecting".
int32_t ui_seat_departed(int32_t seat);
// 1 while the seat's phone has dropped during a game and is within its
// reconnect grace (kit_hooks.h, seat_reconnecting), whatever its game
// does meanwhile.
int32_t ui_seat_reconnecting(int32_t seat);
// What every seat card and badge in a game says of the seat, dimmed, as the
// game's pages do: "Reconnecting" from the drop until the phone is back or
// its grace runs out, then "Offline" while departed; 0 for a seat whose
// phone is there.
uint32_t ui_seat_away_key(int32_t seat);
// The dimmed look of a departed seat, laid over its card.
void ui_draw_departed_dim(float x, float y, float w, float h, float radius);
// The seat's away text (ui_seat_away_key) in cream on a dark pill filling
// (x, y, w, h): the mark of a player whose phone has dropped, where a dimmed
// look alone would not say so.
void ui_draw_away_tag(float x, float y, float w, float h, uint32_t away_key);
// Slot n of the player grid: a player while n is below the occupied count
// (clamped to 0 to 8), else an open seat.
void ui_draw_player_slot(int32_t n, int32_t occupied);
// Slot n of the player grid in one of the states below.
enum SeatTile : int32_t { kSeatTileOpen = 0, kSeatTileTaken = 1, kSeatTileHeld = 2 };
void ui_draw_player_tile(int32_t n, int32_t state);
void ui_draw_player_list(int32_t n, int32_t occupied);

void ui_draw_modal_dialog(uint32_t title_key, uint32_t body_key, int32_t icon, int32_t disc_colour);
