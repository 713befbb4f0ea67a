// Overhead rally's host screen, drawn from the scene record and the
// presentation on the 2000 x 900 design canvas: the world view in the centre
// column (track picture, cars, the viewer's ring, skid marks, steering
// markers, collision flashes and the winners' brackets), the race panel on
// the left, the status card and speed on the right, and the controls while
// the race runs. The world view's sprites, lines and clip are mapped from
// the design canvas to the window, so they stay together on every display
// size.
#include <algorithm>
#include <cmath>

#include "guest/core/gfx/command_writer.h"
#include "guest/core/guest_text.h"
#include "guest/core/host_frame.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/design_canvas.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/numbers.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_screen.h"
#include "guest/guest_state.h"
#include "guest/stage/game_players.h"
#include "runtime/state_key.h"

namespace party_games {

namespace {

constexpr uint32_t kTrackArt = talvex::fnv1a("rally_scene_track_art");
constexpr uint32_t kCarArt = talvex::fnv1a("rally_scene_car_art");
constexpr uint32_t kUiArt = talvex::fnv1a("rally_scene_ui_art");
constexpr int32_t kRingCell = 2;
constexpr int32_t kFlashCell = 4;
constexpr int32_t kOpaque = 255;

constexpr float kColumnX = 464.0f, kColumnY = 132.0f, kColumnW = 1072.0f, kColumnH = 744.0f;
constexpr float kTrackW = 2304.0f, kTrackH = 1296.0f;  // the world at the camera's scale
constexpr float kRingSize = 108.0f, kCarW = 86.0f, kCarH = 65.0f, kFlashSize = 48.0f;
// Heading-table units (about 256 per unit vector) to design units: the
// length of a car ahead of its centre, and half a car's width.
constexpr float kAlong = 0.05625f, kAcross = 0.0252f;
constexpr float kBracketHalf = 48.0f, kBracketArm = 14.0f;
// A car whose phone has gone: faded, with the "Offline" tag above it, clear
// of the viewer's ring.
constexpr int32_t kDepartedAlpha = 110;
constexpr float kTagW = 132.0f, kTagH = 44.0f, kTagRise = 58.0f;

constexpr float kPanelX = 68.0f, kRightPanelX = 1588.0f, kPanelW = 344.0f, kRowH = 110.0f;
constexpr float kButtonH = 220.0f, kIconSize = 96.0f;
constexpr int32_t kLeftIcon = 0, kRightIcon = 15;
constexpr int32_t kSteerButtonType = 2;

struct Colour {
    float r, g, b, a;
};
constexpr Colour kSkid = {0.12f, 0.13f, 0.15f, 0.9f};
constexpr Colour kSteering = {1.0f, 0.78f, 0.28f, 1.0f};
constexpr Colour kStraight = {0.82f, 0.92f, 1.0f, 0.9f};
constexpr Colour kBracket = {1.0f, 0.82f, 0.28f, 1.0f};

void line(float x1, float y1, float x2, float y2, Colour c) {
    rally_draw_line(x1, y1, x2, y2, c.r, c.g, c.b, c.a);
}

// A cell centred on a design point.
void draw_centred(uint32_t atlas, int32_t cell, float cx, float cy, float w, float h, int32_t rotation,
                  int32_t alpha = kOpaque) {
    ui_draw_sprite_design(atlas, -1, 0, cell, cx - w / 2.0f, cy - h / 2.0f, w, h, alpha, rotation);
}

// The clip of the camera's viewport, mapped to the window like the
// sprites and lines it holds.
void clip_to_viewport(void) {
    float dw = host_frame_display_width(), dh = host_frame_display_height();
    float s = ui_canvas_scale(dw, dh);
    gfx_clip_begin(ui_canvas_to_logical_x(rally_scene_camera::viewport_x, dw, dh),
                   ui_canvas_to_logical_y(rally_scene_camera::viewport_y, dw, dh), rally_scene_camera::viewport_w * s,
                   rally_scene_camera::viewport_h * s);
}

void draw_skid_marks(int32_t heading, float sx, float sy) {
    float ex = static_cast<float>(rally_heading_x(heading)) * kAlong;
    float ey = static_cast<float>(rally_heading_y(heading)) * kAlong;
    float fx = static_cast<float>(rally_heading_x(heading + 8)) * kAcross;
    float fy = static_cast<float>(rally_heading_x(heading)) * kAcross;
    line(sx - ex + fx, sy - ey + fy, sx - 2 * ex + fx, sy - 2 * ey + fy, kSkid);
    line(sx - ex - fx, sy - ey - fy, sx - 2 * ex - fx, sy - 2 * ey - fy, kSkid);
}

// The front wheels: a bar ahead of the car, turned two heading steps
// toward the steering side.
void draw_steer_marker(int32_t car, int32_t heading, float sx, float sy) {
    int32_t steer = rally_present_steer(car);
    int32_t c = heading + 2 * steer;
    float px = sx + static_cast<float>(rally_heading_x(c)) * kAlong;
    float py = sy + static_cast<float>(rally_heading_y(c)) * kAlong;
    float qx = static_cast<float>(rally_heading_x(c + 8)) * kAcross;
    float qy = static_cast<float>(rally_heading_x(c)) * kAcross;
    line(px - qx, py - qy, px + qx, py + qy, steer != 0 ? kSteering : kStraight);
}

// Corner brackets around a winner, pulsing 48, 52, 56 every 12 ticks while
// its finish pulse runs.
void draw_focus_brackets(int32_t car, float sx, float sy) {
    int32_t d = rally_finish_ticks(car);
    float e = kBracketHalf;
    if (d >= 1 && rally_reduced_motion() == 0) e += static_cast<float>((72 - d) / 12 % 3) * 4.0f;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto &k : corners) {
        float cx = sx + k[0] * e, cy = sy + k[1] * e;
        line(cx, cy, cx - k[0] * kBracketArm, cy, kBracket);
        line(cx, cy, cx, cy - k[1] * kBracketArm, kBracket);
    }
}

// A car keeps a few units of road to the world's edge, less than half its
// length: drawn where it stands, a car at the edge would hang out of the
// view, which stops there. Its body (the turned car's extent on each axis)
// is moved in just far enough to lie within the world's picture, and the
// viewer's car with the ring around it.
void keep_body_in_world(int32_t car, int32_t rotation, float *sx, float *sy) {
    float radians = static_cast<float>(rotation) * 3.14159265f / 180.0f;
    float c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
    float half_x = (c * kCarW + s * kCarH) / 2.0f, half_y = (s * kCarW + c * kCarH) / 2.0f;
    if (car == rally_scene_viewer) {
        half_x = std::max(half_x, kRingSize / 2.0f);
        half_y = std::max(half_y, kRingSize / 2.0f);
    }
    float left = rally_car_screen_x(0.0f), right = rally_car_screen_x(static_cast<float>(kRallyWorldW));
    float top = rally_car_screen_y(0.0f), bottom = rally_car_screen_y(static_cast<float>(kRallyWorldH));
    *sx = std::clamp(*sx, left + half_x, right - half_x);
    *sy = std::clamp(*sy, top + half_y, bottom - half_y);
}

// The "Reconnecting" or "Offline" tag above its car, or below it where the
// view's top would cut it; within the view's sides while the car is in view.
void draw_away_tag(float sx, float sy, uint32_t away) {
    using namespace rally_scene_camera;
    float x = sx - kTagW / 2.0f, y = sy - kTagRise - kTagH;
    if (y < viewport_y) y = sy + kTagRise;
    if (sx >= viewport_x && sx <= viewport_x + viewport_w) {
        x = std::clamp(x, viewport_x, viewport_x + viewport_w - kTagW);
    }
    ui_draw_away_tag(x, y, kTagW, kTagH, away);
}

void draw_car(int32_t car) {
    int32_t heading = rally_scene_heading[car];
    int32_t rotation = rally_heading_degrees(heading) + 2 * rally_present_lean(car);
    float sx = rally_car_screen_x(static_cast<float>(rally_scene_x[car]));
    float sy = rally_car_screen_y(static_cast<float>(rally_scene_y[car]));
    keep_body_in_world(car, rotation, &sx, &sy);
    if (car == rally_scene_viewer) draw_centred(kUiArt, kRingCell, sx, sy, kRingSize, kRingSize, 0);
    if (rally_present_skid(car) != 0) draw_skid_marks(heading, sx, sy);
    // Each car has the colour of the seat its driver sits in.
    int32_t seat = shell::game_seat_of_player(car);
    uint32_t away = ui_seat_away_key(seat);
    bool departed = away != 0;
    draw_centred(kCarArt, seat, sx, sy, kCarW, kCarH, rotation, departed ? kDepartedAlpha : kOpaque);
    draw_steer_marker(car, heading, sx, sy);
    if (rally_presentation_is_winner(car) != 0) draw_focus_brackets(car, sx, sy);
    if (rally_present_collision_active(car) != 0) draw_centred(kUiArt, kFlashCell, sx, sy, kFlashSize, kFlashSize, 0);
    if (departed) draw_away_tag(sx, sy, away);
}

void draw_label(float x, float y, float w, uint32_t key, int32_t colour) {
    ui_draw_text_aligned(kit::fonts::body, key, x + 28.0f, y, w, kRowH, kAlignStart, colour);
}

void draw_pair(float x, float y, int32_t a, int32_t b, int32_t colour) {
    ui_draw_text_pair(kit::fonts::heading, a, b, x + kPanelW / 2.0f, y, kPanelW / 2.0f - 28.0f, kRowH, kAlignEnd,
                      colour);
}

int32_t status_tone(int32_t status) {
    switch (status) {
        case kRallyCueOffRoad:
        case kRallyCueBump:
        case kRallyCuePassed:
            return 3;
        case kRallyCueCheckpoint:
        case kRallyCueNextLap:
        case kRallyCueMovingUp:
            return 6;
        default:
            return 5;
    }
}

void draw_steer_button(int32_t control, int32_t icon, bool pressed) {
    rally_layout_hud_card(control);
    float x = ui_rect_x_get(), y = ui_rect_y_get(), w = ui_rect_w_get(), h = ui_rect_h_get();
    float top = ui_draw_toggle(x, y, w, h, kSteerButtonType, pressed ? 1 : 0, 0);
    ui_draw_icon(icon, x + (w - kIconSize) / 2.0f, top + kButtonH / 2.0f - kIconSize / 2.0f, kIconSize, 0, 1.0f);
}

void draw_brake_button(bool pressed) {
    rally_layout_hud_card(kRallyControlBrake);
    float x = ui_rect_x_get(), y = ui_rect_y_get(), w = ui_rect_w_get();
    float r = w / 2.0f;
    ui_draw_circle(x + r, y + r + 8.0f, r, 0, 1.0f);
    float top = pressed ? y + 6.0f : y;
    ui_draw_circle(x + r, top + r, r, 0, 1.0f);
    ui_draw_circle(x + r, top + r, r - 6.0f, 3, 1.0f);
    ui_draw_text_centred(kit::fonts::heading, guest::text_key("Brake"), x, top, w, w, 0);
}

}  // namespace

