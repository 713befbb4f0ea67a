// The host's pause, followed from the in-game shell's dialog and the host
// frame's word that the join card is opening.
#include "guest/shell/host_pause.h"

#include "guest/guest_state.h"
#include "guest/shell/game_shell_sync.h"
#include "guest/shell/net_session.h"
#include "guest/stage/game_shell.h"
#include "runtime/host_frame_flags.h"

namespace shell {

namespace {

bool join_card_opening(void) {
    return (runtime_host_frame::flags & host_frame_flags::kJoinCardOpening) != 0;
}

bool host_dialog_open(void) {
    int32_t modal = game_shell_state::modal;
    return modal == kShellHelpModal || modal == kShellLeaveModal;
}

}  // namespace

int32_t host_pause_wanted(void) {
    if (app::game_started == 0 || selected_game == 0) return 0;
    if (app_match_stage() != kShellPlaying) return 0;
    return host_dialog_open() || join_card_opening() ? 1 : 0;
}

void host_pause_follow(void) {
    host_pause_set(host_pause_wanted());
}

void host_pause_set(int32_t paused) {
    if ((session::paused != 0) == (paused != 0)) return;
    session::paused = paused != 0;
    net_broadcast_reset();
}

}  // namespace shell
