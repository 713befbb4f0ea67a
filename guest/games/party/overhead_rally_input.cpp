// Overhead rally's controls and the host's steering: where the left, right
// and brake controls lie, and up to three pointers held on them at once
// (several fingers may hold several controls), latched into one input
// value every tick.
#include "guest/core/ui/layout.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_screen.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

constexpr int32_t kSlots = 3;

// The steering buttons share a 344 x 220 box at the bottom of the left
// panel, 20 apart; the brake is a 250 x 250 box at the bottom of the right
// panel, centred.
constexpr float kSteerY = 628.0f, kSteerW = 162.0f, kSteerH = 220.0f;
constexpr float kLeftX = 68.0f, kRightX = 250.0f;
constexpr float kBrakeX = 1635.0f, kBrakeY = 598.0f, kBrakeSize = 250.0f;

int32_t free_slot(void) {
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        if (rally_scene_pointer_id[slot] < 0) return slot;
    }
    return -1;
}

}  // namespace

void rally_layout_hud_card(int32_t control) {
    if (control == kRallyControlLeft) {
        ui_set_rect(kLeftX, kSteerY, kSteerW, kSteerH);
    } else if (control == kRallyControlRight) {
        ui_set_rect(kRightX, kSteerY, kSteerW, kSteerH);
    } else {
        ui_set_rect(kBrakeX, kBrakeY, kBrakeSize, kBrakeSize);
    }
}

int32_t rally_control_at(float design_x, float design_y) {
    const int32_t controls[3] = {kRallyControlLeft, kRallyControlRight, kRallyControlBrake};
    for (int32_t control : controls) {
        rally_layout_hud_card(control);
        if (ui_point_in_layout_rect(design_x, design_y) != 0) return control;
    }
    return 0;
}

void rally_scene_clear_pointers(void) {
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        rally_scene_pointer_id[slot] = -1;
        rally_scene_pointer_control[slot] = 0;
    }
}

void rally_release_host_controls(void) {
    rally_scene_clear_pointers();
    app::rally_latched_input = 0;
    app::rally_last_submitted_turn = -1;
}

int32_t rally_pointer_index(int32_t pointer) {
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        if (rally_scene_pointer_id[slot] == pointer && pointer >= 0) return slot;
    }
    return -1;
}

void rally_steer_pointer_capture(int32_t pointer, float design_x, float design_y) {
    int32_t control = rally_control_at(design_x, design_y);
    if (control == 0 || pointer < 0) return;
    int32_t slot = rally_pointer_index(pointer);
    if (slot < 0) slot = free_slot();
    if (slot < 0) return;
    rally_scene_pointer_id[slot] = pointer;
    rally_scene_pointer_control[slot] = control;
}

void rally_pointer_steer(int32_t pointer, float design_x, float design_y) {
    int32_t slot = rally_pointer_index(pointer);
    if (slot >= 0) rally_scene_pointer_control[slot] = rally_control_at(design_x, design_y);
}

void rally_scene_release_pointer(int32_t pointer) {
    int32_t slot = rally_pointer_index(pointer);
    if (slot < 0) return;
    rally_scene_pointer_id[slot] = -1;
    rally_scene_pointer_control[slot] = 0;
}

int32_t rally_control_held(int32_t control) {
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        if (rally_scene_pointer_id[slot] >= 0 && rally_scene_pointer_control[slot] == control) return 1;
    }
    return 0;
}

int32_t rally_latch_buttons(void) {
    bool left = rally_control_held(kRallyControlLeft) != 0, right = rally_control_held(kRallyControlRight) != 0;
    int32_t steer = left && !right ? kRallyControlLeft : (right && !left ? kRallyControlRight : 0);
    return steer + (rally_control_held(kRallyControlBrake) != 0 ? kRallyControlBrake : 0);
}

}  // namespace party_games
