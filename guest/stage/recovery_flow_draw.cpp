// The recovery screen (application screen 4) and the in-game overlay that
// covers the shell when the room cannot continue.
#include "guest/core/guest_text.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/guest_state.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/recovery_flow.h"

namespace shell {

namespace {

// Draws two views of the current failure, and changes no state itself. Both start with the modal
// dialog, take their texts from the flow's text functions, and put their buttons and lines over
// it. The full screen picks its buttons from what recovery_flow_action_enabled grants at that
// moment; the overlay has one fixed button whose focus comes from the shell.
constexpr int32_t kWarningIcon = 12;
constexpr int32_t kDialogTone = 3;
constexpr float kButtonY = 570, kButtonW = 400, kButtonH = 120;
// The right button spans 1024 + 400 = 1424 by 570 + 120 = 690, the same area that
// recovery_flow_hit_action_button answers for, so move both together.
constexpr float kRightButtonX = 1024, kLeftButtonX = 576;
constexpr float kTextX = 536, kTextW = 928;

int32_t pressed(int32_t action) {
    // Reads the latch without clearing it; recovery_flow_take_pressed is what consumes it.
    return recovery_flow::pressed_action == action ? 1 : 0;
}

// The keyboard's focus ring, on the button of the focused action.
int32_t focus_on(int32_t action) {
    return recovery_flow_key_focus() == action ? 1 : 0;
}

void draw_right_button(void) {
    int32_t font = kit::fonts::label;
    // Try again comes before leave, the order recovery_flow_right_action uses, so the keyboard
    // acts on the button drawn here.
    if (recovery_flow_action_enabled(kRecoveryActionRetry) != 0) {
        ui_draw_labelled_chip(font, kRightButtonX, kButtonY, kButtonW, kButtonH, 9, guest::text_key("Try again"), 0,
                              pressed(kRecoveryActionRetry), focus_on(kRecoveryActionRetry));
    } else if (recovery_flow_action_enabled(kRecoveryActionLeave) != 0) {
        ui_draw_labelled_chip(font, kRightButtonX, kButtonY, kButtonW, kButtonH, 10, guest::text_key("Leave room"), 3,
                              pressed(kRecoveryActionLeave), focus_on(kRecoveryActionLeave));
    } else if (main_recovery_pending_generation > 0) {
        ui_draw_labelled_chip(font, kRightButtonX, kButtonY, kButtonW, kButtonH, 14, guest::text_key("Retrying..."), 4,
                              0, 0);
    }
}

}  // namespace

void recovery_flow_draw_actions(void) {
    ui_draw_modal_dialog(recovery_flow_title(), recovery_flow_detail(), kWarningIcon, kDialogTone);
    // The two text bands stack as 470..520 and 520..570, ending where the buttons begin.
    ui_draw_text_fitted(kit::fonts::body, recovery_flow_assurance(), kTextX, 470, kTextW, 50, kAlignCentre, 11);
    ui_draw_text_fitted(kit::fonts::body, recovery_flow_hint(), kTextX, 520, kTextW, 50, kAlignCentre, 1);
    draw_right_button();
    if (recovery_flow_action_enabled(kRecoveryActionBack) != 0) {
        ui_draw_labelled_chip(kit::fonts::label, kLeftButtonX, kButtonY, kButtonW, kButtonH, 0, guest::text_key("Back"),
                              1, pressed(kRecoveryActionBack), focus_on(kRecoveryActionBack));
    }
}

void recovery_flow_draw_overlay(void) {
    ui_draw_modal_dialog(recovery_flow_title(), recovery_flow_detail(), kWarningIcon, kDialogTone);
    ui_draw_text_centred(kit::fonts::body, recovery_flow_hint(), kTextX, 486, kTextW, 60, 1);
    ui_draw_text_in_box(kit::fonts::label, kRightButtonX, kButtonY, kButtonW, kButtonH, guest::text_key("Leave"), 3, 0,
                        game_shell_focused_button() == kShellButtonRecoveryLeave ? 1 : 0);
}

}  // namespace shell
