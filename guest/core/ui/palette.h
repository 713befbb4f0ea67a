// The kit's fixed palette of fifteen colours, seat colours and names, and
// the colours of buttons and of text on a colour.
#pragma once

#include <cstdint>

inline constexpr int32_t kPaletteSize = 15;

// Components of palette colour `id`; ids outside 0 to 14 give one slate
// blue.
float ui_palette_r(int32_t id);
float ui_palette_g(int32_t id);
float ui_palette_b(int32_t id);

// Seat s modulo 8 (seat -1 is seat 7): its palette id and its colour name.
int32_t ui_seat_colour(int32_t seat);
uint32_t ui_seat_name_key(int32_t seat);
// "You" for the viewer's seat, "Bot" for any other in practice mode, else
// the seat's colour name.
uint32_t ui_seat_label_key(int32_t seat, int32_t viewer_seat);
// A seat as the whole room names it, the phones' pages included: "Host"
// for seat 0, else the seat's colour name; in practice mode (the bots'
// games, with no phone) "You" for seat 0 and "Bot" for any other.
uint32_t ui_seat_room_name_key(int32_t seat);
// Who won, from the viewer: "Tie game" for several winners, "You win" when
// the viewer won, else "A friend wins" ("Bot wins" in practice mode).
uint32_t ui_winners_text_key(int32_t winner_mask, int32_t viewer_seat);

// 1 for the light colours, on which text is drawn in colour 0 (else 4).
int32_t ui_colour_is_light(int32_t id);
int32_t ui_key_class_test(int32_t id);
// The palette colour text takes on colour `id`.
int32_t ui_text_colour_on(int32_t id);

// A button type's face colour and label colour.
int32_t ui_button_face_colour(int32_t type);
int32_t ui_text_style_map(int32_t type);
int32_t ui_text_style_for_button(int32_t type);
