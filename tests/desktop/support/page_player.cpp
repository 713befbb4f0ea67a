/*
 * Runs page players as child processes beside the desktop program and follows them through their
 * logs alone. A test gets a PagePlayer from find, lets one of the room helpers walk the program
 * from its home screen to the catalog or into a game, waits on log lines while the page plays, and
 * ends with finish_page. The waits reread the whole log every 25 ms and give up early once the
 * page has ended. The void helpers use fatal assertions, which leave only the helper itself, so a
 * caller has to check for a fatal failure before it goes on.
 */
#include "page_player.h"

#include "guest/core/catalog_texts.h"
#include "guest/shell/catalog.h"
#include "screens.h"

#include <signal.h>
#include <unistd.h>

#include <thread>

namespace talvex::desktop {

using namespace std::chrono_literals;

std::optional<PagePlayer> PagePlayer::find(const std::string &script_name) {
    const std::string script = std::string(TALVEX_DESKTOP_TEST_DIR) + "/" + script_name;
    const std::string playwright =
        std::string(TALVEX_DESKTOP_TEST_DIR) + "/../e2e/node_modules/playwright-core/index.mjs";
    const char *chromium = std::getenv("TALVEX_CHROMIUM");
    const std::string browser = chromium != nullptr ? chromium : "/usr/bin/chromium";
    // The browser is checked as a file path, without a PATH search, so a bare command name in
    // TALVEX_CHROMIUM is looked up in the working directory.
    if (!tool_on_path("node") || access(script.c_str(), R_OK) != 0 || access(playwright.c_str(), R_OK) != 0 ||
        access(browser.c_str(), X_OK) != 0) {
        return std::nullopt;
    }
    return PagePlayer{"node", script};
}

std::string wait_for_page_line(ChildProcess &page, const std::string &prefix, int nth,
                               std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string log = page.log();
        size_t at = log.find(prefix);
        // The first find gave match 0, so nth = 2 steps on twice; starting at + 1 keeps a search
        // from finding the same match again.
        for (int n = 0; n < nth && at != std::string::npos; ++n) at = log.find(prefix, at + 1);
        // A line counts only once its newline has arrived, so a half-written "step lobby seat=" is
        // not returned without its number.
        if (at != std::string::npos && log.find('\n', at) != std::string::npos) {
            return log.substr(at, log.find('\n', at) - at);
        }
        // Checked after the search, so a page that has already ended still has its log read once.
        if (!page.running()) break;
        std::this_thread::sleep_for(25ms);
    }
    return {};
}

// Unlike wait_for_page_line, this takes a match in a line that is still being written. With a
// limit of zero it returns false without reading the log.
bool wait_for_log(ChildProcess &page, const std::string &text, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (page.log().find(text) != std::string::npos) return true;
        if (!page.running()) return false;
        std::this_thread::sleep_for(25ms);
    }
    return false;
}

std::string logs_of(const std::vector<std::unique_ptr<ChildProcess>> &pages) {
    std::string out;
    for (size_t i = 0; i < pages.size(); ++i) out += "page " + std::to_string(i + 1) + ":\n" + pages[i]->log();
    return out;
}

std::string capture_prefix(DesktopRun &run, const std::string &name) {
    std::string path = run.capture_path(name);
    // Cuts four characters without looking at them, so capture_path has to return a name ending in
    // ".png": "page-1.png" becomes "page-1".
    path.resize(path.size() - std::string(".png").size());
    return path;
}

bool start_page(DesktopRun &run, ChildProcess &page, const PagePlayer &player, const std::string &steps,
                const std::string &name) {
    // The script gets its arguments by position: join link, steps, screenshot prefix. Both callers
    // here reach the invite screen before they ask for the join link.
    return page.start({player.node, player.script, run.join_link(), steps, capture_prefix(run, name)},
                      child_environment({}));
}

void open_room_with_page(DesktopRun &run, ChildProcess &page, const PagePlayer &player, const std::string &steps) {
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_geometry([](WindowGeometry g) { return g.width == 2000 && g.height == 900; }))
        << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
    ASSERT_TRUE(start_page(run, page, player, steps, "phone-page"));
    // The catalog comes once the page has joined, which may wait on the
    // start of its browser.
    ASSERT_TRUE(run.wait_for_screen("catalog", catalog_screen, kStartLimit)) << page.log() << run.report();
}

void start_room_game_with_pages(DesktopRun &run, std::vector<std::unique_ptr<ChildProcess>> &pages,
                                const PagePlayer &player, int count, const std::string &steps, int tile, int game_id) {
    // A count of 3 becomes three copies of steps. It must not be negative, since the cast would
    // turn it into a huge size.
    start_room_game_with_pages(run, pages, player, std::vector<std::string>(static_cast<size_t>(count), steps), tile,
                               game_id);
}

void start_room_game_with_pages(DesktopRun &run, std::vector<std::unique_ptr<ChildProcess>> &pages,
                                const PagePlayer &player, const std::vector<std::string> &steps_of_page, int tile,
                                int game_id) {
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
    for (int n = 1; n <= static_cast<int>(steps_of_page.size()); ++n) {
        // Added before it starts, so logs_of covers a page that fails and the caller's vector owns
        // it when an assertion returns early. The numbers in logs_of agree with n only if pages
        // came in empty.
        pages.push_back(std::make_unique<ChildProcess>());
        ASSERT_TRUE(start_page(run, *pages.back(), player, steps_of_page[static_cast<size_t>(n - 1)],
                               "page-" + std::to_string(n)));
        // One at a time, so page n takes seat n.
        ASSERT_EQ(wait_for_page_line(*pages.back(), "step lobby ", 0, kStartLimit),
                  "step lobby seat=" + std::to_string(n))
            << logs_of(pages) << run.report();
    }
    // The tile opens (turns cream) once the room holds the players the game needs.
    ASSERT_TRUE(run.wait_for_screen("catalog with the pages", catalog_tile_open(tile), kStartLimit))
        << logs_of(pages) << run.report();
    ASSERT_TRUE(run.click(catalog_tile_centre(tile))) << run.report();
    // The wait looks for the card colour of game_id, so tile and game_id must belong to the same
    // game, or it times out before the start is clicked.
    ASSERT_TRUE(run.wait_for_screen("pregame", pregame_ready(catalog_card_colour(game_id))))
        << logs_of(pages) << run.report();
    // Returns right after the click; the caller waits for the game's own first screen.
    ASSERT_TRUE(run.click(kPregameStart)) << logs_of(pages) << run.report();
}

std::vector<std::string> lines_of(const std::string &log, const std::string &prefix) {
    std::vector<std::string> lines;
    for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1)) {
        // On a last line without a newline find gives npos, and substr then takes everything to
        // the end, so an unfinished line is included.
        lines.push_back(log.substr(at, log.find('\n', at) - at));
    }
    return lines;
}

void finish_page(ChildProcess &page) {
    // An expectation, not an assertion, so the page is still sent SIGTERM when "done" never came.
    EXPECT_NE(wait_for_page_line(page, "done", 0, kStepLimit), "") << page.log();
    kill(page.pid(), SIGTERM);
    EXPECT_EQ(page.wait_exit(kStepLimit), 0) << page.log();
}

void finish_room_with_page(DesktopRun &run, ChildProcess &page) {
    // The page goes first, because closing the window would end the program while the page may
    // still be playing.
    finish_page(page);
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace talvex::desktop
