// The desktop harness: the real program on a private X display, driven the
// way a person drives it and watched through window captures.
//
//   DesktopRun run;
//   ASSERT_TRUE(run.start()) << run.report();        // Xvfb, program, window
//   auto home = run.wait_for_screen("home", looks_like_home);
//   run.click({1000, 450}, looks_like_next_screen);   // press, hold, release
//   EXPECT_EQ(run.close_window(), 0) << run.report();
//
// Each run starts its own Xvfb (on a display number it claims, see
// xvfb_display.h) and stops it at the end, so tests run side by side. The
// program runs with SDL's x11 video driver and the software renderer; its
// join link goes to a supervision pipe, so no join card opens, and the room
// advertises 127.0.0.1. Input goes as real X events (XTEST) through the
// harness's own connection to the display (XSession), so the program sees
// it through its own event pump; every press is held until the program has
// presented a few frames since it (FrameWatch), and so is every release
// before the next press (the program latches keys and pairs presses with
// releases). Captures are read through the same connection (shared memory
// when the server offers it); should that fail, xwd dumps the window and the
// dump is decoded here. xdotool finds the window, gives it the keyboard,
// sizes it and answers the join card. Every wait is for a sign (a window
// state, a capture that passes a check, presented frames), never for a
// fixed time.
//
// Each step is given at least kStepLimit (step_limit.h): a shorter limit that
// a test passes is raised to it.
//
// The program runs with its test hurry on (TALVEX_TEST_HURRY=1): a wait for
// a screen that a game clock brings may be wait_for_screen_hurried, which
// runs the clock ahead in slices between its captures instead of waiting
// for it in real time. Every other step runs at the program's own pace.
//
// Points are in design units (the guest's 2000 x 900 canvas) and are mapped
// to window pixels from the window's geometry at the time, letterboxed as
// the renderer presents the canvas. Captures of named steps are written as
// PNG files to <build>/desktop-captures/<test>/ for looking at.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "frame_watch.h"
#include "step_limit.h"
#include "x_session.h"
#include "xvfb_display.h"
#include "xwd_image.h"

namespace talvex::desktop {

inline constexpr double kDesignWidth = 2000.0;
inline constexpr double kDesignHeight = 900.0;

struct DesignPoint {
    double x = 0, y = 0;
};

// The canvas inside a window: the largest 2000 x 900 rectangle that fits,
// centred (the renderer's letterbox).
struct DesignMap {
    double scale = 1, left = 0, top = 0;
    static DesignMap for_window(int width, int height);
    int px(double design_x) const;
    int py(double design_y) const;
};

// One capture of the window with the map of its canvas.
struct Screen {
    Image image;
    DesignMap map;
    Rgb at(DesignPoint p) const { return image.at(map.px(p.x), map.py(p.y)); }
    // The colour at a design point is `colour`, each channel within `tolerance`.
    bool shows(DesignPoint p, Rgb colour, int tolerance = 6) const;
};

using ScreenCheck = std::function<bool(const Screen &)>;

// True when Xvfb, xdotool and xwd are installed.
bool desktop_tools_available();

class DesktopRun {
public:
    struct Options {
        std::string program;  // default: the built quilby_and_reruruv
        std::string screen = "2800x1400x24";
        std::vector<std::string> env;                         // more "NAME=value" for the program
        std::chrono::milliseconds start_limit = kStartLimit;  // for each of display, link, window, first frame
        // No supervising process takes the join link, so the program opens
        // its join card at start-up; start() then returns once the card is
        // open and the window found, without a join link.
        bool join_card_at_start = false;
    };

    DesktopRun() = default;
    ~DesktopRun();
    DesktopRun(const DesktopRun &) = delete;
    DesktopRun &operator=(const DesktopRun &) = delete;

    // Starts the display and the program, reads the join link from the
    // supervision pipe, waits for the program's window to be mapped and for
    // its first frame (the line it logs with it).
    bool start();
    bool start(const Options &options);

    // The private join link the program published ("http://127.0.0.1:...").
    const std::string &join_link() const { return join_link_; }
    const std::string &display() const { return display_.name(); }

    std::optional<WindowGeometry> geometry();
    // Waits until the window's size passes `check`.
    bool wait_for_geometry(const std::function<bool(WindowGeometry)> &check,
                           std::chrono::milliseconds limit = kStepLimit);

    // Sets the window's size, as a person dragging its corner would.
    bool resize(int width, int height);
    // Moves the window's top-left corner to (x, y) on the screen; with
    // resize, what a window manager does when it maximises the window.
    bool move(int x, int y);

    std::optional<Screen> capture();
    // A capture through xwd, the way capture() takes one when its own cannot
    // be made; and whether capture() reads the window itself.
    std::optional<Screen> capture_with_xwd();
    bool captures_in_process() const { return x_.is_open(); }
    // Stops the program (SIGSTOP) or lets it go on (SIGCONT): a stopped
    // program's window holds still to be captured twice.
    bool pause_program();
    bool resume_program();
    // Captures until one passes `check` or the time is up; the passing
    // capture, or nothing. The last capture is written under `name`.
    std::optional<Screen> wait_for_screen(const std::string &name, const ScreenCheck &check,
                                          std::chrono::milliseconds limit = kStepLimit);
    // The same wait with the program's clock hurried, for a screen that
    // comes when a game clock runs out (a bot's think, a round or reveal
    // timer): after each capture that fails the check the program runs
    // `slice` of game time ahead of the wall clock (runtime/test_hurry.h),
    // and the next capture is taken once it has presented the frames that
    // ran it. So when the check passes, the game is at most `slice` past
    // the moment the screen first showed, and from then on the clock runs
    // at its own pace again: take a slice shorter than what the test checks
    // next lasts (a 3 s reveal is still seen after a 1 s slice).
    std::optional<Screen> wait_for_screen_hurried(const std::string &name, const ScreenCheck &check,
                                                  std::chrono::milliseconds slice,
                                                  std::chrono::milliseconds limit = kStepLimit);

