// The shell's three modal dialogs (how to play, leave the game, back to the
// lobby) and the headings of a game's two side columns.
#include "guest/core/guest_text.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/guest_state.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"

namespace shell {

namespace {

constexpr float kRowTop = 570;
constexpr float kButtonW = 400;
constexpr float kButtonH = 120;
constexpr float kLeftX = 576;
constexpr float kRightX = 1024;
constexpr float kCentreX = 800;
constexpr int32_t kVariantAction = 4;

// A button drawn with the focus ring when the keyboard's focus is on it.
int32_t focus_on(int32_t button) {
    return game_shell_focused_button() == button ? 1 : 0;
}

void dialog_button(float x, uint32_t key, int32_t style, int32_t button) {
    ui_draw_text_in_box(kit::fonts::label, x, kRowTop, kButtonW, kButtonH, key, style, 0, focus_on(button));
}

// The body says where the host goes and who goes with it: in practice there
// is no one else at the table.
uint32_t results_dialog_body(bool demo) {
    using guest::text_key;
    if (demo) return text_key("This result will close and the demo ends.");
    if (ui_practice_mode != 0) return text_key("This result will close and you return to the catalog.");
    return text_key("This result will close and everyone returns to the catalog.");
}

}  // namespace

void game_shell_draw_help_dialog(void) {
    ui_draw_modal_dialog(guest::text_key("How to play"), game_shell_rules_hint(), 1, 2);
    ui_draw_text_centred(kit::fonts::body, game_shell_rules_text(), 536, 486, 928, 60, 1);
    ui_draw_labelled_chip(kit::fonts::label, kCentreX, kRowTop, kButtonW, kButtonH, 3, guest::text_key("Got it"), 0,
                          0, focus_on(kShellButtonGotIt));
}

// The quick demo has no lobby or catalog: leaving it ends the demo on the
// home screen, and its dialogs say so.
void game_shell_draw_leave_dialog(void) {
    bool demo = solo_demo::active != 0;
    ui_draw_modal_dialog(guest::text_key("Leave this game?"),
                         demo ? guest::text_key("The demo ends and you return to the home screen.")
                              : guest::text_key("The game ends for everyone at the table."),
                         0, 3);
    dialog_button(kLeftX, guest::text_key("Keep playing"), 0, kShellButtonKeepPlaying);
    dialog_button(kRightX, guest::text_key("Leave"), 3, kShellButtonLeave);
}

void game_shell_draw_results_dialog(void) {
    using guest::text_key;
    bool demo = solo_demo::active != 0;
    ui_draw_modal_dialog(demo ? text_key("Back to the home screen?") : text_key("Back to the lobby?"),
                         results_dialog_body(demo), 10, 5);
    dialog_button(kLeftX, text_key("Stay here"), 1, kShellButtonStayHere);
    dialog_button(kRightX, demo ? text_key("Go home") : text_key("Go to lobby"), 0, kShellButtonGoToLobby);
}

void game_shell_draw_section_headings(void) {
    bool action = game_shell_state::variant == kVariantAction;
    ui_draw_section_heading(2, action ? guest::text_key("Move") : guest::text_key("Players"));
    ui_draw_section_heading(3, action ? guest::text_key("Action") : guest::text_key("Your move"));
}

}  // namespace shell
