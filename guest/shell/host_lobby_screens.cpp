// The host lobby's "Invite friends" screen (the invite card with its guide
// picture and the seats card) and route 2's "Join a game" help screen.
#include <initializer_list>
#include <string_view>

#include "guest/core/gfx/command_writer.h"
#include "guest/core/guest_text.h"
#include "guest/core/ui/design_canvas.h"
#include "guest/core/ui/kit_fonts.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/numbers.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/guest_state.h"
#include "guest/shell/host_lobby.h"
#include "guest/shell/net_session.h"
#include "guest/stage/recovery_flow.h"
#include "guest/stage/seats.h"

namespace shell {

namespace {

constexpr int32_t kNoText = 0;
constexpr float kGuideWidth = 220;
constexpr float kGuideAspect = 410.0f / 380.0f;  // height over width
// The picture gives way to a body line that does not fit beside it even in
// the smallest font, rather than the line running over the card's edge.
constexpr float kNarrowGuideWidth = 180;
constexpr int32_t kSeats = 8;
// Body lines under the heading, 50 apart from the card's top + 128.
constexpr int32_t kBodyLines = 4;
constexpr float kBodyTop = 128, kBodyLineStep = 50;

struct InviteTexts {
    uint32_t heading;
    uint32_t lines[kBodyLines];
    int32_t heading_tone;
};

InviteTexts invite_texts(int32_t phase) {
    switch (phase) {
        case 2:
            return {guest::text_key("How to invite"),
                    {guest::text_key("Everyone joins the same Wi-Fi,"), guest::text_key("then opens the invite link.")},
                    2};
        case 6:
            return {guest::text_key("Invite unavailable"),
                    {guest::text_key("No safe link right now."), guest::text_key("Try again, or go back.")},
                    3};
        case 5:
            return {guest::text_key("A friend dropped out"),
                    {guest::text_key("Their seat is saved;"), guest::text_key("they can rejoin from the invite.")},
                    3};
        case 3:
            return {guest::text_key("A friend joined!"), {guest::text_key("Opening the game list...")}, 6};
        case 7:
            return {guest::text_key("Invite cancelled"), {guest::text_key("Back to the start...")}, 3};
        default:
            return {guest::text_key("Waiting for friends"),
                    {guest::text_key("Players on the same Wi-Fi"), guest::text_key("can join with your invite.")},
                    5};
    }
}

bool fits_in(uint32_t key, float width) {
    return ui_measure_text(ui_fit_font(kit::fonts::body, key, width), key) <= width;
}

// The guide picture's width on the card: its own, or narrower when a body
// line needs the room.
float guide_width_for(const InviteTexts &t, float card_w) {
    float text_w = card_w - kGuideWidth - 76;
    for (uint32_t line : t.lines) {
        if (line != kNoText && !fits_in(line, text_w)) return kNarrowGuideWidth;
    }
    return kGuideWidth;
}

// A recovery hint too long for one line beside the guide picture, broken at
// its spaces into the lines the card draws. Joined again by single spaces
// the lines must give the whole hint back, which is checked as this
// compiles, so the card says the hint word for word.
struct WrappedHint {
    uint32_t whole;
    uint32_t lines[kBodyLines - 1];
};

// The key of a text of the guest's literal table; a text not listed there
// stops the compilation, as with guest::text_key.
constexpr uint32_t listed_key(std::string_view text) {
    for (size_t i = 0; i < guest::kLiteralCount; ++i) {
        if (std::string_view(guest::kLiterals[i].text, guest::kLiterals[i].length) == text) {
            return guest::kLiterals[i].key;
        }
    }
    throw "text is not in the guest literal table: add it to guest/core/literals.txt";
}

constexpr WrappedHint wrap_hint(std::string_view whole, std::initializer_list<std::string_view> lines) {
    WrappedHint wrapped{listed_key(whole), {}};
    std::string_view rest = whole;
    size_t n = 0;
    for (std::string_view line : lines) {
        if (n == kBodyLines - 1) throw "more wrapped lines than the card has below its first";
        if (n > 0) {
            if (rest.empty() || rest.front() != ' ') throw "a wrapped line starts after a space of the hint";
            rest.remove_prefix(1);
        }
        if (rest.substr(0, line.size()) != line) throw "the wrapped lines must spell the hint";
        rest.remove_prefix(line.size());
        wrapped.lines[n++] = listed_key(line);
    }
    if (!rest.empty()) throw "the wrapped lines must spell the whole hint";
    return wrapped;
}

// The hints an invite that could not start ends its card with.
constexpr WrappedHint kWrappedHints[] = {
    wrap_hint("Check Wi-Fi and try creating the invite again, or cancel.",
              {"Check Wi-Fi and try creating", "the invite again, or cancel."}),
    wrap_hint("Retries are finished. Go back and start again when ready.",
              {"Retries are finished.", "Go back and start again", "when ready."}),
};

// The hint in place of the card's lines after its first, wrapped when it
// is one of the long ones.
void end_with_hint(InviteTexts &t, uint32_t hint) {
    for (int32_t n = 1; n < kBodyLines; ++n) t.lines[n] = kNoText;
    t.lines[1] = hint;
    for (const WrappedHint &wrapped : kWrappedHints) {
        if (wrapped.whole != hint) continue;
        for (int32_t n = 1; n < kBodyLines; ++n) t.lines[n] = wrapped.lines[n - 1];
    }
}

// One font for every body line, the largest each of them fits in, so a
// wrapped hint reads as one text.
int32_t body_font_for(const InviteTexts &t, float width) {
    int32_t font = kit::fonts::body;
    for (uint32_t line : t.lines) {
        if (line == kNoText) continue;
        int32_t fitted = ui_fit_font(kit::fonts::body, line, width);
        if (kit_font_size(fitted) < kit_font_size(font)) font = fitted;
    }
    return font;
}

void draw_guide(float x, float y, float width) {
    int32_t sprite = host_lobby_guide_sprite();
    if (sprite != 0) gfx_draw_sprite_rotated(sprite, x + 28, y + 28, width, width * kGuideAspect, 0, 255);
}

// The invite's card after a retry that did not help ends with the recovery
// flow's hint, which says whether another try is left, as "Try again" is
// drawn or not. The card of a friend
// who dropped out keeps its own lines: the room goes on seating phones
// whatever the retries did, and the friend's seat stays saved for them.
InviteTexts card_texts(int32_t phase) {
    InviteTexts t = invite_texts(phase);
    if (phase == 6 && host_lobby_retrying() == 0 && recovery_flow::retry_count > 0)
        end_with_hint(t, recovery_flow_hint());
    return t;
}

// The right footer button: "Try again" while a retry can start, "Retrying..."
// while one waits for its outcome, else nothing.
void draw_retry_button(void) {
    bool retrying = host_lobby_retrying() != 0;
    if (!retrying && host_lobby_can_retry() == 0) return;
    ui_layout_footer_right_button();
    uint32_t label = retrying ? guest::text_key("Retrying...") : guest::text_key("Try again");
    ui_draw_labelled_chip(kit::fonts::label, ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h, retrying ? 14 : 9, label,
                          retrying ? 4 : 0, 0, 0);
}

void draw_invite_card(void) {
    ui_layout_standard(1);
    float x = ui_rect_x, y = ui_rect_y, w = ui_rect_w, h = ui_rect_h;
    ui_draw_card_panel(x, y, w, h, 40, 8);
    int32_t phase = host_lobby_card_phase();
    InviteTexts t = card_texts(phase);
    float guide_w = guide_width_for(t, w);
    draw_guide(x, y, guide_w);
    float text_x = x + 28 + guide_w + 20, text_w = w - guide_w - 76;
    ui_draw_text_fitted(kit::fonts::heading, t.heading, text_x, y + 48, text_w, 70, kAlignStart, t.heading_tone);
    int32_t body_font = body_font_for(t, text_w);
    for (int32_t n = 0; n < kBodyLines; ++n) {
        if (t.lines[n] == kNoText) continue;
        ui_draw_text_aligned(body_font, t.lines[n], text_x, y + kBodyTop + kBodyLineStep * n, text_w, 50, kAlignStart,
                             4);
    }
    if (phase == 1 || phase == 2) {
        const uint32_t steps[] = {guest::text_key("Join the same Wi-Fi"), guest::text_key("Open the invite link"),
                                  guest::text_key("Pick a game together")};
        for (int32_t n = 0; n < 3; ++n) kit_draw_numbered_step(n, steps[n], x, y + 250, w);
    }
    draw_retry_button();
}

// A seat kept for a friend who dropped out reads as held for them, never
// as open; the host's seat is always taken.
int32_t seat_tile_state(int32_t seat) {
    if (seat == 0 || session_seat_connected(seat) != 0) return kSeatTileTaken;
    return ui_seat_departed(seat) != 0 ? kSeatTileHeld : kSeatTileOpen;
}

// The way in for phones, on the top bar's right: the button that opens the
// join card, whose first button copies the private invite link, and beside
// it two lines saying that the host sends that link to each phone and that
// F1 opens the same card. The link carries the room's secret, so it is never
// drawn; nor is the bare address, which gets no phone in. Shown while the
// room has an address and the invite is open.
constexpr float kLinkButtonWidth = 400;
constexpr float kLinkTextWidth = 900;

bool invite_link_shown(void) {
    int32_t phase = host_lobby_phase();
    return phase != 6 && phase != 7 && net_host_address() != 0;
}

void layout_invite_link_button(void) {
    ui_set_rect(kDesignWidth - kPageMarginX - kLinkButtonWidth, kPageMarginY, kLinkButtonWidth, kCornerButtonSize);
}

void draw_invite_link(void) {
    if (!invite_link_shown()) return;
    layout_invite_link_button();
    float right = ui_rect_x - 28;
    ui_draw_labelled_chip(kit::fonts::label, ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h, 12,
                          guest::text_key("Copy invite link"), 0, 0, 0);
    ui_draw_text_aligned(kit::fonts::small, guest::text_key("Copy the invite link and send it to each phone"),
                         right - kLinkTextWidth, 4, kLinkTextWidth, 50, kAlignEnd, 4);
    ui_draw_text_aligned(kit::fonts::small, guest::text_key("Phones join by opening it. F1 copies it too."),
                         right - kLinkTextWidth, 52, kLinkTextWidth, 50, kAlignEnd, 7);
}

// The seat count shown never drops below 1: the host always sits.
void draw_seats_card(void) {
    ui_layout_standard(2);
    float x = ui_rect_x, y = ui_rect_y, w = ui_rect_w, h = ui_rect_h;
    ui_draw_card_panel(x, y, w, h, 40, 8);
    ui_draw_text_aligned_shadow(kit::fonts::heading, guest::text_key("Seats"), x + 28, y + 12, 400, 90, kAlignStart,
                                4);
    int32_t seats = host_lobby_active_count();
    if (seats < 1) seats = 1;
    if (seats > kSeats) seats = kSeats;
    float pill_x = x + w - 28 - 260;
    ui_draw_pill(pill_x, y + 26, 260, 64, 1);
    ui_draw_text_pair(kit::fonts::label, seats, kSeats, pill_x, y + 26, 220, 64, kAlignEnd, 4);
    ui_draw_icon(6, pill_x + 24, y + 38, 40, 0, 1);
    if (host_lobby_phase() == 7) return;
    for (int32_t seat = 0; seat < kSeats; ++seat) ui_draw_player_tile(seat, seat_tile_state(seat));
}

int32_t guide_record_sprite(void) {
    switch (host_lobby_card_phase()) {
        case 3:
            return main_host_lobby_guide_guest_joined::sprite_ref;
        case 5:
            return main_host_lobby_guide_waiting::sprite_ref;
        case 6:
            return main_host_lobby_guide_failure::sprite_ref;
        case 7:
            return main_host_lobby_guide_cancelled::sprite_ref;
        default:
            break;
    }
    switch (host_lobby_visual_state()) {
        case 0:
            return main_host_lobby_guide_initial::sprite_ref;
        case 2:
            return main_host_lobby_guide_copied::sprite_ref;
        case 3:
            return main_host_lobby_guide_waiting::sprite_ref;
        default:
            return main_host_lobby_guide_ready::sprite_ref;
    }
}

}  // namespace

int32_t host_lobby_guide_sprite(void) {
    return guide_record_sprite();
}

void host_lobby_draw_guide(void) {
    ui_layout_standard(1);
    draw_guide(ui_rect_x, ui_rect_y, kGuideWidth);
}

int32_t host_lobby_hit_invite_link(float x, float y) {
    if (!invite_link_shown()) return 0;
    layout_invite_link_button();
    return ui_point_in_layout_rect(x, y);
}

void shell_draw_entry_screen(void) {
    ui_draw_screen_title(guest::text_key("Invite friends"), 1);
    draw_invite_link();
    draw_invite_card();
    draw_seats_card();
}

void entry_join_screen_draw(void) {
    ui_draw_screen_title(guest::text_key("Join a game"), 1);
    ui_root_panel();
    ui_layout_child(1200, 520, kAlignCentre, kAlignStart);
    float x = ui_rect_x, y = ui_rect_y + 20;
    ui_draw_card_panel(x, y, 1200, 520, 48, 4);
    ui_draw_rounded_rect(x + 20, y + 20, 360, 480, 34, 2, 1);
    if (main_art_caption::sprite_ref != 0) {
        gfx_draw_sprite_rotated(main_art_caption::sprite_ref, x + 60, y + 100, 280, 280, 0, 255);
    }
    ui_draw_text_fitted(kit::fonts::title, guest::text_key("Your host will invite you"), x + 430, y + 40, 730, 100,
                        kAlignStart, 0);
    const uint32_t lines[] = {guest::text_key("Join the same Wi-Fi as the host"),
                              guest::text_key("Open the invite link they share"),
                              guest::text_key("Your seat appears at their table")};
    for (int32_t n = 0; n < 3; ++n) kit_draw_numbered_line(n, lines[n], x + 430, y + 170 + 100 * n, 730);
    ui_layout_main_button();
    ui_draw_labelled_chip(kit::fonts::label, ui_rect_x, ui_rect_y, ui_rect_w, ui_rect_h, 0, guest::text_key("Back"), 1,
                          0, 0);
}

}  // namespace shell
