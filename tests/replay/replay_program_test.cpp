// The built program replaying a builder document as a process, headless,
// with its join link handed to a supervising pipe so no join card opens. The
// document starts from the program-start state and never starts a game (a
// game start draws its seed outside the recorded lanes). No recorder exists,
// so the hashes come from the program's own divergence messages: all-zero
// hashes first, then the printed actual ones.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "document_builder.h"
#include "guest/snapshot/guest_state_catalog.h"
#include "guest/snapshot/state_snapshot.h"
#include "runtime/runtime_fixture.h"

extern char **environ;

namespace replay_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kProgram = std::string(TALVEX_TEST_BUILD_DIR) + "/bin/quilby_and_reruruv";
// The longest a step may take; start-up to the first frame (a sanitized
// program bakes its sprites and fonts first, several seconds of CPU time that
// a loaded machine running tests side by side stretches to minutes); and a
// whole run of 300 ticks.
constexpr std::chrono::seconds kStepLimit = 60s;
constexpr std::chrono::seconds kStartLimit = 600s;
constexpr std::chrono::seconds kRunLimit = kStartLimit + kStepLimit;
// The line the program logs with its first frame.
const char kFirstFrameLine[] = "Talvex render contract v";
// A checkpoint hash no run produces: the program answers with the actual one.
const std::string kZeroHash(64, '0');
constexpr int kSupervisionFd = 9;  // the pipe's number in the program

