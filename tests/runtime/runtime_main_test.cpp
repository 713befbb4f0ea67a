// The whole run through runtime_main with fake guest entry tables: start-up,
// the loop, the end-of-run lines, shut-down and the exit value.
#include "runtime/runtime_main.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/gfx/graphics.h"
#include "runtime/join_card.h"
#include "runtime/key_store.h"
#include "runtime/runtime.h"
#include "gfx/window_fixture.h"
#include "runtime_fixture.h"

namespace talvex::test {
namespace {

// What the fake guest does and what happened to it.
struct FakeGuest {
    static inline int32_t main_code = 0;
    static inline int32_t tick_code = 0;
    static inline int tick_to_fail = 1;  // tick number that returns tick_code
    static inline bool quit_in_main = false;
    static inline int ticks = 0;
    static inline int renders = 0;
    static inline int cards = 0;

    static int32_t register_globals() { return 0; }
    static int32_t main() {
        if (quit_in_main) {
            SDL_Event quit = {};
            quit.type = SDL_EVENT_QUIT;
            SDL_PushEvent(&quit);
        }
        return main_code;
    }
    static int32_t tick() {
        ++ticks;
        return ticks == tick_to_fail ? tick_code : 0;
    }
    static int32_t render() {
        ++renders;
        return 0;
    }
    static bool show_card(const SDL_MessageBoxData *, int *chosen) {
        ++cards;
        *chosen = 0;
        return true;
    }
};

const runtime_guest_program kFakeGuest = {
    {FakeGuest::register_globals, FakeGuest::main, FakeGuest::tick, FakeGuest::render},
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// Runs in a scratch folder that is the asset root ("." beside a test
// executable without an "app" folder), with a bundle unless told otherwise.
class RuntimeMain : public ::testing::Test {
protected:
    void SetUp() override {
        FakeGuest::main_code = 0;
        FakeGuest::tick_code = 0;
        FakeGuest::tick_to_fail = 1;
        FakeGuest::quit_in_main = false;
        FakeGuest::ticks = FakeGuest::renders = FakeGuest::cards = 0;
        use_software_rendering();
        advertise_.set("127.0.0.1");
        supervision_.unset();
        ASSERT_NE(getcwd(old_cwd_, sizeof old_cwd_), nullptr);
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        write_file(dir_.file("network_guest.bundle"), small_bundle());
        const JoinCardDialog dialog = {FakeGuest::show_card, nullptr};
        join_card_set_dialog(&dialog);
    }
    void TearDown() override {
        join_card_set_dialog(nullptr);
        EXPECT_EQ(chdir(old_cwd_), 0);
    }
    // Runs the program with these arguments; returns the exit value and
    // keeps what was written on standard error.
    int32_t run(std::vector<std::string> args = {}, const runtime_guest_program *guest = &kFakeGuest) {
        args.insert(args.begin(), "quilby_and_reruruv");
        std::vector<char *> argv;
        for (std::string &arg : args) argv.push_back(arg.data());
        ::testing::internal::CaptureStderr();
        int32_t value = runtime_main(static_cast<int>(argv.size()), argv.data(), guest);
        log_ = ::testing::internal::GetCapturedStderr();
        return value;
    }
    // Runs with `document` as the replay file, against `identity`, an empty
    // state layout and snapshot operations that do nothing.
    int32_t run_replay(
        const std::string &document, const PackagedIdentity *identity,
        int32_t (*write)(void *, uint8_t *, int32_t) = [](void *, uint8_t *, int32_t) { return 0; }) {
        static const StateDescriptor kNoLayout = {0, nullptr, 0};
        const runtime_guest_program guest = {
            kFakeGuest.entries,       identity, &kNoLayout,
            [](void *) { return 0; }, write,    [](void *, const uint8_t *, int32_t) { return 0; }};
        write_file(dir_.file("r.json"), bytes_of(document));
        return run({"--replay=" + dir_.file("r.json")}, &guest);
    }
    bool logged(const std::string &line) const { return log_.find(line + "\n") != std::string::npos; }

    std::string log_;
    ScratchDir dir_;
    char old_cwd_[4096] = {};
    SdlEnv advertise_{"TALVEX_NETWORK_ADVERTISE_IPV4"};
    SdlEnv supervision_{"TALVEX_NETWORK_SUPERVISION_HANDLE"};
};

TEST_F(RuntimeMain, MainEntryStopLeavesTheLoopUnrun) {
    FakeGuest::main_code = 7;
    EXPECT_EQ(run(), 7);
    EXPECT_EQ(FakeGuest::ticks, 0);
    EXPECT_EQ(FakeGuest::cards, 0);
    EXPECT_TRUE(logged("Talvex mobile main entry requested stop with code 7")) << log_;
    EXPECT_TRUE(logged("Talvex mobile loop stopped with status 1")) << log_;
    EXPECT_TRUE(logged("Talvex main entry failed with code 7")) << log_;
    EXPECT_FALSE(logged("Talvex mobile initialization stopped with status 1")) << log_;
    EXPECT_TRUE(logged("Talvex graphics shutdown")) << log_;
}

TEST_F(RuntimeMain, TickEntryCodeIsTheExitValue) {
    FakeGuest::tick_code = -3;
    FakeGuest::tick_to_fail = 3;
    EXPECT_EQ(run(), -3);
    EXPECT_EQ(FakeGuest::ticks, 3);
    EXPECT_EQ(FakeGuest::renders, 2);
    EXPECT_EQ(FakeGuest::cards, 1);  // the card opened once, after start-up
    EXPECT_TRUE(logged("Talvex mobile tick entry requested stop with code -3")) << log_;
    EXPECT_TRUE(logged("Talvex tick entry failed with code -3")) << log_;
}

TEST_F(RuntimeMain, QuitStopsTheNextFrameBeforeItsTick) {
    FakeGuest::quit_in_main = true;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(FakeGuest::ticks, 0);
    EXPECT_TRUE(logged("Talvex quit requested: SDL_EVENT_QUIT")) << log_;
    EXPECT_TRUE(logged("Talvex mobile runtime received a quit event before the frame")) << log_;
    EXPECT_TRUE(logged("Talvex mobile loop stopped with status 1")) << log_;
}

TEST_F(RuntimeMain, NoBundleUndoesGraphicsAndTheKeyStore) {
    ASSERT_EQ(unlink(dir_.file("network_guest.bundle").c_str()), 0);
    EXPECT_EQ(run(), -1);
    EXPECT_TRUE(logged("Talvex mobile initialization stopped with status -1")) << log_;
    EXPECT_TRUE(logged("Talvex mobile loop stopped with status -1")) << log_;
    EXPECT_TRUE(logged("Talvex graphics shutdown")) << log_;
    EXPECT_FALSE(gfx_is_running());
    EXPECT_EQ(key_store_array_count(), 0u);
    EXPECT_EQ(key_store_scalar_count(), 0u);
    EXPECT_EQ(FakeGuest::cards, 0);
}

TEST_F(RuntimeMain, StopsBeforeGraphicsOnAnEarlyFailure) {
    SdlEnv rejection("TALVEX_ASSET_VERIFICATION_ERROR");
    rejection.set("digest mismatch");
    EXPECT_EQ(run(), -1);
    EXPECT_NE(log_.find("Talvex IT-022 asset verification rejected package: digest mismatch"), std::string::npos);
    EXPECT_EQ(log_.find("Talvex graphics shutdown"), std::string::npos);
    rejection.unset();

    EXPECT_EQ(run({"--replay", "a", "--replay", "b"}), -1);
    EXPECT_NE(log_.find("Talvex packaged --replay requires exactly one file path"), std::string::npos);
}

TEST_F(RuntimeMain, AFailedSupervisionEndsTheRun) {
    supervision_.set("not-a-handle");
    EXPECT_EQ(run(), -1);
    EXPECT_TRUE(logged("Talvex network supervision readiness failed")) << log_;
    EXPECT_TRUE(logged("Talvex mobile loop stopped with status -1")) << log_;
    EXPECT_EQ(FakeGuest::ticks, 0);
}

TEST_F(RuntimeMain, ARefusedReplayEndsStartUpWithItsReceipt) {
    int32_t value = run_replay("{}", &packaged_identity);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(FakeGuest::ticks, 0);
    EXPECT_TRUE(
        logged("Talvex replay receipt: code=missing_field tick=0 interval_start=0 verified=0 completed=0 "
               "diagnostic=replay object is missing field 'schema_version'"))
        << log_;
    EXPECT_TRUE(logged("Talvex replay missing_field at tick 0: replay object is missing field 'schema_version'"))
        << log_;
    EXPECT_EQ(log_.find("Talvex graphics shutdown"), std::string::npos) << log_;
}

const std::string kHashA(64, 'a');
// The state hash of an empty state.
const std::string kEmptyStateHash = "ee5508aa0e62e8e1c0a3aca6355ffec90fa02272b2b976994792c59d59a99976";

// An identity with no observed lanes.
const PackagedIdentity kNoLanes = {"t",
                                   "t",
                                   kHashA.c_str(),
                                   kHashA.c_str(),
                                   kHashA.c_str(),
                                   nullptr,
                                   4,
                                   768,
                                   64,
                                   "07275c15c0a2b2d0976f6b0e577f6024de67a1c7f053021ca05bd23641dca175",
                                   60,
                                   "simulation_after_tick",
                                   "p",
                                   0,
                                   nullptr,
                                   0,
                                   nullptr,
                                   0};

// A one-tick document of that identity over an empty state, every hash
// `state_hash`.
std::string one_tick_document(const std::string &state_hash) {
    const std::string &h = kHashA;
    return R"({"schema_version":3,"identity":{"compatibility":{"talvex_version":"t","release_id":"t",)"
           R"("source_sha256":")" +
           h + R"(","state_layout_sha256":")" + h + R"(","compiler_layout_sha256":")" + h +
           R"(","host_schema_version":4,"host_i32_count":768,"host_f32_count":64,"input_usage_sha256":)"
           R"("07275c15c0a2b2d0976f6b0e577f6024de67a1c7f053021ca05bd23641dca175","tick_rate_hz":60,)"
           R"("hash_scope":"simulation_after_tick","determinism_profile":"p","observed_i32":[],"observed_f32":[]},)"
           R"("producer":{"target":"t","runtime_sha256":")" +
           h + R"("}},"initial_state":{"values":[],"state_sha256":")" + state_hash +
           R"("},"initial_input":{"i32_values":[],"f32_bits":[]},)"
           R"("segments":[{"tick_gap":0,"run_ticks":1,"i32_changes":[],"f32_changes":[]}],)"
           R"("checkpoints":[],"total_ticks":1,"final_state":{"tick":1,"state_sha256":")" +
           state_hash + R"("}})";
}

