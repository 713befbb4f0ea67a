// The phone page's players: node scripts beside the desktop tests that open
// the join link in headless Chromium and play a seat from the page, printing
// their progress as lines. Found only when node, playwright-core (in
// tests/e2e/node_modules) and Chromium (/usr/bin/chromium, or
// TALVEX_CHROMIUM) are all there.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "desktop_run.h"

namespace talvex::desktop {

struct PagePlayer {
    std::string node, script;
    // The player `script_name` (a file in tests/desktop), or nothing when
    // something it needs is missing.
    static std::optional<PagePlayer> find(const std::string &script_name);
};

// Waits for the nth line (from 0) the player prints starting with `prefix`;
// the line, or "" when it did not come in time.
std::string wait_for_page_line(ChildProcess &page, const std::string &prefix, int nth, std::chrono::milliseconds limit);

// Waits until the player's log holds `text`.
bool wait_for_log(ChildProcess &page, const std::string &text, std::chrono::milliseconds limit);

// The lines of every page of a room, headed by their page's number from 1,
// for a report.
std::string logs_of(const std::vector<std::unique_ptr<ChildProcess>> &pages);

// Where a player's screenshots go: beside the run's captures, named
// NAME-*.png.
std::string capture_prefix(DesktopRun &run, const std::string &name);

// Starts the player on the room's join link with `steps`, its screenshots
// named NAME-*.png: false when it could not start.
bool start_page(DesktopRun &run, ChildProcess &page, const PagePlayer &player, const std::string &steps,
                const std::string &name);

// Starts the program, opens a room from the home screen and starts the
// player on its join link with `steps`; returns once the host's catalog shows
// the page joined. Fails the test (fatally) when a step does not come.
void open_room_with_page(DesktopRun &run, ChildProcess &page, const PagePlayer &player, const std::string &steps);

// Starts the program, opens a room from the home screen and starts `count`
// players on its join link with `steps`, one at a time so that the nth
// takes seat n (its screenshots named page-N-*.png); then, once the room's
// seats open the game's tile, starts game `game_id` from catalog tile
// `tile` through its pregame card. Fails the test (fatally) when a step does
// not come.
void start_room_game_with_pages(DesktopRun &run, std::vector<std::unique_ptr<ChildProcess>> &pages,
                                const PagePlayer &player, int count, const std::string &steps, int tile, int game_id);
// The same with steps of each page's own, page n's at n - 1.
void start_room_game_with_pages(DesktopRun &run, std::vector<std::unique_ptr<ChildProcess>> &pages,
                                const PagePlayer &player, const std::vector<std::string> &steps_of_page, int tile,
                                int game_id);

// Every line of a log that starts with `prefix`.
std::vector<std::string> lines_of(const std::string &log, const std::string &prefix);

// Waits for the player's "done", sends it SIGTERM and expects it to end with
// 0 (every step in time, no page error).
void finish_page(ChildProcess &page);
// finish_page, then closes the program's window.
void finish_room_with_page(DesktopRun &run, ChildProcess &page);

}  // namespace talvex::desktop

// The page player `script_name`, or the test skips (fails under CI, which
// has them all).
#define TALVEX_REQUIRE_PAGE_PLAYER(player, script_name)                                                     \
    std::optional<::talvex::desktop::PagePlayer> player = ::talvex::desktop::PagePlayer::find(script_name); \
    if (!player) {                                                                                          \
        if (std::getenv("CI") != nullptr) FAIL() << "node, Chromium and playwright-core are required";      \
        GTEST_SKIP() << "node, Chromium or playwright-core is missing";                                     \
    }