int32_t rally_heading_degrees(int32_t heading) {
    return (heading % 32 + 32) % 32 * 45 / 4;
}

void rally_draw_line(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    float dw = host_frame_display_width(), dh = host_frame_display_height();
    gfx_emit_line(ui_canvas_to_logical_x(x1, dw, dh), ui_canvas_to_logical_y(y1, dw, dh),
                  ui_canvas_to_logical_x(x2, dw, dh), ui_canvas_to_logical_y(y2, dw, dh), r, g, b, a);
}

void rally_draw_world(void) {
    rally_camera_focus();
    ui_draw_card_panel(kColumnX - 10.0f, kColumnY - 10.0f, kColumnW + 20.0f, kColumnH + 20.0f, 36.0f, 1);
    rally_camera_focus();
    clip_to_viewport();
    ui_draw_sprite_design(kTrackArt, -1, 0, 0, rally_car_screen_x(0.0f), rally_car_screen_y(0.0f), kTrackW, kTrackH,
                          kOpaque, 0);
    for (int32_t car = 0; car < kRallyCars; ++car) {
        if (rally_scene_has_car(car) != 0) draw_car(car);
    }
    gfx_clip_end();
}

void rally_draw_standings(void) {
    using guest::text_key;
    ui_draw_section_heading(2, text_key("Steer"));
    ui_draw_section_heading(3, text_key("Race"));
    int32_t v = rally_scene_shown_car();
    const float rows[3] = {236.0f, 366.0f, 496.0f};
    ui_draw_framed_rect(kPanelX, rows[0], kPanelW, kRowH, 28.0f, 5);
    ui_draw_framed_rect(kPanelX, rows[1], kPanelW, kRowH, 28.0f, 1);
    ui_draw_framed_rect(kPanelX, rows[2], kPanelW, kRowH, 28.0f, 1);
    draw_label(kPanelX, rows[0], kPanelW / 2.0f, text_key("Place"), 0);
    draw_label(kPanelX, rows[1], kPanelW / 2.0f, text_key("Lap"), 7);
    draw_label(kPanelX, rows[2], kPanelW * 0.6f, text_key("Checkpoint"), 7);
    draw_pair(kPanelX, rows[0], rally_scene_place(v), rally_scene_active_count, 0);
    draw_pair(kPanelX, rows[1], rally_scene_lap_shown(v), 3, 4);
    draw_pair(kPanelX, rows[2], rally_scene_checkpoint[v] + 1, 4, 4);
}

