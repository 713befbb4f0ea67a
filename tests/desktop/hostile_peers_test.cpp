// A device on the room's network without the private link, at the program:
// while it keeps 64 connections sending their request heads a byte every
// 2 s, keeps 8 connections asking for the page's largest file and never
// reading it, or keeps 72 connections asking again and again and never
// closing what they were answered, the project's page in headless Chromium opens the join link,
// loads and takes its seat, and the host's screen shows the phone in the
// room. The attack is still on when the page is seated.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "hostile_peers.h"
#include "support/desktop_run.h"
#include "support/page_player.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

constexpr int kSlowHeads = 64;
constexpr std::chrono::seconds kSlowHeadPace{2};
constexpr int kSlowReaders = 8;
// The largest file of the page (some 130 KB): the room gives its answer
// some 10.5 s to be read.
constexpr char kLargestPageFile[] = "/fonts/VarelaRound-Regular.ttf";
constexpr double kSlowAnswerDeadlineSeconds = 10.5;
// 72 peers from one address that read each answer to its end, then hold the
// connection 3 s while their next request goes out at once.
constexpr int kNeverClosingPeers = 72;
constexpr std::chrono::seconds kNeverClosingHold{3};
constexpr double kNeverClosingSlackSeconds = 10;

// The room's port in a join link ("http://ADDRESS:PORT/...").
uint16_t port_of_link(const std::string &link) {
    const size_t host = link.find("://") + 3;
    const size_t colon = link.find(':', host);
    return static_cast<uint16_t>(std::stoi(link.substr(colon + 1, link.find('/', colon) - colon - 1)));
}

// Starts the program and opens its room's invite screen.
::testing::AssertionResult open_invite_screen(DesktopRun &run) {
    if (run.start() && run.wait_for_screen("home", home_screen) && run.press_key("Return", invite_screen)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << run.report();
}

TEST(DesktopHostilePeersPage, APageOpenedDuringSlowHeadsIsSeated) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, "full_room_phone_page.mjs");
    DesktopRun run;
    ASSERT_TRUE(open_invite_screen(run));

    test::SlowHeads slow(port_of_link(run.join_link()), kSlowHeads, kSlowHeadPace);
    // Every slow head has begun before the page comes.
    while (slow.bytes_sent() < kSlowHeads) std::this_thread::sleep_for(std::chrono::milliseconds(10));

    ChildProcess page;
    ASSERT_TRUE(start_page(run, page, *player, "lobby,shoot:seated", "phone-page"));
    const std::string seated = wait_for_page_line(page, "step lobby ", 0, kStartLimit);
    EXPECT_EQ(seated.rfind("step lobby seat=1 who=You are ", 0), 0u) << page.log();
    const int open_when_seated = slow.open();
    const uint64_t bytes_when_seated = slow.bytes_sent();
    ASSERT_TRUE(run.wait_for_screen("catalog", catalog_screen, kStartLimit)) << page.log() << run.report();

    // The attack was still on: its connections open, its bytes still coming.
    while (slow.bytes_sent() == bytes_when_seated) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(open_when_seated, kSlowHeads / 2);
    slow.stop();
    finish_room_with_page(run, page);
}

// Opens the page on the room's link with `steps`, the first of them
// "lobby", and waits for its seat; the seconds from the page's opening of the
// link to the seat. The browser's own start is left out: it is the machine's
// alone, and a loaded machine may take many times as long for it.
double seconds_to_seat(DesktopRun &run, ChildProcess &page, const PagePlayer &player, const std::string &steps,
                       const std::string &name) {
    EXPECT_TRUE(start_page(run, page, player, steps, name));
    EXPECT_NE(wait_for_page_line(page, "opening the join link", 0, kStartLimit), "") << page.log();
    const auto opened = std::chrono::steady_clock::now();
    const std::string seated = wait_for_page_line(page, "step lobby ", 0, kStartLimit);
    EXPECT_EQ(seated.rfind("step lobby seat=", 0), 0u) << page.log();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
}

// How long a page takes on this machine now, in a quiet room: opened,
// seated (the host's screen shows the room) and closed again.
double seconds_in_quiet_room(DesktopRun &run, const PagePlayer &player) {
    ChildProcess quiet_page;
    const double quiet_seconds = seconds_to_seat(run, quiet_page, player, "lobby", "quiet-page");
    EXPECT_TRUE(run.wait_for_screen("catalog", catalog_screen, kStartLimit)) << quiet_page.log() << run.report();
    finish_page(quiet_page);
    return quiet_seconds;
}

