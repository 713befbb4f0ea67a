// A device on the room's network without the private link, at the program:
// while it keeps 64 connections sending their request heads a byte every
// 2 s, the project's page in headless Chromium opens the join link, loads
// and takes its seat, and the host's screen shows the phone in the room.
// The slow heads are still open and sending when the page is seated.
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

// The room's port in a join link ("http://ADDRESS:PORT/...").
uint16_t port_of_link(const std::string &link) {
    const size_t host = link.find("://") + 3;
    const size_t colon = link.find(':', host);
    return static_cast<uint16_t>(std::stoi(link.substr(colon + 1, link.find('/', colon) - colon - 1)));
}

TEST(DesktopHostilePeersPage, APageOpenedDuringSlowHeadsIsSeated) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    TALVEX_REQUIRE_PAGE_PLAYER(player, "full_room_phone_page.mjs");
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();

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

}  // namespace
}  // namespace talvex::desktop
