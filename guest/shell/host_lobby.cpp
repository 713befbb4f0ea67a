// PLACEHOLDER: stands in for the host lobby and the join screen until the real
// code lands. Each function records its call and arguments and returns the
// answer a test set for it, else 0.
#include "guest/shell/host_lobby.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
void host_lobby_reset(void) {
    placeholder_record("host_lobby_reset");
}

// PLACEHOLDER
int32_t host_lobby_presenting(void) {
    return placeholder_record("host_lobby_presenting");
}

// PLACEHOLDER
void shell_draw_entry_screen(void) {
    placeholder_record("shell_draw_entry_screen");
}

// PLACEHOLDER
void entry_join_screen_draw(void) {
    placeholder_record("entry_join_screen_draw");
}

// PLACEHOLDER
int32_t host_lobby_cancel(void) {
    return placeholder_record("host_lobby_cancel");
}

// PLACEHOLDER
void host_lobby_open_invite(void) {
    placeholder_record("host_lobby_open_invite");
}

// PLACEHOLDER
void host_lobby_retry_tick(void) {
    placeholder_record("host_lobby_retry_tick");
}

// PLACEHOLDER
void host_lobby_advance(int32_t connected_count) {
    placeholder_record("host_lobby_advance", connected_count);
}

// PLACEHOLDER
int32_t host_lobby_last_event(void) {
    return placeholder_record("host_lobby_last_event");
}

// PLACEHOLDER
int32_t host_lobby_hold_done(void) {
    return placeholder_record("host_lobby_hold_done");
}

// PLACEHOLDER
int32_t host_lobby_hit_card_buttons(float design_x, float design_y) {
    return placeholder_record("host_lobby_hit_card_buttons", design_x, design_y);
}

// PLACEHOLDER
void host_lobby_toggle_help(void) {
    placeholder_record("host_lobby_toggle_help");
}

// PLACEHOLDER
void host_lobby_retry_invite(void) {
    placeholder_record("host_lobby_retry_invite");
}

// PLACEHOLDER
int32_t host_lobby_phase(void) {
    return placeholder_record("host_lobby_phase");
}

// PLACEHOLDER
void host_lobby_retry(int32_t network_status, int32_t connected_count) {
    placeholder_record("host_lobby_retry", network_status, connected_count);
}

// PLACEHOLDER
int32_t host_lobby_ready_for_catalog(int32_t connected_count) {
    return placeholder_record("host_lobby_ready_for_catalog", connected_count);
}

}  // namespace shell