// What a page timed during an attack saw: the seconds to its seat, and what
// to say of the attack when it came too late.
struct AttackedSeat {
    double seconds = 0;
    std::string attack;
};

// Expects a page to be seated during an attack about as soon as in the quiet
// room: within twice the quiet room's time and `slack_seconds`.
// `seat_during_attack(steps, name)` times a page opened during the attack
// (an AttackedSeat). A page timed once in each room compares two moments of
// the machine, whose load may change between them many times over: a
// comparison that misses is made again with a new pair, up to three times.
// A room that holds the page up behind the attack misses every time. The
// first attacked page takes screenshots of its seat.
template <typename SeatDuringAttack>
void expect_seated_about_as_soon_as_in_quiet_room(DesktopRun &run, const PagePlayer &player, double slack_seconds,
                                                  SeatDuringAttack seat_during_attack) {
    constexpr int kComparisons = 3;
    std::string missed;
    bool met = false;
    for (int comparison = 1; comparison <= kComparisons && !met; ++comparison) {
        const double quiet_seconds = seconds_in_quiet_room(run, player);
        const AttackedSeat attacked =
            comparison == 1 ? seat_during_attack("lobby,shoot:seated", "phone-page")
                            : seat_during_attack("lobby", "phone-page-" + std::to_string(comparison));
        met = attacked.seconds <= 2 * quiet_seconds + slack_seconds;
        if (!met) {
            missed += "seated " + std::to_string(attacked.seconds) + " s after the page opened the link, against " +
                      std::to_string(quiet_seconds) + " s in the quiet room; " + attacked.attack + "\n";
        }
    }
    EXPECT_TRUE(met) << missed;
}

TEST(DesktopHostilePeersPage, APageOpenedDuringSlowReadersIsSeated) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, "full_room_phone_page.mjs");
    DesktopRun run;
    ASSERT_TRUE(open_invite_screen(run));
    // A page whose files wait for the slow answers to be let go needs a round
    // of their deadline for every few of its 28 files; one served beside them
    // takes about as long as in the quiet room (a round's slack for a loaded
    // machine).
    expect_seated_about_as_soon_as_in_quiet_room(
        run, *player, kSlowAnswerDeadlineSeconds, [&](const std::string &steps, const std::string &name) {
            test::SlowReaders readers(port_of_link(run.join_link()), kSlowReaders, kLargestPageFile);
            // Every slow reader's answer has begun, and stalled, before the
            // page comes.
            while (readers.answers_begun() < kSlowReaders) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ChildProcess page;
            // Its screenshots show the page in the largest file's font, which
            // the slow readers ask for too.
            AttackedSeat seat{seconds_to_seat(run, page, *player, steps, name), {}};
            seat.attack = "the slow readers were let go " + std::to_string(readers.dropped()) + " times meanwhile";
            readers.stop();
            finish_page(page);
            return seat;
        });
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

TEST(DesktopHostilePeersPage, APageOpenedDuringPeersThatNeverCloseIsSeated) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, "full_room_phone_page.mjs");
    DesktopRun run;
    ASSERT_TRUE(open_invite_screen(run));
    // The page's requests come before the peers': it is seated about as
    // soon as in the quiet room (the slack is a loaded machine's).
    expect_seated_about_as_soon_as_in_quiet_room(
        run, *player, kNeverClosingSlackSeconds, [&](const std::string &steps, const std::string &name) {
            test::NeverClosingPeers peers(port_of_link(run.join_link()), kNeverClosingPeers, kNeverClosingHold);
            // The peers have been answered twice each, and hold what they
            // were given, before the page comes.
            while (peers.answers() < 2 * kNeverClosingPeers) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ChildProcess page;
            AttackedSeat seat{seconds_to_seat(run, page, *player, steps, name), {}};
            const int held_when_seated = peers.held();
            const uint64_t answers_when_seated = peers.answers();
            // The attack was still on: the peers still asking and being
            // answered.
            while (peers.answers() == answers_when_seated) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            peers.stop();
            EXPECT_GT(held_when_seated, 0);
            seat.attack = std::to_string(held_when_seated) + " peers held their answers when it was seated";
            finish_page(page);
            return seat;
        });
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
