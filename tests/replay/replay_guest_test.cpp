// The real guest under a replay, in this process: a recorded initial state is
// outside input like any other, so counts of -1, counts and indexes past
// their capacity and capacities of 0 restored into the guest must run its
// tick and render entries to the first checkpoint without a fault (the
// sanitizers judge), and a replay of the same document must verify.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "guest/app/guest_entries.h"
#include "guest/guest_state_support.h"
#include "guest/snapshot/guest_state_catalog.h"
#include "guest/snapshot/state_snapshot.h"
#include "recording.h"
#include "replay_fixture.h"
#include "runtime/host_buffers.h"
#include "runtime/key_store.h"

namespace replay_test {
namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

void put_i32(std::vector<uint8_t> &image, int64_t offset, int32_t value) {
    memcpy(image.data() + offset, &value, sizeof value);  // little-endian host
}

// The program-start state (every global zero, each .max_length at its
// capacity), with every image global for which `hostile` gives a value set
// to it.
std::vector<uint8_t> start_image_with(int32_t (*hostile)(const GuestGlobalInfo &g, bool *set)) {
    std::vector<uint8_t> image(kStateSnapshotBytes, 0);
    for (size_t i = 0; i < guest_state_catalog_size; i++) {
        const GuestGlobalInfo &g = guest_state_catalog[i];
        if (g.image_offset < 0 || g.capacity != 1 || std::string_view(g.type) != "i32") continue;
        if (g.initial != 0) put_i32(image, g.image_offset, g.initial);
        bool set = false;
        int32_t value = hostile(g, &set);
        if (set) put_i32(image, g.image_offset, value);
    }
    return image;
}

int32_t tick_and_render(void) {
    int32_t code = guest_entry_tick();
    return code != 0 ? code : guest_entry_render();
}

class ReplayGuest : public SessionTest {
protected:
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

    GuestUnderTest guest() const {
        const HostBuffers *buffers = runtime_host_buffers();
        return {{nullptr, snapshot_size_thunk, snapshot_write_thunk, snapshot_restore_thunk},
                tick_and_render,
                buffers->host_i32,
                buffers->host_f32};
    }

    // 256 ticks from `image`, the clock lane moving every tick and the
    // display at the design size; no pointer or key is ever down.
    DocumentPlan plan_from(std::vector<uint8_t> image) const {
        DocumentPlan plan = default_plan(&packaged_identity, &packaged_state_descriptor);
        plan.initial_image = std::move(image);
        plan.total_ticks = 256;
        plan.script = [](uint64_t tick, LaneValues &lanes) { lanes.i32[0] = static_cast<int32_t>(16 * tick); };
        return plan;
    }
};

TEST_F(ReplayGuest, HostileRestoredStatesRunToTheFirstCheckpoint) {
    struct Case {
        const char *what;
        int32_t (*hostile)(const GuestGlobalInfo &g, bool *set);
    };
    const Case cases[] = {
        {"every count -1",
         [](const GuestGlobalInfo &g, bool *set) {
             *set = ends_with(g.name, ".length");
             return -1;
         }},
        {"every count past its capacity",
         [](const GuestGlobalInfo &g, bool *set) {
             *set = ends_with(g.name, ".length");
             return 1 << 20;
         }},
        {"every capacity 0, counts at the real capacity",
         [](const GuestGlobalInfo &g, bool *set) {
             *set = ends_with(g.name, ".max_length");
             return 0;
         }},
        {"every other i32 scalar past any capacity",
         [](const GuestGlobalInfo &g, bool *set) {
             *set = std::string_view(g.kind) == "scalar";
             return 1000003;
         }},
        {"every other i32 scalar -1",
         [](const GuestGlobalInfo &g, bool *set) {
             *set = std::string_view(g.kind) == "scalar";
             return -1;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DocumentPlan plan = plan_from(start_image_with(c.hostile));
        std::string text = recorded_document_text(plan, guest());
        std::vector<uint8_t> bytes = bytes_of(text);
        replay_destroy(&session_);
        ASSERT_EQ(replay_load(&session_, bytes.data(), bytes.size(), &packaged_identity, &packaged_state_descriptor), 0)
            << diagnostic();
        ReplaySnapshotAbi snapshot = guest().snapshot;
        ASSERT_EQ(replay_start(&session_, &snapshot), 0) << diagnostic();
        const HostBuffers *buffers = runtime_host_buffers();
        int32_t result = 0;
        for (uint64_t tick = 1; tick <= 256 && result == 0; tick++) {
            ASSERT_EQ(replay_input_for_tick(&session_, tick, buffers->host_i32, 768, buffers->host_f32, 64), 0)
                << diagnostic();
            ASSERT_EQ(tick_and_render(), 0) << tick;
            result = replay_verify_tick(&session_, tick);
        }
        EXPECT_EQ(result, 1) << diagnostic();
        EXPECT_EQ(receipt().tick, 256u);
    }
}

}  // namespace
}  // namespace replay_test