    // Runs the program's clock `game_time` ahead of the wall clock, as the
    // hurried wait does between captures, and waits until the program has
    // presented the frames that ran it: time that passes for the game
    // whatever the screen shows (a dialog held open past a round's clock).
    bool run_ahead(std::chrono::milliseconds game_time);

    // Pointer 0 (the mouse): moves to the design point, presses, holds until
    // `while_held` passes (or, without one, for a few presented frames),
    // releases and stays released for a few presented frames.
    // False when an X tool failed, the held check never passed or the
    // program presented no frames.
    bool click(DesignPoint at, const ScreenCheck &while_held = {});
    // Presses at `from`, moves to `to` while held, then releases there.
    bool slide(DesignPoint from, DesignPoint to, const ScreenCheck &at_end_while_held = {});
    bool pointer_to(DesignPoint at);
    bool pointer_down();
    bool pointer_up();
    // Waits until the program has presented a few more frames, so that its
    // ticks have seen the pointer where it is now (a pen drawn through
    // cells one move at a time).
    bool settle() { return stay_for_frames(); }

    // The frames the program presents (its ticks) until `done` says so,
    // waiting a step at most; -1 when the step ran out or the program ended.
    int frames_until(const std::function<bool()> &done);

    // A key by its X key name ("Return", "Right", "Escape"): pressed, held
    // until `while_held` passes (or for a few presented frames), then
    // released for a few presented frames.
    bool press_key(const std::string &key, const ScreenCheck &while_held = {});
    // A key tapped with no hold: pressed and released `held_ms` apart
    // (0: back to back, as xdotool's key with no delay does), then released
    // for a few presented frames. At 60 frames a second a tap of a few
    // milliseconds mostly falls between two of the program's frames.
    // Without `then_frames` the frames are not waited for (a key that opens
    // the join card, over which the program presents none).
    bool tap_key(const std::string &key, int held_ms = 0, bool then_frames = true);
    // A tap wholly inside one frame of the program: the program is stopped,
    // the key pressed and released, and the program continued, so that one
    // pump of its events finds both. Then a few presented frames, unless
    // `then_frames` is false.
    bool tap_key_within_one_frame(const std::string &key, bool then_frames = true);
    // Several keys tapped back to back in the order given, each released
    // before the next is pressed, with no wait between them (as xdotool's
    // key with no delay types them); with `within_one_frame` the program is
    // stopped meanwhile, so that one pump of its events finds them all. Then
    // a few presented frames.
    bool tap_keys(const std::vector<std::string> &keys, bool within_one_frame = false);
    pid_t program_pid() const { return program_.pid(); }
    bool key_down(const std::string &key);
    bool key_up(const std::string &key);

    // Waits for the join card (the program's message box) to open, answers
    // it with a key ("Escape" dismisses it, "Return" copies the private join
    // link), waits for it to close and gives the program's window the
    // keyboard again. False when the card never opened or never closed.
    bool answer_join_card(const std::string &key, std::chrono::milliseconds limit = kStepLimit);
    // Waits for the join card to open and captures the program's window
    // behind it, written under `name`; the card's rectangle in the
    // window's pixels comes with it. The card stays open.
    struct BehindCard {
        Screen window;
        int card_x = 0, card_y = 0, card_width = 0, card_height = 0;
    };
    std::optional<BehindCard> capture_behind_join_card(const std::string &name,
                                                       std::chrono::milliseconds limit = kStepLimit);

    // Closes the window as its close button does, then the program's exit
    // status (-1 when it did not exit).
    int close_window(std::chrono::milliseconds limit = kStepLimit);

    // The program's log, the display's log and what the harness saw.
    std::string report() const;
    std::string program_log() const { return program_.log(); }
    // The PNG file a capture named `name` is written to (other tools may
    // write their own captures of the run there too).
    std::string capture_path(const std::string &name) const;

private:
    bool find_window(std::chrono::milliseconds limit);
    bool open_session();
    std::string window_named(const std::string &title);
    std::string wait_for_join_card(std::chrono::milliseconds limit);
    std::optional<WindowGeometry> geometry_of(const std::string &window);
    bool wait_for_first_frame(std::chrono::milliseconds limit);
    bool xdotool(const std::vector<std::string> &args, std::string *output = nullptr);
    bool hold(const std::string &what, const ScreenCheck &while_held);
    bool release(bool released);
    bool wait_program_frames();
    bool hurry(std::chrono::milliseconds game_time, int *frames);
    std::optional<Screen> wait_between_captures(const std::string &name, const ScreenCheck &check,
                                                std::chrono::milliseconds limit, std::chrono::milliseconds slice);
    bool stay_for_frames();
    void note(const std::string &line) { notes_ += line + "\n"; }
    void save(const std::string &name, const Screen &screen);
    void keep_last(std::optional<Screen> &last, std::optional<Screen> now);

    XvfbDisplay display_;
    ChildProcess program_;
    FrameWatch frames_;
    XSession x_;
    // The pixels of a capture no longer looked at, filled again by the next.
    std::vector<Rgb> spare_pixels_;
    std::string window_;
    std::string join_link_;
    std::string capture_dir_;
    std::string notes_;
};

}  // namespace talvex::desktop
