// The whole run through runtime_main with fake guest entry tables: start-up,
// the loop, the end-of-run lines, shut-down and the exit value.
#include "runtime/runtime_main.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "network/lan/ipv4.h"
#include "gfx/command_frame.h"
#include "runtime/gfx/graphics.h"
#include "runtime/gfx/render_frame.h"
#include "runtime/host_buffers.h"
#include "runtime/join_card.h"
#include "runtime/key_store.h"
#include "runtime/net_bridge.h"
#include "runtime/runtime.h"
#include "runtime/start_error.h"
#include "runtime/test_hurry.h"
#include "gfx/window_fixture.h"
#include "runtime_fixture.h"
#include "talvex_network.h"

namespace talvex::test {
namespace {

// What the fake guest does and what happened to it.
struct FakeGuest {
    static inline int32_t main_code = 0;
    static inline int32_t tick_code = 0;
    static inline int tick_to_fail = 1;  // tick number that returns tick_code
    static inline bool quit_in_main = false;
    static inline bool escape_in_main = false;
    static inline int32_t escape_lane_at_tick_1 = -1;  // the guest's view of Escape at its first tick
    static inline int32_t quit_lane_at_tick_1 = -1;
    static inline int ticks = 0;
    static inline int renders = 0;
    static inline int cards = 0;
    static inline int ticks_at_card = -1;  // the ticks run when the card last opened
    static inline int hurry_in_main = 0;   // ticks a test's SIGUSR1 asks for, queued in main
    static inline bool draws = false;      // render writes an empty complete frame
    static inline uint32_t drawn_at_last_tick = 0;
    static inline int f1_tap_at_tick = 0;  // the tick that taps F1 (pressed and released), 0 none
    static inline bool tap_before_f1 = false;  // that tick taps Return first
    static inline std::vector<int32_t> flags_lane;  // the host frame's flags lane, a tick each

