// The hold before the results card: once a game's end opens the results,
// the host first sees how the game ended. The card waits until the game's
// presentation has settled (the last move played out, the winning line lit)
// and the final position has stood on its own for a moment. A presentation
// that never settles holds the card for a bounded wait only. The counters
// advance in the tick, never in the render, so a replay holds alike.
#include "guest/core/guest_text.h"
#include "guest/core/host_keys.h"
#include "guest/guest_state.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/stage_hooks.h"

namespace shell {

namespace {

// The final position alone on screen, in ticks at 60 Hz: 1.5 s, or a
// short beat under reduced motion.
constexpr int32_t kHoldTicks = 90;
constexpr int32_t kReducedHoldTicks = 20;
// How long an unsettled presentation is waited for before the hold runs
// regardless: 3 s, longer than any game's final animation.
constexpr int32_t kSettleWaitCap = 180;

int32_t hold_ticks(void) {
    return game_shell_reduced_motion() != 0 ? kReducedHoldTicks : kHoldTicks;
}

bool at_results(void) {
    return game_shell_state::terminal_active != 0 && game_shell_state::status == kShellResults;
}

// Counts up to a limit and stays there, so a long results screen never
// overflows the counter.
int32_t count_up(int32_t ticks, int32_t limit) {
    return ticks < limit ? ticks + 1 : limit;
}

}  // namespace

void game_shell_results_hold_step(void) {
    using namespace game_shell_state;
    if (!at_results()) {
        results_wait_ticks = 0;
        results_settled_ticks = 0;
        return;
    }
    if (game_shell_results_card_shown() != 0) {
        // Once shown the card stays: a press on the board or a change of
        // the motion setting must not take it away again.
        results_settled_ticks = kHoldTicks;
        return;
    }
    // The card will show with the focus on its first button; a key of its
    // buttons held on from the game (an arrow, Return, Space) acts on it only
    // once pressed again. Escape stays free: it asks the way back meanwhile,
    // and the dialog it opens takes its keys at once.
    using namespace host_key_bit;
    if (modal == kShellNoModal) {
        game_shell_focus_first();
        keyboard_latched |= host_keys_taken_once_down() & (kReturn | kSpace | kLeft | kRight | kTab);
    }
    results_wait_ticks = count_up(results_wait_ticks, kSettleWaitCap + kHoldTicks);
    // A presentation that takes a late state starts playing again: the
    // final position is held only once it is the one on screen.
    bool settled = stage_hooks().selected_game_presentation_settled() != 0;
    results_settled_ticks = settled ? count_up(results_settled_ticks, kHoldTicks) : 0;
}

int32_t game_shell_results_card_shown(void) {
    if (!at_results()) return 0;
    int32_t hold = hold_ticks();
    bool held_after_settling = game_shell_state::results_settled_ticks >= hold;
    bool waited_out = game_shell_state::results_wait_ticks >= kSettleWaitCap + hold;
    return held_after_settling || waited_out ? 1 : 0;
}

uint32_t game_shell_results_card_hint(void) {
    return game_shell_results_card_shown() != 0 ? guest::text_key("See the result card.") : guest::text_key("");
}

}  // namespace shell
