// Hot reload: the watcher's switch, its inotify watches (new folders too),
// the reload pass by file time, and a stop that cannot hang on its thread.
#include "runtime/gfx/hot_reload.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/gfx/asset_watcher.h"
#include "runtime/gfx/sprite_bake.h"
#include "runtime/gfx/sprite_fixture.h"

namespace talvex::test {
namespace {

using namespace std::chrono_literals;

// Waits, within a generous bound, until `done` holds.
template <typename Done>
bool eventually(Done done, std::chrono::seconds limit = 20s) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // The deadline is checked only after `done` has returned false, so a condition that
        // already holds passes whatever the limit. `done` runs again about every 5 ms and may have
        // side effects.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

bool set_mtime(const std::string &path, time_t seconds, long nanoseconds) {
    // utimensat takes the access time first and the modification time second; both get the same
    // value, to the nanosecond.
    timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

TEST(AssetWatchSwitch, TheWatchVariableDecidesElseDevelopment) {
    struct Case {
        const char *watch;
        const char *dev;
        bool on;
    };
    // An unset and an empty watch variable both hand the choice to the development one, which here
    // switches on for "1" but not for "true". A watch value that is set decides alone: "yes" is
    // off even though development is "1", and "10" is on even though it is "0".
    const Case cases[] = {
        {nullptr, nullptr, false}, {nullptr, "1", true}, {"", "1", true},
        {"", "0", false},          {"0", "1", false},    {"1", nullptr, true},
        {"10", "0", true},         {"yes", "1", false},  {nullptr, "true", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(asset_watch_switch(c.watch, c.dev), c.on)
            << (c.watch ? c.watch : "<unset>") << " / " << (c.dev ? c.dev : "<unset>");
    }
}

class HotReload : public SpriteTest {
protected:
    void TearDown() override {
        // The watcher is stopped before the pending change is dropped. In the other order, a
        // thread still running could report a change after the drop, and the next test would see
        // it.
        gfx_stop_asset_watcher();
        asset_watcher_take_change();
        SpriteTest::TearDown();
    }

    bool change_seen() {
        return eventually([] { return asset_watcher_take_change(); });
    }
};

TEST_F(HotReload, AChangedFileIsRebakedUnderItsHandle) {
    write_text("a.svg", solid_svg(4, 4, "red"));
    // A fixed time makes the later comparisons independent of the clock and of when the file was
    // written.
    ASSERT_TRUE(set_mtime(file("a.svg"), 1700000000, 0));
    int32_t handle = gfx_load_sprite(asset("a.svg").c_str(), 4, 4);
    ASSERT_EQ(gfx_load_sprite(asset("a.svg").c_str(), 4, 4), handle);  // one entry, two references
    // The first draw bakes the image, so the pass below finds a file time that matches and has
    // nothing to do.
    drawn(handle);
    EXPECT_EQ(gfx_reload_changed_sprites(), 0);

    write_text("a.svg", solid_svg(4, 4, "blue"));
    // Only the nanoseconds differ from the recorded time, so a comparison in whole seconds would
    // miss this edit and return 0.
    ASSERT_TRUE(set_mtime(file("a.svg"), 1700000000, 500));  // within the same second
    SdlLogCapture capture;
    EXPECT_EQ(gfx_reload_changed_sprites(), 1);
    // The space after the handle ends the number, so handle 1 does not also match a line for
    // handle 12. One line is expected although the sprite was loaded twice.
    EXPECT_EQ(
        count_prefix(capture.lines(), "Talvex resource preparation: kind=sprite event=replace status=ready handle=" +
                                          std::to_string(handle) + " "),
        1);
    EXPECT_EQ(sprite_texels(gfx_sprite_lookup(handle))[0], kBlue);
    EXPECT_EQ(gfx_reload_changed_sprites(), 0);

    write_text("a.svg", solid_svg(4, 4, "red"));
    ASSERT_TRUE(set_mtime(file("a.svg"), 1600000000, 0));  // put back with an older time
    // The pass asks whether the time differs, not whether it is newer; otherwise restoring an
    // older file would leave the blue image in place.
    EXPECT_EQ(gfx_reload_changed_sprites(), 1);
    EXPECT_EQ(sprite_texels(gfx_sprite_lookup(handle))[0], kRed);

    std::filesystem::remove(file("a.svg"));  // a deleted file is left alone
    EXPECT_EQ(gfx_reload_changed_sprites(), 0);
    EXPECT_NE(gfx_sprite_lookup(handle), nullptr);
}

TEST_F(HotReload, AFailedReloadKeepsTheOldImageAndIsTriedAgain) {
    write_text("a.svg", solid_svg(4, 4, "red"));
    int32_t handle = gfx_load_sprite(asset("a.svg").c_str(), 4, 4);
    drawn(handle);
    write_text("a.svg", "<svg");
    ASSERT_TRUE(set_mtime(file("a.svg"), 1700000000, 0));
    // A failed bake must not record the new file time. If it did, the second pass would take the
    // broken file for unchanged and log nothing.
    for (int pass = 0; pass < 2; pass++) {
        // A fresh capture for each pass makes each one log its own failure.
        SdlLogCapture capture;
        EXPECT_EQ(gfx_reload_changed_sprites(), 0);
        EXPECT_TRUE(has_line(capture.lines(), "gfx_watch: reload failed for " + file("a.svg")));
    }
    EXPECT_EQ(sprite_texels(gfx_sprite_lookup(handle))[0], kRed);
}

// A file saved again while its bake runs keeps a time that differs from the
// one recorded, so the next pass bakes the newest file.
TEST_F(HotReload, AChangeDuringTheBakeIsNotLost) {
    write_text("a.svg", solid_svg(4, 4, "red"));
    ASSERT_TRUE(set_mtime(file("a.svg"), 1700000000, 0));
    // Static, so the hook can reach it without a capture.
    static std::string target;
    target = file("a.svg");
    // The hook rewrites the file once its red content has been decoded, then removes itself, so
    // the re-bake further down does not change the file again.
    gfx_sprite_bake_set_decoded_hook([](const char *) {
        write_file(target, bytes_of(solid_svg(4, 4, "blue")));
        set_mtime(target, 1700000001, 0);
        gfx_sprite_bake_set_decoded_hook(nullptr);
    });
    int32_t handle = gfx_load_sprite(asset("a.svg").c_str(), 4, 4);
    drawn(handle);  // the first draw bakes
    // Cleared here too, in case no bake ran the hook; it would otherwise fire in a later test.
    gfx_sprite_bake_set_decoded_hook(nullptr);
    EXPECT_EQ(sprite_texels(gfx_sprite_lookup(handle))[0], kRed);  // what was read
    // The bake recorded 1700000000 while the file now has 1700000001, so this pass sees a
    // difference and reads the blue content.
    EXPECT_EQ(gfx_reload_changed_sprites(), 1);
    EXPECT_EQ(sprite_texels(gfx_sprite_lookup(handle))[0], kBlue);
}

TEST_F(HotReload, TheWatcherSeesChangesInFoldersMadeAfterItStarted) {
    ASSERT_TRUE(asset_watcher_start(folder_.c_str()));
    // An inotify watch does not cover subfolders, and `deeper` can exist before `late` has a watch
    // of its own, so the watcher has to find it without an event for its creation.
    std::filesystem::create_directories(file("late/deeper"));
    ASSERT_TRUE(change_seen());
    // The folder's own watch reports a file written into it.
    write_text("late/deeper/a.svg", solid_svg(4, 4, "red"));
    ASSERT_TRUE(change_seen());
    int32_t handle = gfx_load_sprite(asset("late/deeper/a.svg").c_str(), 4, 4);
    ASSERT_NE(handle, 0);
    ASSERT_EQ(sprite_texels(drawn(handle))[0], kRed);

    write_text("late/deeper/a.svg", solid_svg(4, 4, "blue"));
    // The change arrives from the watcher's thread at an unknown moment, so gfx_watch is called on
    // each try, as a frame loop would do.
    ASSERT_TRUE(eventually([&] {
        gfx_watch();
        return sprite_texels(gfx_sprite_lookup(handle))[0] == kBlue;
    }));
    EXPECT_EQ(gfx_reload_changed_sprites(), 0);  // one re-bake for the change
}

TEST_F(HotReload, UnrelatedFilesRebakeNothing) {
    std::filesystem::create_directories(file("fonts"));
    write_file(file("fonts/body.ttf"), bytes_of("font"));
    write_text("a.svg", solid_svg(4, 4, "red"));
    ASSERT_NE(gfx_load_sprite(asset("a.svg").c_str(), 4, 4), 0);
    ASSERT_TRUE(asset_watcher_start(folder_.c_str()));
    ASSERT_TRUE(set_mtime(file("fonts/body.ttf"), 1700000000, 0));  // touched
    ASSERT_TRUE(change_seen());
    SdlLogCapture capture;
    // The font's change wakes the watcher, but the pass compares the files of loaded sprites, and
    // the time of a.svg has not moved.
    EXPECT_EQ(gfx_reload_changed_sprites(), 0);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(HotReload, SymbolicLinksAreNotFollowed) {
    ScratchDir outside;
    // The link is in place before the watcher starts, so the watcher meets it while setting up its
    // first watches.
    std::filesystem::create_directory_symlink(outside.path(), file("link"));
    ASSERT_TRUE(asset_watcher_start(folder_.c_str()));
    write_file(outside.file("x.svg"), bytes_of("x"));
    std::this_thread::sleep_for(200ms);  // a change that must not be seen
    EXPECT_FALSE(asset_watcher_take_change());
    write_text("inside.svg", "x");  // while a change inside is
    // This also proves that the watcher was running, so the silence above comes from the link and
    // not from a dead thread.
    EXPECT_TRUE(change_seen());
}

// Shared between the test's thread and the watcher's thread, hence atomic.
std::atomic<bool> g_hold_watcher;
std::atomic<bool> g_watcher_held;

TEST_F(HotReload, StopLeavesAStuckThreadBehindAfterFiveSeconds) {
    g_hold_watcher = true;
    g_watcher_held = false;
    asset_watcher_set_batch_hook([] {
        g_watcher_held = true;
        while (g_hold_watcher) std::this_thread::sleep_for(1ms);
    });
    ASSERT_TRUE(asset_watcher_start(folder_.c_str()));
    write_text("a.svg", "x");
    // Stopping before the thread sits in the hook could end it normally, and the time limit would
    // not be tested.
    ASSERT_TRUE(eventually([] { return g_watcher_held.load(); }));

    auto start = std::chrono::steady_clock::now();
    gfx_stop_asset_watcher();
    auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound leaves 100 ms of slack under the five seconds; the upper one is wide so that
    // a busy machine does not fail the test.
    EXPECT_GE(waited, 4900ms);
    EXPECT_LT(waited, 60s);
    EXPECT_EQ(asset_watcher_threads_alive(), 1);  // still running, on its own

    // A new watcher starts beside it; the old thread ends once let go.
    ASSERT_TRUE(asset_watcher_start(folder_.c_str()));
    // The hook goes first, then the hold: a batch that starts from here on runs without the hook,
    // and a thread already inside it leaves its loop.
    asset_watcher_set_batch_hook(nullptr);
    g_hold_watcher = false;
    // The one thread left is the new watcher, which the next stop must end, bringing the count to
    // 0.
    EXPECT_TRUE(eventually([] { return asset_watcher_threads_alive() == 1; }));
    gfx_stop_asset_watcher();
    EXPECT_EQ(asset_watcher_threads_alive(), 0);
}

}  // namespace
}  // namespace talvex::test
