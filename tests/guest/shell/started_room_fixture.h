// A fixture for the tests of the room's phones against the program as it
// starts: the fake room installed, the guest's main entry run (a new session
// with the host at seat 0) and what it sent at start put aside.
#pragma once

#include <gtest/gtest.h>

#include "core/guest_core_fixture.h"
#include "fake_room.h"
#include "guest/app/guest_entries.h"
#include "guest/stage/game_contract.h"

namespace guest_test {

class StartedRoomTest : public GuestCoreTest {
protected:
    FakeRoom room;

    void SetUp() override {
        GuestCoreTest::SetUp();
        room.install();
        ASSERT_EQ(guest_entry_main(), 0);
        room.take_sent();
    }
    void TearDown() override {
        FakeRoom::uninstall();
        shell::game_contract_restore();
        GuestCoreTest::TearDown();
    }
};

}  // namespace guest_test