// The program run with `--replay DOCUMENT`; standard error goes to LOG.
class ReplayProcess {
public:
    ReplayProcess(const std::string &document, const std::string &log) : log_path_(log) {
        int link[2];
        if (pipe2(link, O_CLOEXEC) != 0) return;
        link_fd_ = link[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, link[1], kSupervisionFd);
        std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_RENDER_DRIVER=software",
                                        "SDL_FRAMEBUFFER_ACCELERATION=0", "TALVEX_NETWORK_ADVERTISE_IPV4=127.0.0.1",
                                        "TALVEX_NETWORK_SUPERVISION_HANDLE=" + std::to_string(kSupervisionFd)};
        for (char **e = environ; *e != nullptr; ++e) {
            if (strncmp(*e, "TALVEX_", 7) != 0 && strncmp(*e, "SDL_", 4) != 0) env.emplace_back(*e);
        }
        std::vector<std::string> args = {kProgram, "--replay", document};
        std::vector<char *> argv, envp;
        for (std::string &a : args) argv.push_back(a.data());
        for (std::string &e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, kProgram.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(link[1]);
    }
    ~ReplayProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (link_fd_ >= 0) close(link_fd_);
    }
    ReplayProcess(const ReplayProcess &) = delete;
    ReplayProcess &operator=(const ReplayProcess &) = delete;

    // True once start-up is over: the join link arrived on the pipe (or
    // the pipe closed because the program ended).
    bool started(std::chrono::seconds limit) {
        pollfd ready = {link_fd_, POLLIN, 0};
        return poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(limit).count())) == 1;
    }

    // True once the log holds `text`; false when the time is up or the
    // program ended without it.
    bool logged(const std::string &text, std::chrono::seconds limit) {
        Clock::time_point end = Clock::now() + limit;
        while (Clock::now() < end) {
            if (log().find(text) != std::string::npos) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return log().find(text) != std::string::npos;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    void quit() { kill(pid_, SIGTERM); }

    // The exit status (0 to 255), or -1 when it did not end in time.
    int exit_status(std::chrono::seconds limit) {
        Clock::time_point end = Clock::now() + limit;
        while (Clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }

    std::string log() const {
        std::ifstream file(log_path_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    std::string log_path_;
    pid_t pid_ = -1;
    int link_fd_ = -1;
};

bool has_line(const std::string &log, const std::string &line) {
    return log.find(line + "\n") != std::string::npos;
}

// The 64 digits after "actual " in the divergence line, or "".
std::string actual_hash(const std::string &log) {
    size_t diverged = log.find("Talvex replay diverged: ");
    size_t at = diverged == std::string::npos ? diverged : log.find("actual ", diverged);
    return at == std::string::npos ? "" : log.substr(at + 7, 64);
}

// The state the program starts with: every global zero, each .max_length
// at its capacity.
std::vector<uint8_t> program_start_image() {
    std::vector<uint8_t> image(kStateSnapshotBytes, 0);
    for (size_t i = 0; i < guest_state_catalog_size; i++) {
        const GuestGlobalInfo &g = guest_state_catalog[i];
        if (g.image_offset >= 0 && g.initial != 0) memcpy(image.data() + g.image_offset, &g.initial, 4);
    }
    return image;
}

class ProgramReplay : public ::testing::Test {
protected:
    // 300 ticks at the design size: the clock and tick counter move every
    // tick (a segment a tick), nothing is ever pressed.
    std::string document(const std::string &hash_256, const std::string &hash_300,
                         const std::string &initial_hash = "") const {
        DocumentPlan plan = default_plan(&packaged_identity, &packaged_state_descriptor);
        plan.initial_image = program_start_image();
        plan.initial_input.i32[6] = 2000;          // screen_width_px
        plan.initial_input.i32[7] = 900;           // screen_height_px
        plan.initial_input.i32[10] = 60;           // tick_hz
        plan.initial_input.i32[11] = 1;            // window_focused
        plan.initial_input.f32[48] = 0x3f800000u;  // content scale 1.0
        plan.initial_input.f32[49] = 0x3f800000u;  // raster scale 1.0
        plan.initial_input.f32[50] = 0x44fa0000u;  // logical width 2000
        plan.initial_input.f32[51] = 0x44610000u;  // logical height 900
        plan.total_ticks = 300;
        plan.script = [](uint64_t tick, LaneValues &lanes) {
            lanes.i32[0] = static_cast<int32_t>(16 * tick);  // time_ms
            lanes.i32[4] = static_cast<int32_t>(tick);       // tick_index
        };
        plan.hash_source = [=](uint64_t tick) { return tick == 256 ? hash_256 : hash_300; };
        cJSON *built = build_document(plan);
        if (!initial_hash.empty()) {
            cJSON_ReplaceItemInObjectCaseSensitive(cJSON_GetObjectItem(built, "initial_state"), "state_sha256",
                                                   cJSON_CreateString(initial_hash.c_str()));
        }
        std::string path = dir_.file("replay-" + std::to_string(++documents_) + ".json");
        talvex::test::write_file(path, bytes_of(print_json(built)));
        cJSON_Delete(built);
        return path;
    }

    // Runs the program on `path` to its end; its exit status and log.
    int run(const std::string &path, std::string *log) {
        ReplayProcess program(path, dir_.file("stderr-" + std::to_string(documents_) + ".log"));
        int status = program.exit_status(kRunLimit);
        *log = program.log();
        if (status < 0) *log += "[the replay had not ended after " + std::to_string(kRunLimit.count()) + " s]\n";
        return status;
    }

    talvex::test::ScratchDir dir_;
    mutable int documents_ = 0;
};

TEST_F(ProgramReplay, VerifiesThreeHundredTicksAndExitsOnADivergence) {
    // Checkpoint 256 with a changed hash: the run stops there with -5.
    std::string log;
    ASSERT_EQ(run(document(kZeroHash, kZeroHash), &log), 251) << log;
    const std::string first_span =
        "replay diverged within ticks 1..=256; detected at checkpoint 256 (expected " + kZeroHash + ", actual ";
    EXPECT_NE(log.find("Talvex replay diverged: " + first_span), std::string::npos) << log;
    EXPECT_NE(log.find("Talvex replay receipt: code=replay_diverged tick=256 interval_start=1 verified=0 "
                       "completed=0 diagnostic=" +
                       first_span),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Talvex replay replay_diverged at tick 256: " + first_span), std::string::npos) << log;
    EXPECT_TRUE(has_line(log, "Talvex mobile loop stopped with status -5")) << log;
    const std::string hash_256 = actual_hash(log);
    ASSERT_EQ(hash_256.size(), 64u) << log;

    // With the real hash at 256, the final state's zero hash is next.
    ASSERT_EQ(run(document(hash_256, kZeroHash), &log), 251) << log;
    EXPECT_NE(log.find("Talvex replay diverged: replay diverged within ticks 257..=300; detected at checkpoint 300 "
                       "(expected " +
                       kZeroHash),
              std::string::npos)
        << log;
    const std::string hash_300 = actual_hash(log);
    ASSERT_EQ(hash_300.size(), 64u) << log;
    EXPECT_NE(hash_300, hash_256);

    // Both real: every tick verifies and the run completes.
    ASSERT_EQ(run(document(hash_256, hash_300), &log), 0) << log;
    EXPECT_TRUE(has_line(log,
                         "Talvex replay receipt: code=replay_complete tick=300 interval_start=0 verified=1 "
                         "completed=1 diagnostic="))
        << log;
    EXPECT_TRUE(has_line(log, "Talvex mobile loop stopped with status 1")) << log;
    EXPECT_EQ(log.find("Talvex replay replay"), std::string::npos) << log;
}

// SDL turns SIGTERM into a quit event: the loop stops normally, but before
// the final state was verified.
TEST_F(ProgramReplay, AQuitMidRunIsAnIncompleteReplay) {
    std::string path = document(kZeroHash, kZeroHash);
    ReplayProcess program(path, dir_.file("quit.log"));
    ASSERT_TRUE(program.started(kStepLimit)) << "no join link within " << kStepLimit.count() << " s\n" << program.log();
    ASSERT_TRUE(program.logged(kFirstFrameLine, kStartLimit))
        << "no first frame within " << kStartLimit.count() << " s\n"
        << program.log();
    // Some ticks more: the pacing holds them to 60 a second however the
    // machine is loaded, so the quit comes long before checkpoint 256.
    std::this_thread::sleep_for(500ms);
    program.quit();
    ASSERT_EQ(program.exit_status(kStepLimit), 250) << program.log();
    const std::string log = program.log();
    EXPECT_TRUE(has_line(log, "Talvex mobile loop stopped with status 1")) << log;
    size_t at = log.find("Talvex replay replay_incomplete at tick ");
    ASSERT_NE(at, std::string::npos) << log;
    uint64_t tick = std::stoull(log.substr(at + 40));
    EXPECT_GT(tick, 0u);
    EXPECT_LT(tick, 256u);
    EXPECT_NE(log.find("Talvex replay receipt: code= tick=" + std::to_string(tick) +
                       " interval_start=0 verified=0 "
                       "completed=0 diagnostic=\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("at tick " + std::to_string(tick) + ": recording ended before final-state verification\n"),
              std::string::npos)
        << log;
}

TEST_F(ProgramReplay, AStartThatRefusesTheInitialStateExits255) {
    std::string log;
    ASSERT_EQ(run(document(kZeroHash, kZeroHash, std::string(64, 'f')), &log), 255) << log;
    EXPECT_TRUE(has_line(log,
                         "Talvex replay receipt: code=state_mismatch tick=0 interval_start=0 verified=0 "
                         "completed=0 diagnostic=replay initial state hash differs"))
        << log;
    EXPECT_TRUE(has_line(log, "Talvex mobile initialization stopped with status -1")) << log;
    EXPECT_EQ(log.find("Talvex replay diverged"), std::string::npos) << log;
}

}  // namespace
}  // namespace replay_test
