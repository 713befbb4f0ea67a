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
// "lobby", and waits for its seat; the seconds from the browser's start to
// the seat.
double seconds_to_seat(DesktopRun &run, ChildProcess &page, const PagePlayer &player, const std::string &steps,
                       const std::string &name) {
    const auto opened = std::chrono::steady_clock::now();
    EXPECT_TRUE(start_page(run, page, player, steps, name));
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

TEST(DesktopHostilePeersPage, APageOpenedDuringSlowReadersIsSeated) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, "full_room_phone_page.mjs");
    DesktopRun run;
    ASSERT_TRUE(open_invite_screen(run));
    const double quiet_seconds = seconds_in_quiet_room(run, *player);

    test::SlowReaders readers(port_of_link(run.join_link()), kSlowReaders, kLargestPageFile);
    // Every slow reader's answer has begun, and stalled, before the page
    // comes.
    while (readers.answers_begun() < kSlowReaders) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ChildProcess page;
    // Its screenshots show the page in the largest file's font, which the
    // slow readers ask for too.
    const double attacked_seconds = seconds_to_seat(run, page, *player, "lobby,shoot:seated", "phone-page");
    const uint64_t dropped_when_seated = readers.dropped();
    readers.stop();
    // A page whose files wait for the slow answers to be let go needs a round
    // of their deadline for every few of its 28 files; one served beside them
    // takes about as long as in the quiet room (a round's slack for a machine
    // whose load changed between the two).
    EXPECT_LE(attacked_seconds, 2 * quiet_seconds + kSlowAnswerDeadlineSeconds)
        << "seated " << attacked_seconds << " s after the browser's start, against " << quiet_seconds
        << " s in the quiet room; the slow readers were let go " << dropped_when_seated << " times meanwhile";
    finish_room_with_page(run, page);
}

TEST(DesktopHostilePeersPage, APageOpenedDuringPeersThatNeverCloseIsSeated) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, "full_room_phone_page.mjs");
    DesktopRun run;
    ASSERT_TRUE(open_invite_screen(run));
    const double quiet_seconds = seconds_in_quiet_room(run, *player);

    test::NeverClosingPeers peers(port_of_link(run.join_link()), kNeverClosingPeers, kNeverClosingHold);
    // The peers have been answered twice each, and hold what they were
    // given, before the page comes.
    while (peers.answers() < 2 * kNeverClosingPeers) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ChildProcess page;
    const double attacked_seconds = seconds_to_seat(run, page, *player, "lobby,shoot:seated", "phone-page");
    const int held_when_seated = peers.held();
    const uint64_t answers_when_seated = peers.answers();
    // The attack was still on: the peers still asking and being answered.
    while (peers.answers() == answers_when_seated) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    peers.stop();
    EXPECT_GT(held_when_seated, 0);
    // The page's requests come before the peers': it is seated about as
    // soon as in the quiet room (the slack is a loaded machine's).
    EXPECT_LE(attacked_seconds, 2 * quiet_seconds + kNeverClosingSlackSeconds)
        << "seated " << attacked_seconds << " s after the browser's start, against " << quiet_seconds
        << " s in the quiet room";
    finish_room_with_page(run, page);
}

}  // namespace
}  // namespace talvex::desktop
