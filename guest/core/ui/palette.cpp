// Palette, seat colours and the colour rules of buttons and text.
#include "guest/core/ui/palette.h"

#include "guest/core/guest_text.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/guest_state.h"

namespace {

// Answers questions of colour and wording from fixed tables, without changing any state. Seats and
// button types map to palette ids or text keys, and the three component getters turn an id into
// red, green and blue. Out-of-range ids and types fall back to a default, while seats wrap round.
// The practice mode flag is the one piece of shared state read, and it changes how seats and
// winners are named.
struct Rgb {
    float r, g, b;
};

// The extra last entry is the fallback for bad ids, not a colour of its own. A new colour goes
// before it, together with a larger kPaletteSize and, if light, a bit in kLightColours.
constexpr Rgb kPalette[kPaletteSize + 1] = {
    {0.039f, 0.102f, 0.188f}, {0.098f, 0.263f, 0.4f},   {0.149f, 0.776f, 0.855f}, {0.961f, 0.424f, 0.392f},
    {1.0f, 0.953f, 0.839f},   {0.961f, 0.745f, 0.255f}, {0.373f, 0.878f, 0.863f}, {0.886f, 0.898f, 0.863f},
    {0.063f, 0.157f, 0.29f},  {0.059f, 0.129f, 0.224f}, {0.941f, 0.875f, 0.722f}, {0.235f, 0.722f, 0.471f},
    {0.608f, 0.498f, 0.878f}, {0.961f, 0.561f, 0.749f}, {0.961f, 0.604f, 0.271f}, {0.165f, 0.353f, 0.525f},
};

// Runs parallel to kSeatNames: seat 0 is palette id 2 and "Blue", so reorder both together.
constexpr int32_t kSeatColours[8] = {2, 3, 5, 6, 12, 11, 13, 14};

constexpr uint32_t kSeatNames[8] = {
    guest::text_key("Blue"),   guest::text_key("Red"),   guest::text_key("Gold"), guest::text_key("Mint"),
    guest::text_key("Purple"), guest::text_key("Green"), guest::text_key("Pink"), guest::text_key("Orange"),
};

// Ids 2, 4, 5, 6, 7, 10, 13 and 14, as bits.
constexpr int32_t kLightColours = 0b110010011110100;

constexpr int32_t kButtonTypes = 6;
constexpr int32_t kButtonFaces[kButtonTypes] = {5, 4, 2, 3, 1, 1};

const Rgb &colour(int32_t id) {
    return id >= 0 && id < kPaletteSize ? kPalette[id] : kPalette[kPaletteSize];
}

// Seat modulo 8, negative seats counted back from 8.
int32_t seat_index(int32_t seat) {
    // The remainder keeps the sign of the seat: -1 gives -1 and becomes 7, while -8 gives 0.
    int32_t r = seat % 8;
    return r < 0 ? r + 8 : r;
}

}  // namespace

float ui_palette_r(int32_t id) {
    return colour(id).r;
}

float ui_palette_g(int32_t id) {
    return colour(id).g;
}

float ui_palette_b(int32_t id) {
    return colour(id).b;
}

int32_t ui_seat_colour(int32_t seat) {
    return kSeatColours[seat_index(seat)];
}

uint32_t ui_seat_name_key(int32_t seat) {
    return kSeatNames[seat_index(seat)];
}

uint32_t ui_seat_label_key(int32_t seat, int32_t viewer_seat) {
    // Compares the seats as given, before any wrapping, so seat 8 is not the viewer at seat 0
    // although both share a colour name.
    if (seat == viewer_seat) return guest::text_key("You");
    if (ui_practice_mode != 0) return guest::text_key("Bot");
    return ui_seat_name_key(seat);
}

uint32_t ui_seat_room_name_key(int32_t seat) {
    // Against bots the host is the only person in the room, whose list
    // names it "You".
    if (seat == 0) return ui_practice_mode != 0 ? guest::text_key("You") : guest::text_key("Host");
    if (ui_practice_mode != 0) return guest::text_key("Bot");
    return ui_seat_name_key(seat);
}

uint32_t ui_winners_text_key(int32_t winner_mask, int32_t viewer_seat) {
    // Tested first, so a viewer who shares the win reads "Tie game" and not "You win".
    if (seat_mask_count(winner_mask) > 1) return guest::text_key("Tie game");
    if (ui_mask_has_seat(winner_mask, viewer_seat) != 0) return guest::text_key("You win");
    return ui_practice_mode != 0 ? guest::text_key("Bot wins") : guest::text_key("A friend wins");
}

int32_t ui_colour_is_light(int32_t id) {
    // The range test must come before the shift, which is undefined for a negative or too large
    // count. Id 4 finds its bit set and gives 1; id 3 gives 0.
    return id >= 0 && id < kPaletteSize && (kLightColours >> id) & 1 ? 1 : 0;
}

int32_t ui_key_class_test(int32_t id) {
    return ui_colour_is_light(id);
}

int32_t ui_text_colour_on(int32_t id) {
    return ui_colour_is_light(id) ? 0 : 4;
}

int32_t ui_button_face_colour(int32_t type) {
    return type >= 0 && type < kButtonTypes ? kButtonFaces[type] : 4;
}

int32_t ui_text_style_map(int32_t type) {
    return ui_button_face_colour(type);
}

int32_t ui_text_style_for_button(int32_t type) {
    // Types 4 and 5 share face colour 1, so the label colour is what tells them apart.
    if (type == 4) return 7;
    if (type == 5) return 4;
    return 0;
}
