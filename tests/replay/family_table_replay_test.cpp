// A shared-table game under a replay of the real guest. The shipped program
// never selects one, so only a restored state reaches them: here corner
// keepers' first worked game, finished, with seat 1 bound to a connection
// the room does not have and the game's registry row marked implemented so
// its snapshot chunks build. Every broadcast then rebuilds seat 1's view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/core/game_registry.h"
#include "guest/core/guest_entries.h"
#include "guest/games/family/family_table.h"
#include "guest/games/family/family_table_snapshot.h"
#include "guest/guest_state.h"
#include "guest/guest_state_support.h"
#include "guest/placeholders/call_record.h"
#include "guest/snapshot/state_snapshot.h"
#include "recording.h"
#include "replay_fixture.h"
#include "runtime/host_buffers.h"
#include "runtime/key_store.h"
#include "runtime/replay/state_hash.h"

namespace replay_test {
namespace {

constexpr int32_t kCornerKeepers = 21;
constexpr int32_t kAbsentConnection = 7;
constexpr uint64_t kTicks = 20;

int32_t tick_and_render(void) {
    int32_t code = guest_entry_tick();
    return code != 0 ? code : guest_entry_render();
}

class FamilyTableReplay : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        guest_test::reset_guest_state_to_start();
        aot_reset();
        guest_entry_register();
        ASSERT_EQ(runtime_bind_host_buffers(), 1);
        placeholder_reset();
        ASSERT_EQ(guest_entry_main(), 0);
    }
    void TearDown() override {
        aot_reset();
        placeholder_reset();
        SessionTest::TearDown();
    }

    GuestUnderTest guest() const {
        const HostBuffers *buffers = runtime_host_buffers();
        return {{nullptr, snapshot_size_thunk, snapshot_write_thunk, snapshot_restore_thunk},
                tick_and_render,
                buffers->host_i32,
                buffers->host_f32};
    }

    // The image: a room of two with corner keepers selected and finished by
    // its lowest-edge game, at session revision 30.
    std::vector<uint8_t> corner_keepers_room_image(void) {
        selected_game = kCornerKeepers;
        game_registry::implemented[game_registry_index_of(kCornerKeepers)] = 1;
        session::seats::assigned[1] = 1;
        session::seats::connected[1] = 1;
        session::seats::client_id[1] = kAbsentConnection;
        session::seats::stable_handle[1] = kAbsentConnection;
        network_session_connection_seats[1] = kAbsentConnection;
        room_participant_mask = 3;
        room_participant_count = 2;
        family_games::family_table_reset_all();
        EXPECT_EQ(family_games::family_table_start(kCornerKeepers, 2, 3, 2, session::session_epoch), 1);
        int32_t sequence[2] = {0, 0};
        while (corner_keepers_phase == 1) {
            int32_t seat = corner_keepers_current_seat;
            int32_t edge = 0;
            while (corner_keepers_edge_owner[edge] >= 0) ++edge;
            EXPECT_EQ(family_games::family_table_submit(kCornerKeepers, seat, ++sequence[seat], edge, 0), 0);
        }
        session::revision = 30;
        family_games::family_table_clear_snapshot();
        return guest_test::write_image();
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

TEST_F(FamilyTableReplay, TheSessionRebuildsTheRestoredGamesViewForItsSeat) {
    DocumentPlan plan = default_plan(&packaged_identity, &packaged_state_descriptor);
    plan.initial_image = corner_keepers_room_image();
    plan.total_ticks = kTicks;
    plan.script = [](uint64_t tick, LaneValues &lanes) { lanes.i32[0] = static_cast<int32_t>(16 * tick); };
    const std::string text = recorded_document_text(plan, guest());

    const std::string first = replay(text);
    EXPECT_EQ(family_table_snapshot_word_count, 50);
    EXPECT_EQ(family_table_snapshot_game_id, kCornerKeepers);
    EXPECT_EQ(family_table_snapshot_viewer_seat, 1);
    EXPECT_EQ(family_table_snapshot_session_revision, 30);
    EXPECT_EQ(family_table_snapshot_simulation_value, 24);
    EXPECT_EQ(family_table_snapshot_session_ack, 13);
    EXPECT_EQ(family_table_snapshot_visible_hash, -1374215380);
    EXPECT_EQ(private_snapshot::state_hash, -1374215380);

    EXPECT_EQ(replay(text), first);
}

}  // namespace
}  // namespace replay_test