    static int32_t register_globals() { return 0; }
    static int32_t main() {
        if (quit_in_main) {
            SDL_Event quit = {};
            quit.type = SDL_EVENT_QUIT;
            SDL_PushEvent(&quit);
        }
        if (escape_in_main) {
            SDL_Event escape = {};
            escape.type = SDL_EVENT_KEY_DOWN;
            escape.key.scancode = SDL_SCANCODE_ESCAPE;
            escape.key.key = SDLK_ESCAPE;
            escape.key.down = true;
            SDL_PushEvent(&escape);
        }
        if (hurry_in_main > 0) {
            sigval value = {};
            value.sival_int = hurry_in_main;
            pthread_sigqueue(pthread_self(), SIGUSR1, value);
        }
        return main_code;
    }
    // A key event as the window's event queue gives it.
    static void push_key(SDL_Scancode scancode, SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event event = {};
        event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
        event.key.scancode = scancode;
        event.key.key = key;
        event.key.down = down;
        event.key.repeat = repeat;
        // A repeat comes as a keyboard's autorepeat does, long after the press.
        event.key.timestamp = SDL_GetTicksNS() + (repeat ? 500'000'000u : 0u);
        SDL_PushEvent(&event);
    }
    static int32_t tick() {
        ++ticks;
        drawn_at_last_tick = gfx_accepted_frame_serial();
        if (ticks == f1_tap_at_tick) {
            if (tap_before_f1) {
                push_key(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
                push_key(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
            }
            push_key(SDL_SCANCODE_F1, SDLK_F1, true);
            push_key(SDL_SCANCODE_F1, SDLK_F1, true, true);  // a repeat opens nothing more
            push_key(SDL_SCANCODE_F1, SDLK_F1, false);
        }
        const int32_t *lanes = runtime_host_buffers()->host_i32;
        if (lanes != nullptr) flags_lane.push_back(lanes[15]);
        if (ticks == 1 && lanes != nullptr) {
            escape_lane_at_tick_1 = lanes[32 + SDL_SCANCODE_ESCAPE];
            quit_lane_at_tick_1 = lanes[9];
        }
        return ticks == tick_to_fail ? tick_code : 0;
    }
    static int32_t render() {
        ++renders;
        if (draws) {
            const HostBuffers *b = runtime_host_buffers();
            const CommandFrame empty;
            std::copy(empty.words.begin(), empty.words.end(), b->gfx_cmd_i32);
            std::copy(empty.floats.begin(), empty.floats.end(), b->gfx_cmd_f32);
        }
        return 0;
    }
    static bool show_card(const SDL_MessageBoxData *, int *chosen) {
        ++cards;
        ticks_at_card = ticks;
        fputs("(the join card opens)\n", stderr);  // marks its place among the log lines
        *chosen = 0;
        return true;
    }
};

// The error box as a test sees it: each text shown, over which window.
struct FakeErrorBox {
    static inline std::vector<std::string> texts;
    static inline bool had_window = true;

    static inline size_t longest_line = 0;

    // Keeps the text with its line breaks as spaces again.
    static bool show(SDL_MessageBoxFlags flags, const char *title, const char *message, SDL_Window *window) {
        std::string text = message;
        size_t line_start = 0;
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != '\n') continue;
            longest_line = std::max(longest_line, i - line_start);
            if (i < text.size()) text[i] = ' ';
            line_start = i + 1;
        }
        texts.push_back(std::string(title) + "|" + text);
        had_window = had_window && window != nullptr && flags == SDL_MESSAGEBOX_ERROR;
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
        FakeGuest::escape_in_main = false;
        FakeGuest::escape_lane_at_tick_1 = FakeGuest::quit_lane_at_tick_1 = -1;
        FakeGuest::ticks = FakeGuest::renders = FakeGuest::cards = 0;
        FakeGuest::ticks_at_card = -1;
        FakeGuest::hurry_in_main = 0;
        FakeGuest::draws = false;
        FakeGuest::drawn_at_last_tick = 0;
        FakeGuest::f1_tap_at_tick = 0;
        FakeGuest::tap_before_f1 = false;
        FakeGuest::flags_lane.clear();
        use_software_rendering();
        advertise_.set("127.0.0.1");
        supervision_.unset();
        ASSERT_NE(getcwd(old_cwd_, sizeof old_cwd_), nullptr);
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        write_file(dir_.file("network_guest.bundle"), small_bundle());
        const JoinCardDialog dialog = {FakeGuest::show_card, nullptr};
        join_card_set_dialog(&dialog);
        FakeErrorBox::texts.clear();
        FakeErrorBox::had_window = true;
        start_error_set_dialog(FakeErrorBox::show);
    }
    void TearDown() override {
        join_card_set_dialog(nullptr);
        start_error_set_dialog(nullptr);
        net_bridge_set_room_start(nullptr);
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

// The room needs a descriptor for each connection: the program starts by
// raising its soft limit to the hard limit the system gives it.
TEST_F(RuntimeMain, StartRaisesTheDescriptorLimitToTheHardLimit) {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    ASSERT_GT(before.rlim_max, 256u);
    rlimit lowered = before;
    lowered.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    FakeGuest::main_code = 7;
    const int32_t exit_value = run();
    rlimit after{};
    const bool read = getrlimit(RLIMIT_NOFILE, &after) == 0;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
    EXPECT_EQ(exit_value, 7);
    ASSERT_TRUE(read);
    EXPECT_EQ(after.rlim_cur, before.rlim_max);
}

TEST_F(RuntimeMain, TickEntryCodeIsTheExitValue) {
    FakeGuest::tick_code = -3;
    FakeGuest::tick_to_fail = 3;
    EXPECT_EQ(run(), -3);
    EXPECT_EQ(FakeGuest::ticks, 3);
    EXPECT_EQ(FakeGuest::renders, 2);
    EXPECT_EQ(FakeGuest::cards, 1);          // the card opened once, after start-up
    EXPECT_EQ(FakeGuest::ticks_at_card, 1);  // and after the first frame
    EXPECT_TRUE(logged("Talvex mobile tick entry requested stop with code -3")) << log_;
    EXPECT_TRUE(logged("Talvex tick entry failed with code -3")) << log_;
}

// The start-up card is modal and nothing draws the window while it is
// open, so it opens only after the loop's first frame. This guest draws no
// frame of its own, so the loading screen is drawn again, at the window's
// present size, before the card opens.
TEST_F(RuntimeMain, TheStartUpCardOpensOverAWholeFrame) {
    FakeGuest::tick_code = 5;
    FakeGuest::tick_to_fail = 4;
    EXPECT_EQ(run(), 5);
    EXPECT_EQ(FakeGuest::cards, 1);
    EXPECT_EQ(FakeGuest::ticks_at_card, 1);
    size_t card = log_.find("(the join card opens)");
    ASSERT_NE(card, std::string::npos) << log_;
    const std::string loading = "Talvex renderer loading screen presented";
    size_t first = log_.find(loading);
    size_t again = log_.find(loading, first + 1);
    EXPECT_LT(first, card) << log_;  // at graphics start-up
    EXPECT_NE(again, std::string::npos) << log_;
    EXPECT_LT(again, card) << log_;  // after the first frame
}

// The card blocks the loop while it is open, so the guest is told a frame
// ahead: of the ticks around the card (`card_tick` the last before it),
// only the one just before it says in its flags lane that the card opens.
void expect_card_announced_by_its_last_frame(int card_tick) {
    const std::vector<int32_t> &flags = FakeGuest::flags_lane;
    ASSERT_GT(flags.size(), static_cast<size_t>(card_tick));
    constexpr int32_t kOpening = 16;
    EXPECT_EQ(flags[card_tick - 2] & kOpening, 0);  // the frame that showed the ask
    EXPECT_EQ(flags[card_tick - 1] & kOpening, kOpening);
    EXPECT_EQ(flags[card_tick] & kOpening, 0);  // after the card closed
}

// F1 pressed and released between two frames, both events taken by the
// next frame's one pump: the frame after it tells the guest and the card
// opens after that frame, once.
TEST_F(RuntimeMain, F1TappedBetweenTwoFramesOpensTheJoinCardOnce) {
    FakeGuest::f1_tap_at_tick = 2;
    FakeGuest::tick_code = 5;
    FakeGuest::tick_to_fail = 6;
    EXPECT_EQ(run(), 5);
    EXPECT_EQ(FakeGuest::cards, 2);  // the start-up card, then F1's
    EXPECT_EQ(FakeGuest::ticks_at_card, 4);
    expect_card_announced_by_its_last_frame(4);
}

// Return and then F1 tapped between two frames: F1 waits its turn after
// Return's frame and a frame of no press, and the card opens a frame after
// the frame that shows F1's press, once.
TEST_F(RuntimeMain, F1TypedAfterAnotherKeyOpensTheCardInItsTurn) {
    FakeGuest::f1_tap_at_tick = 2;
    FakeGuest::tap_before_f1 = true;
    FakeGuest::tick_code = 5;
    FakeGuest::tick_to_fail = 8;
    EXPECT_EQ(run(), 5);
    EXPECT_EQ(FakeGuest::cards, 2);
    EXPECT_EQ(FakeGuest::ticks_at_card, 6);
    expect_card_announced_by_its_last_frame(6);
}

TEST_F(RuntimeMain, QuitStopsTheNextFrameBeforeItsTick) {
    FakeGuest::quit_in_main = true;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(FakeGuest::ticks, 0);
    EXPECT_TRUE(logged("Talvex quit requested: SDL_EVENT_QUIT")) << log_;
    EXPECT_TRUE(logged("Talvex mobile runtime received a quit event before the frame")) << log_;
    EXPECT_TRUE(logged("Talvex mobile loop stopped with status 1")) << log_;
}

// Escape in a live run is the guest's key: the loop goes on and the first
// tick sees it pressed in the host frame. The run ends here on the guest's
// own code at its third tick.
TEST_F(RuntimeMain, EscapeReachesTheGuestAndTheLoopGoesOn) {
    FakeGuest::escape_in_main = true;
    FakeGuest::tick_to_fail = 3;
    FakeGuest::tick_code = 7;
    EXPECT_EQ(run(), 7);
    EXPECT_EQ(FakeGuest::ticks, 3);
    EXPECT_EQ(FakeGuest::escape_lane_at_tick_1, 1);
    EXPECT_EQ(FakeGuest::quit_lane_at_tick_1, 0);
    EXPECT_EQ(log_.find("Talvex quit requested"), std::string::npos) << log_;
    EXPECT_TRUE(logged("Talvex mobile tick entry requested stop with code 7")) << log_;
}

// A desktop test's hurry: 40 ticks asked for in main run undrawn ahead of
// the frames' own (at most kHurryTicksPerFrame before each), and each frame
// draws only its last tick. The guest stops at its 50th tick, before its
// render: 49 renders, of which 40 hurried, so 9 frames drawn.
TEST_F(RuntimeMain, HurriedTicksRunAheadAndOnlyEachFramesLastIsDrawn) {
    SdlEnv hurry(kTestHurryVariable);
    hurry.set("1");
    struct sigaction saved = {};
    ASSERT_EQ(sigaction(SIGUSR1, nullptr, &saved), 0);
    FakeGuest::hurry_in_main = 40;
    FakeGuest::draws = true;
    FakeGuest::tick_to_fail = 50;
    FakeGuest::tick_code = 4;
    EXPECT_EQ(run(), 4);
    sigaction(SIGUSR1, &saved, nullptr);
    EXPECT_EQ(FakeGuest::ticks, 50);
    EXPECT_EQ(FakeGuest::renders, 49);
    EXPECT_EQ(FakeGuest::drawn_at_last_tick, 9u);
    EXPECT_EQ(test_hurry_pending(), 0u);
    EXPECT_TRUE(logged("Talvex test hurry on: SIGUSR1 runs queued ticks ahead, " + std::to_string(kHurryTicksPerFrame) +
                       " a frame"))
        << log_;
}

// Without the variable nothing is hurried (the signal would end the run as
// it always has): every rendered frame is drawn.
TEST_F(RuntimeMain, WithoutTheHurryEveryFrameIsDrawn) {
    SdlEnv hurry(kTestHurryVariable);
    hurry.unset();
    FakeGuest::draws = true;
    FakeGuest::tick_to_fail = 12;
    FakeGuest::tick_code = 4;
    EXPECT_EQ(run(), 4);
    EXPECT_EQ(FakeGuest::renders, 11);
    EXPECT_EQ(FakeGuest::drawn_at_last_tick, 11u);
    EXPECT_EQ(log_.find("Talvex test hurry"), std::string::npos) << log_;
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

// Fakes for what the room's start goes through.
TalvexNetworkHost *refuse_start(uint16_t, uint32_t ipv4, const uint8_t *, size_t, uint16_t *) {
    EXPECT_EQ(ipv4, 0u);  // every interface
    return nullptr;
}
std::optional<std::vector<uint32_t>> addresses_of(std::initializer_list<const char *> texts) {
    std::vector<uint32_t> addresses;
    for (const char *text : texts) addresses.push_back(talvex::net::parse_ipv4(text).value());
    return addresses;
}
std::optional<std::vector<uint32_t>> loopback_and_documentation() {
    return addresses_of({"192.0.2.10", "127.0.0.1", "192.0.2.10"});
}
std::optional<std::vector<uint32_t>> two_lan_addresses() {
    return addresses_of({"192.168.1.20", "127.0.0.1", "10.0.0.5"});
}

// A socket listening on 127.0.0.1 at a port the system chose, which a room
// on every interface cannot take too.
class TakenPort {
public:
    TakenPort() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fd_, reinterpret_cast<sockaddr *>(&address), length) == 0 && listen(fd_, 1) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~TakenPort() { close(fd_); }
    TakenPort(const TakenPort &) = delete;
    TakenPort &operator=(const TakenPort &) = delete;
    uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// Each way the room can fail to start ends start-up with one line saying
// why and what to do, the same text in an error box over the window, and
// the exit value -1, before any frame.
TEST_F(RuntimeMain, ARoomThatCannotStartSaysWhyAndWhatToDo) {
    TakenPort taken;
    ASSERT_NE(taken.port(), 0);
    const std::string advice = "; set TALVEX_NETWORK_ADVERTISE_IPV4=<address phones can reach>";
    const std::string bundle = "./network_guest.bundle";  // the asset root is the working folder
    struct Case {
        const char *name;
        RoomStartSystem system;
        const char *advertise;  // null: unset
        std::vector<uint8_t> bundle;
        std::string line;
    } cases[] = {
        {"no usable address",
         {refuse_start, loopback_and_documentation, 0},
         nullptr,
         small_bundle(),
         "no address phones can reach; passed over 127.0.0.1 (loopback), 192.0.2.10 (documentation range)" + advice},
        {"two candidates",
         {refuse_start, two_lan_addresses, 0},
         nullptr,
         small_bundle(),
         "several addresses phones might reach (10.0.0.5, 192.168.1.20) and it will not guess" + advice},
        {"port taken",
         {talvex_network_host_start_bind, two_lan_addresses, taken.port()},
         "192.168.1.20",
         small_bundle(),
         "it could not listen for phones on port " + std::to_string(taken.port()) +
             " (Address already in use); stop the program that holds the port"},
        {"bundle missing",
         {talvex_network_host_start_bind, two_lan_addresses, 0},
         "127.0.0.1",
         {},
         "the guest bundle " + bundle +
             " could not be read (No such file or directory); rebuild or reinstall the program"},
        {"not a bundle",
         {talvex_network_host_start_bind, two_lan_addresses, 0},
         "127.0.0.1",
         bytes_of("not a bundle"),
         "the guest bundle " + bundle +
             " could not be read (not a guest bundle: bad_header); rebuild or reinstall the program"},
        {"variable not an address",
         {talvex_network_host_start_bind, two_lan_addresses, 0},
         "192.168.001.20\n",
         small_bundle(),
         "TALVEX_NETWORK_ADVERTISE_IPV4 is \"192.168.001.20\\x0A\", which is not a usable IPv4 address (four numbers "
         "0-255 without leading zeros; not multicast, 0.0.0.0 or 255.255.255.255)" +
             advice},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.advertise != nullptr) {
            advertise_.set(c.advertise);
        } else {
            advertise_.unset();
        }
        unlink(dir_.file("network_guest.bundle").c_str());
        if (!c.bundle.empty()) write_file(dir_.file("network_guest.bundle"), c.bundle);
        net_bridge_set_room_start(&c.system);
        FakeErrorBox::texts.clear();
        FakeErrorBox::had_window = true;
        FakeErrorBox::longest_line = 0;

        EXPECT_EQ(run(), -1);
        const std::string line = "Talvex room could not start: " + c.line;
        EXPECT_TRUE(logged(line)) << log_;
        EXPECT_TRUE(logged("Talvex mobile initialization stopped with status -1")) << log_;
        EXPECT_EQ(FakeErrorBox::texts, std::vector<std::string>{"quilby_and_reruruv could not start|" + line});
        EXPECT_TRUE(FakeErrorBox::had_window);
        EXPECT_LE(FakeErrorBox::longest_line, 80u);  // the box breaks lines only where the text does
        EXPECT_EQ(FakeGuest::ticks, 0);
        EXPECT_EQ(FakeGuest::cards, 0);
        EXPECT_FALSE(gfx_is_running());
    }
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

// A replay stops on Escape before its last tick: the run did not complete,
// and the process exits with 250.
TEST_F(RuntimeMain, EscapeStopsAReplayBeforeItsLastTick) {
    FakeGuest::escape_in_main = true;
    int32_t value = run_replay(one_tick_document(kEmptyStateHash), &kNoLanes);
    EXPECT_EQ(value, -6);
    EXPECT_EQ(process_exit_status(value) & 0xFF, 250);  // as the shell sees it
    EXPECT_EQ(FakeGuest::ticks, 0);
    EXPECT_TRUE(logged("Talvex quit requested: Escape key")) << log_;
    EXPECT_TRUE(logged("Talvex mobile runtime received a quit event before the frame")) << log_;
    EXPECT_TRUE(logged("Talvex replay receipt: code= tick=0 interval_start=0 verified=1 completed=0 diagnostic="))
        << log_;
    EXPECT_TRUE(logged("Talvex replay replay_incomplete at tick 0: recording ended before final-state verification"))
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