void rally_draw_side_panel(void) {
    int32_t v = rally_scene_shown_car();
    int32_t status = rally_present_status(v);
    ui_draw_status_card(rally_status_text(v), guest::text_key("Hold Brake to slow down."), status_tone(status));
    const float y = 464.0f;
    ui_draw_framed_rect(kRightPanelX, y, kPanelW, kRowH, 28.0f, 1);
    draw_label(kRightPanelX, y, kPanelW / 2.0f, guest::text_key("Speed"), 7);
    ui_draw_number(kit::fonts::heading, rally_scene_speed[v], kRightPanelX + kPanelW / 2.0f, y,
                   kPanelW / 2.0f - 28.0f, kRowH, kAlignEnd, 4);
}

uint32_t rally_status_text(int32_t car) {
    using guest::text_key;
    if (rally_scene_phase == 2) return rally_presentation_is_winner(car) != 0 ? text_key("Winner!") : text_key("Finished");
    if (rally_scene_countdown > 6) return text_key("Ready... 3");
    if (rally_scene_countdown > 3) return text_key("Ready... 2");
    if (rally_scene_countdown > 0) return text_key("Ready... 1");
    switch (rally_present_status(car)) {
        case kRallyStatusRacing: return text_key("Full speed");
        case kRallyStatusLeft: return text_key("Turning left");
        case kRallyStatusRight: return text_key("Turning right");
        case kRallyStatusBraking: return text_key("Braking");
        case kRallyCueOffRoad: return text_key("Off road!");
        case kRallyCueBump: return text_key("Bump!");
        case kRallyCueCheckpoint: return text_key("Checkpoint!");
        case kRallyCueNextLap: return text_key("Next lap!");
        case kRallyCueRematch: return text_key("Rematch");
        case kRallyCueMovingUp: return text_key("Moving up!");
        case kRallyCuePassed: return text_key("Passed!");
        default: return text_key("Race!");
    }
}

void rally_draw_controls(void) {
    if (rally_scene_phase != 1) return;
    int32_t shown = rally_present_shown_input(rally_scene_viewer);
    ui_draw_rounded_rect(kPanelX - 14.0f, 628.0f - 14.0f, 372.0f, 256.0f, 48.0f, 0, 1.0f);
    draw_steer_button(kRallyControlLeft, kLeftIcon, rally_input_steers_left(shown) != 0);
    draw_steer_button(kRallyControlRight, kRightIcon, rally_input_steers_right(shown) != 0);
    draw_brake_button(rally_control_is_braking(shown) != 0);
}

void rally_render(int32_t) {
    if (rally_scene_ready == 0) {
        ui_draw_text_centred(kit::fonts::heading, guest::text_key("Waiting for racers"), kColumnX, kColumnY, kColumnW,
                             kColumnH, 4);
        return;
    }
    rally_draw_world();
    rally_draw_standings();
    rally_draw_side_panel();
    rally_draw_controls();
}

}  // namespace party_games
