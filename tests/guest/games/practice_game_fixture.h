// A solo practice session opened through the guest's entries, with a fake
// room server, and one room game started in it: the bots' and the games'
// tests play on the real session from there.
#pragma once

#include <gtest/gtest.h>

#include "core/guest_core_fixture.h"
#include "guest/app/app_start.h"
#include "guest/app/guest_entries.h"
#include "guest/guest_state.h"
#include "guest/shell/practice.h"
#include "shell/fake_room.h"

namespace guest_test {

class PracticeGameTest : public GuestCoreTest {
protected:
    FakeRoom room;

    // Practice opened from the home screen and `game_id` started.
    void practise(int32_t game_id) {
        room.install();
        ASSERT_EQ(guest_entry_main(), 0);
        entry_navigation::route = 4;
        shell::practice_enter();
        app_start_game(game_id);
        ASSERT_EQ(app::last_result, 0);
    }
    void TearDown() override {
        FakeRoom::uninstall();
        GuestCoreTest::TearDown();
    }
};

}  // namespace guest_test
