// Every guest-core test starts from the guest state's starting values, bound
// in a fresh key store with the host buffers zeroed as the runtime does at
// start-up.
#pragma once

#include <gtest/gtest.h>

#include "guest/app/registration.h"
#include "guest/guest_state.h"
#include "guest/shell/session_seats.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/seats.h"
#include "guest_state_support.h"
#include "runtime/host_buffers.h"
#include "runtime/key_store.h"

namespace guest_test {

class GuestCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_guest_state_to_start();
        aot_reset();
        aot_register_guest_state();
        ASSERT_EQ(runtime_bind_host_buffers(), 1);
    }
    void TearDown() override {
        shell::game_contract_restore();  // a test may have put a game of its own in a row
        aot_reset();
    }
};

// The phone of seat k (taken by set_connected_seats) drops, leaves for good
// (drops and stays away past its reconnect grace), or comes back with a new
// connection, as the room's seats are told; the selected game hears of it.
inline void seat_phone_drops(int32_t seat) {
    ASSERT_EQ(shell::session_disconnect_seat(seat, seat + 1), 1) << seat;
}
inline void seat_phone_leaves(int32_t seat) {
    ASSERT_NO_FATAL_FAILURE(seat_phone_drops(seat));
    shell::session_reconnect_grace_step(shell::kReconnectGraceTicks);
}
inline void seat_phone_back(int32_t seat) {
    ASSERT_EQ(shell::session_reconnect_seat(seat, 40 + seat, seat + 1), 1) << seat;
}

// Seats 0..n-1 taken and connected (seat k with client id and stable handle
// k + 1, as the host and phones hold them), every other seat free.
inline void set_connected_seats(int32_t n) {
    for (int32_t seat = 0; seat < 8; ++seat) {
        bool taken = seat < n;
        session::seats::assigned[seat] = taken ? 1 : 0;
        session::seats::connected[seat] = taken ? 1 : 0;
        session::seats::client_id[seat] = taken ? seat + 1 : 0;
        session::seats::stable_handle[seat] = taken ? seat + 1 : 0;
        session::seats::last_processed_sequence[seat] = 0;
    }
}

// Pointer slot 0 of the host frame on a design-sized display (2000 x 900),
// so logical and design positions agree.
inline void host_pointer_at(float x, float y, bool down, bool pressed, bool released) {
    runtime_host_frame::display::logical_width = 2000;
    runtime_host_frame::display::logical_height = 900;
    runtime_host_frame::pointer_count = 1;
    runtime_host_frame::pointers::x_logical[0] = x;
    runtime_host_frame::pointers::y_logical[0] = y;
    runtime_host_frame::pointers::is_down[0] = down ? 1 : 0;
    runtime_host_frame::pointers::went_down[0] = pressed ? 1 : 0;
    runtime_host_frame::pointers::went_up[0] = released ? 1 : 0;
}

// Pointer 0 in the host frame's lanes, which the next tick reads: where it
// is, held, pressed or let go that tick.
inline void host_pointer_frame(float x, float y, bool down, bool pressed, bool released) {
    constexpr int kPointerWords = 544;  // pointer 0: id, is_down, went_down, went_up
    host_i32[7] = 1;
    host_f32[0] = x;
    host_f32[1] = y;
    host_i32[kPointerWords + 1] = down ? 1 : 0;
    host_i32[kPointerWords + 2] = pressed ? 1 : 0;
    host_i32[kPointerWords + 3] = released ? 1 : 0;
}

}  // namespace guest_test