// The document loads, so the run goes on to graphics, the room and the
// guest's main entry before the replay's start decides.
TEST_F(RuntimeMain, ALoadedReplayWhoseStartFailsIsUndoneWithItsReceipt) {
    int32_t value = run_replay(one_tick_document(kHashA), &kNoLanes);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(FakeGuest::ticks, 0);
    EXPECT_TRUE(logged("Talvex graphics shutdown")) << log_;
    // The recorded hash is not that of the empty state, so the start refuses.
    EXPECT_TRUE(
        logged("Talvex replay receipt: code=state_mismatch tick=0 interval_start=0 verified=0 completed=0 "
               "diagnostic=replay initial state hash differs"))
        << log_;
    EXPECT_TRUE(logged("Talvex replay state_mismatch at tick 0: replay initial state hash differs")) << log_;
    EXPECT_FALSE(gfx_is_running());
    EXPECT_EQ(key_store_scalar_count(), 0u);
}

TEST_F(RuntimeMain, AReplayWhoseFinalStateMatchesEndsTheLoopAndExitsZero) {
    EXPECT_EQ(run_replay(one_tick_document(kEmptyStateHash), &kNoLanes), 0);
    EXPECT_EQ(FakeGuest::ticks, 1);
    EXPECT_EQ(FakeGuest::renders, 1);  // the completing frame still renders
    EXPECT_TRUE(logged("Talvex mobile loop stopped with status 1")) << log_;
    EXPECT_TRUE(
        logged("Talvex replay receipt: code=replay_complete tick=1 interval_start=0 verified=1 completed=1 "
               "diagnostic="))
        << log_;
    EXPECT_EQ(log_.find(" at tick "), std::string::npos) << log_;
}

