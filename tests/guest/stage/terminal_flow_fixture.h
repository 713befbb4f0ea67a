// Tests of the end-of-game flow start from the guest state's starting values
// with the flow reset, and share one finished game.
#pragma once

#include "core/guest_core_fixture.h"
#include "guest/guest_state.h"
#include "guest/stage/terminal_flow.h"

namespace guest_test {

class TerminalFlowTest : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        shell::terminal_flow_reset();
    }
};

// Tic-tac-toe selected and won by seat 1 on the sixth move, seats 0 and 1
// connected.
inline void tic_tac_toe_won_by_seat_one(void) {
    selected_game = 1;
    tic_tac_toe::phase = 2;
    tic_tac_toe::winner_seat = 1;
    tic_tac_toe::move_count = 6;
    room_active_mask = 3;
}

}  // namespace guest_test
