// A hosted room in a fake room server, for the tests that play a room game
// through the guest's tick and render: the host opens the invite, the phones
// join and the room reaches the game list.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "fake_room.h"
#include "guest/app/app.h"
#include "guest/app/app_navigation.h"
#include "guest/app/guest_entries.h"
#include "guest/guest_state.h"

namespace guest_test {

class HostedRoom : public GuestCoreTest {
protected:
    static constexpr int32_t kJoinKind = 1;
    static constexpr int kPointer0Words = 544;  // pointer 0: id, is_down, went_down, went_up

    FakeRoom room;
    // The phones (their connection ids) take seats 1, 2, ... in this order.
    void open_room(std::vector<int32_t> phones) {
        room.install();
        ASSERT_EQ(guest_entry_main(), 0);
        host_f32[50] = 2000;
        host_f32[51] = 900;
        entry_navigation::route = 1;
        app_open_host_invite();
        for (int32_t phone : phones) room.message(phone, phone_envelope(kJoinKind, 0, 0, -1, 1));
        int32_t seats = 1 + static_cast<int32_t>(phones.size());
        for (int tick = 0; tick < 40 && (app::lobby != 1 || room_connected_count < seats); ++tick) app_tick();
        ASSERT_EQ(app::lobby, 1);
        ASSERT_EQ(room_connected_count, seats);
    }
    void TearDown() override {
        FakeRoom::uninstall();
        GuestCoreTest::TearDown();
    }
    // Pointer 0 pressed and released at a design point, a tick each.
    static void tap(float x, float y) {
        host_i32[7] = 1;
        host_f32[0] = x;
        host_f32[1] = y;
        host_i32[kPointer0Words + 2] = 1;
        app_tick();
        host_i32[kPointer0Words + 2] = 0;
        host_i32[kPointer0Words + 3] = 1;
        app_tick();
        host_i32[kPointer0Words + 3] = 0;
    }
};

}  // namespace guest_test
