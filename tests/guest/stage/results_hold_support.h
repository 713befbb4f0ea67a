// The hold before the results card, passed the way the tests need it: by
// its step alone over a shell set up by hand, or by whole ticks of a game
// played to its end. Both stop once the card is due, within a bound (away
// from the results the card never comes).
#pragma once

#include "guest/app/app.h"
#include "guest/stage/game_shell.h"

namespace guest_test {

inline void pass_results_hold(void) {
    for (int32_t step = 0; step < 1000 && shell::game_shell_results_card_shown() == 0; ++step) {
        shell::game_shell_results_hold_step();
    }
}

inline void tick_until_results_card(void) {
    for (int32_t tick = 0; tick < 1000 && shell::game_shell_results_card_shown() == 0; ++tick) app_tick();
}

}  // namespace guest_test
