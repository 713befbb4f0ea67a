// The results overlay's texts, chosen from the shell's terminal copies, and
// the rectangles of its buttons, which the drawing and the shell's hit tests
// share.
#include "guest/stage/end_of_game_overlay.h"

#include "guest/core/guest_text.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/core/ui/palette.h"
#include "guest/guest_state.h"
#include "guest/stage/end_of_game_overlay_layout.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

using guest::text_key;

constexpr int32_t kRoleParticipant = 2;

int32_t hit(const OverlayButton &button, float x, float y) {
    return ui_point_in_rect(button.x, kOverlayButtonTop, button.w, kOverlayButtonHeight, x, y);
}

// More than one player besides the host took part in the round.
bool several_others(void) {
    return seat_mask_count(game_shell_state::terminal_participant_mask & 0xFE) > 1;
}

uint32_t rematch_message(void) {
    if (game_shell_state::role != kRoleParticipant) {
        // The host waits for every other player of the round, one friend or several.
        return several_others() ? text_key("Rematch requested. Waiting for the other players.")
                                : text_key("Rematch requested. Waiting for your friend.");
    }
    if (game_shell_viewer_accepted() != 0) return text_key("You're ready. Waiting for the other players.");
    return text_key("Your friend requested a rematch. Choose below.");
}

uint32_t settled_message(void) {
    // A rematch paused for a player who had gone is on offer again.
    if (game_shell_state::terminal_interruption_reason == kFlowReasonPlayersBack) {
        return text_key("Everyone is back. Rematch is available again.");
    }
    if (game_shell_state::terminal_interruption_reason == kFlowReasonRematchRefused) {
        return text_key("The rematch couldn't start. Play again, or head back to the lobby.");
    }
    int32_t kind = game_shell_state::terminal_result_kind;
    if (kind == kResultFinalScore) return text_key("Final score");
    if (kind == kResultFinalRanking) {
        return text_key("Your final score and rank are authoritative.");
    }
    if (kind == kResultRounds) return text_key("Final round complete. Scores and rank are authoritative.");
    // The quick demo has no lobby: its way back leads home.
    if (solo_demo::active != 0) return text_key("Play again, or head back home.");
    return text_key("Play again, or head back to the lobby.");
}

}  // namespace

int32_t game_shell_results_title(uint32_t (&words)[kResultsWordsMax]) {
    return results_winner_words(game_shell_state::terminal_result_kind, game_shell_state::terminal_winner_mask,
                                game_shell_state::terminal_participant_mask, words);
}

uint32_t game_shell_results_message(void) {
    switch (game_shell_state::terminal_phase) {
        case kFlowRematchRequested:
        case kFlowAccepting:
            return rematch_message();
        case kFlowReady:
            return several_others() ? text_key("Everyone is ready. Starting the rematch.")
                                    : text_key("Both players are ready. Starting the rematch.");
        case kFlowDeclined:
            return text_key("Rematch declined. Head back to the lobby.");
        case kFlowInterrupted:
            return game_shell_state::terminal_interruption_reason == kFlowReasonHostLeft
                       ? text_key("The host left. Rematch is unavailable.")
                       : text_key("A player disconnected. Rematch is paused safely.");
        case kFlowReturnRequested:
            return text_key("Return to the game catalog? The settled board will close.");
        default:
            return settled_message();
    }
}

int32_t game_shell_hit_play_again(float x, float y) {
    return hit(kPlayAgainButton, x, y);
}

int32_t game_shell_hit_accept(float x, float y) {
    return hit(kAcceptButton, x, y);
}

int32_t game_shell_hit_decline(float x, float y) {
    return hit(kDeclineButton, x, y);
}

int32_t game_shell_hit_lobby(float x, float y) {
    return hit(kLobbyButton, x, y);
}

}  // namespace shell
