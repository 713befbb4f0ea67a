// Shared-table games under a replay of the real guest. The shipped program
// never selects one, so only a restored state reaches them: a test builds a
// room with the game selected, its registry row marked implemented (so its
// snapshot chunks build) and one seat bound to a connection the room does
// not have, plays the game to the state it wants, and records the image as
// a builder document. Every broadcast then rebuilds that seat's view.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/app/guest_entries.h"
#include "guest/games/family/family_table.h"
#include "guest/games/family/family_table_snapshot.h"
#include "guest/guest_state.h"
#include "guest/guest_state_support.h"
#include "guest/shell/game_registry.h"
#include "guest/snapshot/state_snapshot.h"
#include "recording.h"
#include "replay_fixture.h"
#include "runtime/host_buffers.h"
#include "runtime/key_store.h"
#include "runtime/replay/state_hash.h"

namespace replay_test {

class FamilyReplayTest : public SessionTest {
protected:
    static constexpr int32_t kAbsentConnection = 7;
    static constexpr uint64_t kTicks = 20;

    void SetUp() override {
        SessionTest::SetUp();
        guest_test::reset_guest_state_to_start();
        aot_reset();
        guest_entry_register();
        ASSERT_EQ(runtime_bind_host_buffers(), 1);
        ASSERT_EQ(guest_entry_main(), 0);
    }
    void TearDown() override {
        aot_reset();
        SessionTest::TearDown();
    }

    static int32_t tick_and_render(void) {
        int32_t code = guest_entry_tick();
        return code != 0 ? code : guest_entry_render();
    }

    GuestUnderTest guest() const {
        const HostBuffers *buffers = runtime_host_buffers();
        return {{nullptr, snapshot_size_thunk, snapshot_write_thunk, snapshot_restore_thunk},
                tick_and_render,
                buffers->host_i32,
                buffers->host_f32};
    }

    // A room of the first `count` seats playing `game`: the host is seat 0,
    // `absent_seat` is connected through a connection the room does not
    // have, any other seat is connected with no network connection, so only
    // `absent_seat` is sent views. Then the game is reset and started for the
    // room through the frame.
    void seat_room(int32_t game, int32_t seed, int32_t count, int32_t absent_seat) {
        selected_game = game;
        game_registry::implemented[game_registry_index_of(game)] = 1;
        for (int32_t seat = 1; seat < count; ++seat) {
            session::seats::assigned[seat] = 1;
            session::seats::connected[seat] = 1;
        }
        session::seats::client_id[absent_seat] = kAbsentConnection;
        session::seats::stable_handle[absent_seat] = kAbsentConnection;
        network_session_connection_seats[absent_seat] = kAbsentConnection;
        room_participant_mask = (1 << count) - 1;
        room_participant_count = count;
        family_games::family_table_reset_all();
        ASSERT_EQ(family_games::family_table_start(game, seed, room_participant_mask, count, session::session_epoch),
                  1);
    }

    // The room's state as played so far, at session revision `revision`,
    // with the family snapshot clear, as a recorded document of kTicks ticks.
    std::string document(int32_t revision) {
        session::revision = revision;
        family_games::family_table_clear_snapshot();
        DocumentPlan plan = default_plan(&packaged_identity, &packaged_state_descriptor);
        plan.initial_image = guest_test::write_image();
        plan.total_ticks = kTicks;
        plan.script = [](uint64_t tick, LaneValues &lanes) { lanes.i32[0] = static_cast<int32_t>(16 * tick); };
        return recorded_document_text(plan, guest());
    }

    // Loads the document, restores its state and runs every tick with its
    // verification; the final state's hash.
    std::string replay(const std::string &text) {
        std::vector<uint8_t> bytes = bytes_of(text);
        replay_destroy(&session_);
        replay_init(&session_);
        EXPECT_EQ(replay_load(&session_, bytes.data(), bytes.size(), &packaged_identity, &packaged_state_descriptor),
                  0)
            << diagnostic();
        ReplaySnapshotAbi snapshot = guest().snapshot;
        EXPECT_EQ(replay_start(&session_, &snapshot), 0) << diagnostic();
        EXPECT_EQ(family_table_snapshot_word_count, 0);  // restored clear
        const HostBuffers *buffers = runtime_host_buffers();
        int32_t result = 0;
        for (uint64_t tick = 1; tick <= kTicks && result == 0; tick++) {
            EXPECT_EQ(replay_input_for_tick(&session_, tick, buffers->host_i32, 768, buffers->host_f32, 64), 0)
                << diagnostic();
            EXPECT_EQ(tick_and_render(), 0) << tick;
            result = replay_verify_tick(&session_, tick);
        }
        EXPECT_EQ(result, 1) << diagnostic();
        EXPECT_EQ(receipt().completed, 1);
        std::vector<uint8_t> image(kStateSnapshotBytes);
        char hash[kSha256TextBytes] = {};
        EXPECT_EQ(replay_live_state_hash(&session_, image.data(), hash), 1);
        return hash;
    }
};

}  // namespace replay_test