// The snapshot's write answers the start but not the verification: the
// failure ends the frame loop with -1.
TEST_F(RuntimeMain, AFailedVerificationEndsTheLoopWithItsReceipt) {
    static int writes;
    writes = 0;
    int32_t value = run_replay(one_tick_document(kEmptyStateHash), &kNoLanes,
                               [](void *, uint8_t *, int32_t) { return ++writes == 1 ? 0 : -1; });
    EXPECT_EQ(value, -1);
    EXPECT_EQ(FakeGuest::ticks, 1);
    EXPECT_EQ(FakeGuest::renders, 0);
    EXPECT_TRUE(
        logged("Talvex replay verification failed: state_bytes_mismatch (replay state snapshot write "
               "returned -1)"))
        << log_;
    EXPECT_TRUE(logged("Talvex mobile loop stopped with status -1")) << log_;
    EXPECT_TRUE(logged("Talvex replay state_bytes_mismatch at tick 1: replay state snapshot write returned -1"))
        << log_;
}

TEST(ProcessExitStatus, KeepsAFailureVisibleInEightBits) {
    EXPECT_EQ(process_exit_status(0), 0);
    EXPECT_EQ(process_exit_status(7), 7);
    EXPECT_EQ(process_exit_status(-1), -1);
    EXPECT_EQ(process_exit_status(256), 1);
    EXPECT_EQ(process_exit_status(-256), 1);
    EXPECT_EQ(process_exit_status(512), 1);
    EXPECT_EQ(process_exit_status(257), 257);
}

// runtime_init and runtime_frame used out of order.
class RuntimeLifecycle : public RuntimeMain {};

TEST_F(RuntimeLifecycle, FrameBeforeInitAndSecondInit) {
    EXPECT_EQ(runtime_frame(), -2);
    ASSERT_EQ(SDL_setenv_unsafe("TALVEX_ASSET_ROOT", dir_.path().c_str(), 1), 0);
    runtime_config config = {};
    config.logical_width = 1280;
    config.logical_height = 720;
    config.title = "quilby_and_reruruv";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runtime_init(&config, nullptr), -1);
    EXPECT_EQ(runtime_init(&config, &kFakeGuest.entries), 0);
    EXPECT_EQ(runtime_init(&config, &kFakeGuest.entries), -3);
    EXPECT_EQ(runtime_frame(), 0);
    EXPECT_EQ(FakeGuest::ticks, 1);
    runtime_shutdown();
    runtime_shutdown();
    log_ = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(runtime_frame(), -2);
    config.logical_height = 0;
    EXPECT_EQ(runtime_init(&config, &kFakeGuest.entries), -1);
}

}  // namespace
}  // namespace talvex::test
