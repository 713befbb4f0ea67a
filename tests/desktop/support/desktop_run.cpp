#include "desktop_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <thread>

#include "runtime/test_hurry.h"
#include "window_close.h"

namespace talvex::desktop {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// One run of xdotool or xwd; they wait on the X server, which a loaded
// machine may keep busy.
constexpr milliseconds kToolLimit = kStepLimit;
// Presents a press or a release is held for when no check says when it took
// effect: the second proves the program's next pump reads the input, the
// third that the tick after it ran, and one more for margin.
constexpr int kHoldFrames = 4;
// How long a hold hears no frame report before it looks at the window too.
constexpr std::chrono::milliseconds kFrameReportLimit{30000};
// Between two polls of the window; a capture is a copy of megabytes by the X
// server and a conversion here, which a faster poll would only take from the
// program.
constexpr milliseconds kPollPause{100};
const char kWindowTitle[] = "quilby_and_reruruv";
const char kJoinCardTitle[] = "quilby_and_reruruv browser guest";
const char kSupervisionMagic[] = "TALVEX-SUPERVISION/1\n";
// The line the program logs with its first frame.
const char kFirstFrameLine[] = "Talvex render contract v";

std::string default_program() {
    return std::string(TALVEX_TEST_BUILD_DIR) + "/bin/quilby_and_reruruv";
}

// The program's sanitizer options: the test's own, with leak checking off.
// SDL unloads the X11 libraries it opened before the process ends, so the
// few blocks they keep for the process's life are reported from a module
// that is gone and no suppression by module can match them. The program's
// own leaks are checked by the runs on the offscreen driver.
std::string program_asan_options() {
    const char *own = std::getenv("ASAN_OPTIONS");
    std::string options = own != nullptr ? own : "";
    return "ASAN_OPTIONS=" + options + (options.empty() ? "" : ":") + "detect_leaks=0";
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Reads from `fd` until `want` bytes arrived, it closes or the time is up.
std::string read_for(int fd, size_t want, milliseconds limit) {
    std::string bytes;
    const auto deadline = Clock::now() + limit;
    while (bytes.size() < want) {
        auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
        pollfd p = {fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char chunk[4096];
        ssize_t n = read(fd, chunk, std::min(sizeof chunk, want - bytes.size()));
        if (n <= 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    return bytes;
}

// The supervision message: the magic line, a big-endian 32-bit length and
// the join link.
std::string read_join_link(int fd, milliseconds limit) {
    const size_t magic = sizeof kSupervisionMagic - 1;
    std::string head = read_for(fd, magic + 4, limit);
    if (head.size() != magic + 4 || head.compare(0, magic, kSupervisionMagic) != 0) return {};
    size_t length = 0;
    for (size_t i = 0; i < 4; ++i) length = length << 8 | uint8_t(head[magic + i]);
    if (length == 0 || length > 4096) return {};
    std::string link = read_for(fd, length, limit);
    return link.size() == length ? link : std::string();
}

std::string capture_folder() {
    std::string folder = std::string(TALVEX_TEST_BUILD_DIR) + "/desktop-captures";
    if (const auto *info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        folder += std::string("/") + info->test_suite_name() + "." + info->name();
    }
    // A run's captures replace the last run's.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace

bool desktop_tools_available() {
    return tool_on_path("Xvfb") && tool_on_path("xdotool") && tool_on_path("xwd");
}

DesignMap DesignMap::for_window(int width, int height) {
    DesignMap map;
    map.scale = std::min(width / kDesignWidth, height / kDesignHeight);
    map.left = (width - std::round(kDesignWidth * map.scale)) / 2.0;
    map.top = (height - std::round(kDesignHeight * map.scale)) / 2.0;
    return map;
}

int DesignMap::px(double design_x) const {
    return static_cast<int>(std::floor(left + design_x * scale));
}

int DesignMap::py(double design_y) const {
    return static_cast<int>(std::floor(top + design_y * scale));
}

bool Screen::shows(DesignPoint p, Rgb colour, int tolerance) const {
    return channel_distance(at(p), colour) <= tolerance;
}

DesktopRun::~DesktopRun() {
    // Before the display goes, or Xlib ends the process.
    frames_.close();
    x_.close();
    program_.stop();
    display_.stop();
}

bool DesktopRun::start() {
    return start(Options{});
}

bool DesktopRun::start(const Options &options) {
    capture_dir_ = capture_folder();
    const milliseconds limit = patient(options.start_limit);
    if (!display_.start(options.screen, limit)) {
        note("Xvfb did not announce a display");
        return false;
    }
    note("display " + display_.name());
    std::vector<std::string> env = {display_.variable(),
                                    "SDL_VIDEODRIVER=x11",
                                    "SDL_RENDER_DRIVER=software",
                                    "TALVEX_NETWORK_ADVERTISE_IPV4=127.0.0.1",
                                    std::string(kTestHurryVariable) + "=1",
                                    program_asan_options()};
    env.insert(env.end(), options.env.begin(), options.env.end());
    std::string program = options.program.empty() ? default_program() : options.program;
    if (options.join_card_at_start) {
        if (!program_.start({program}, child_environment(env))) {
            note("could not start " + program);
            return false;
        }
        // The card opens once start-up is done; before it the program may
        // still replace its first window (a renderer that needs another kind).
        return !wait_for_join_card(limit).empty() && find_window(limit) && frames_.open(display_.name(), window_) &&
               open_session();
    }
    int link_pipe[2];
    if (pipe2(link_pipe, O_CLOEXEC) != 0) return false;
    env.push_back("TALVEX_NETWORK_SUPERVISION_HANDLE=" + std::to_string(link_pipe[1]));
    bool started = program_.start({program}, child_environment(env), {link_pipe[1]});
    close(link_pipe[1]);
    if (!started) {
        close(link_pipe[0]);
        note("could not start " + program);
        return false;
    }
    join_link_ = read_join_link(link_pipe[0], limit);
    close(link_pipe[0]);
    if (join_link_.empty()) {
        note("no join link on the supervision pipe within " + std::to_string(limit.count() / 1000) + " s");
        return false;
    }
    if (!find_window(limit)) return false;
    if (!frames_.open(display_.name(), window_)) {
        note("cannot count the program's frames: " + frames_.error());
        return false;
    }
    return open_session() && wait_for_first_frame(limit);
}

bool DesktopRun::open_session() {
    if (!x_.open(display_.name(), window_)) {
        note("cannot reach the window in process: " + x_.error());
        return false;
    }
    note(x_.shared_memory() ? "captures through shared memory" : "captures through XGetImage");
    return true;
}

bool DesktopRun::wait_for_first_frame(milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline && program_.running()) {
        if (program_.log().find(kFirstFrameLine) != std::string::npos) return true;
        std::this_thread::sleep_for(kPollPause);
    }
    note(program_.running() ? "no first frame within " + std::to_string(limit.count() / 1000) + " s"
                            : std::string("the program ended before its first frame"));
    return false;
}

bool DesktopRun::xdotool(const std::vector<std::string> &args, std::string *output) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    ToolResult result = run_tool(argv, {display_.variable()}, kToolLimit);
    if (output != nullptr) *output = result.output;
    return result.status == 0;
}

bool DesktopRun::find_window(milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline && program_.running()) {
        std::string found;
        if (xdotool({"search", "--onlyvisible", "--pid", std::to_string(program_.pid()), "--name",
                     std::string("^") + kWindowTitle + "$"},
                    &found)) {
            std::string id = trimmed(found.substr(0, found.find('\n')));
            if (!id.empty()) {
                window_ = id;
                note("window " + window_);
                // No window manager runs on the display: give the window the
                // keyboard focus ourselves.
                return xdotool({"windowfocus", window_});
            }
        }
        std::this_thread::sleep_for(kPollPause);
    }
    note(program_.running() ? "the window never appeared" : "the program ended before its window appeared");
    return false;
}

std::optional<WindowGeometry> DesktopRun::geometry() {
    return geometry_of(window_);
}

std::optional<WindowGeometry> DesktopRun::geometry_of(const std::string &window) {
    return x_.geometry_of(parse_window_id(window));
}

bool DesktopRun::wait_for_geometry(const std::function<bool(WindowGeometry)> &check, milliseconds limit) {
    const auto deadline = Clock::now() + patient(limit);
    std::optional<WindowGeometry> last;
    while (Clock::now() < deadline && program_.running()) {
        last = geometry();
        if (last && check(*last)) return true;
        std::this_thread::sleep_for(kPollPause);
    }
    note(last ? "window stayed at " + std::to_string(last->width) + "x" + std::to_string(last->height)
              : std::string("no window geometry"));
    return false;
}

namespace {

Screen screen_of(Image image) {
    Screen screen;
    screen.map = DesignMap::for_window(image.width, image.height);
    screen.image = std::move(image);
    return screen;
}

}  // namespace

// The window read through the harness's own connection; when that cannot
// be made (a pixel format it does not convert, a failed read), through xwd.
std::optional<Screen> DesktopRun::capture() {
    if (window_.empty()) return std::nullopt;
    std::optional<Image> image = x_.capture(std::move(spare_pixels_));
    spare_pixels_.clear();
    if (!image) return capture_with_xwd();
    return screen_of(std::move(*image));
}

std::optional<Screen> DesktopRun::capture_with_xwd() {
    if (window_.empty()) return std::nullopt;
    ToolResult dump = run_tool({"xwd", "-silent", "-id", window_}, {display_.variable()}, kToolLimit);
    if (dump.status != 0) return std::nullopt;
    std::optional<Image> image = decode_xwd(dump.output);
    if (!image) return std::nullopt;
    return screen_of(std::move(*image));
}

bool DesktopRun::pause_program() {
    return program_.running() && kill(program_.pid(), SIGSTOP) == 0;
}

bool DesktopRun::resume_program() {
    return program_.running() && kill(program_.pid(), SIGCONT) == 0;
}

std::string DesktopRun::capture_path(const std::string &name) const {
    std::string file = name;
    std::replace(file.begin(), file.end(), ' ', '-');
    return capture_dir_ + "/" + file + ".png";
}

void DesktopRun::save(const std::string &name, const Screen &screen) {
    std::string path = capture_path(name);
    if (screen.image.save_png(path) == 0) note("capture " + path);
}

// `now` becomes the last capture seen; the one before gives its pixels to
// the next capture.
void DesktopRun::keep_last(std::optional<Screen> &last, std::optional<Screen> now) {
    if (last) spare_pixels_ = std::move(last->image.pixels);
    last = std::move(now);
}

std::optional<Screen> DesktopRun::wait_for_screen(const std::string &name, const ScreenCheck &check,
                                                  milliseconds limit) {
    return wait_between_captures(name, check, limit, milliseconds{0});
}

std::optional<Screen> DesktopRun::wait_for_screen_hurried(const std::string &name, const ScreenCheck &check,
                                                          milliseconds slice, milliseconds limit) {
    return wait_between_captures(name, check, limit, std::max(slice, milliseconds{1}));
}

// Between two captures the harness pauses, or with a slice the program runs
// it ahead and the harness waits for the frames that ran it. Frame reports
// may stop (see wait_program_frames); the slice has then been run at the
// latest by the time the reports are given up on.
std::optional<Screen> DesktopRun::wait_between_captures(const std::string &name, const ScreenCheck &check,
                                                        milliseconds limit, milliseconds slice) {
    const auto deadline = Clock::now() + patient(limit);
    auto running = [this] { return program_.running(); };
    std::optional<Screen> last;
    while (Clock::now() < deadline && program_.running()) {
        std::optional<Screen> screen = capture();
        if (screen) {
            if (check(*screen)) {
                save(name, *screen);
                return screen;
            }
            keep_last(last, std::move(screen));
        }
        int frames = 0;
        if (slice.count() == 0) {
            std::this_thread::sleep_for(kPollPause);
        } else if (hurry(slice, &frames)) {
            frames_.wait_frames(frames, kFrameReportLimit, running);
        } else {
            note("the program could not be hurried");
            break;
        }
    }
    note("screen \"" + name + "\" never showed" + (slice.count() == 0 ? "" : " with the clock hurried") +
         (program_.running() ? " within " + std::to_string(patient(limit).count() / 1000) + " s"
                             : std::string(": the program ended")));
    if (last) save(name + "-last-seen", *last);
    return std::nullopt;
}

bool DesktopRun::run_ahead(milliseconds game_time) {
    int frames = 0;
    if (!hurry(game_time, &frames)) {
        note("the program could not be hurried");
        return false;
    }
    // Frame reports may stop (see wait_program_frames); the ticks have been
    // run at the latest by the time the reports are given up on.
    frames_.wait_frames(frames, kFrameReportLimit, [this] { return program_.running(); });
    return program_.running();
}

// Asks the program to run `game_time` of ticks ahead; `frames` is how many
// presents it takes at most to run them, one more for a signal that comes
// in the middle of a frame.
bool DesktopRun::hurry(milliseconds game_time, int *frames) {
    const int ticks = std::max<int>(1, static_cast<int>(game_time.count() * 60 / 1000));
    *frames = ticks / static_cast<int>(kHurryTicksPerFrame) + 2;
    sigval value = {};
    value.sival_int = ticks;
    return program_.running() && sigqueue(program_.pid(), SIGUSR1, value) == 0;
}

bool DesktopRun::hold(const std::string &what, const ScreenCheck &while_held) {
    if (while_held) return wait_for_screen("while holding " + what, while_held).has_value();
    return stay_for_frames();
}

int DesktopRun::frames_until(const std::function<bool()> &done) {
    const int frames = frames_.count_frames_until([&] { return done() || !program_.running(); }, kStepLimit);
    if (!program_.running()) {
        note("the program ended");
        return -1;
    }
    if (frames < 0) note("the frames were counted for " + std::to_string(kStepLimit.count() / 1000) + " s");
    return frames;
}

// Every input was synced with the X server, so it has queued the input to
// the program before the frames start to count.
bool DesktopRun::stay_for_frames() {
    if (wait_program_frames()) return true;
    if (!program_.running()) note("the program ended");
    return false;
}

// Waits until the program has presented kHoldFrames frames, each heard
// through DAMAGE. A screen's first frame may take minutes on a loaded
// machine, so the wait is as long as a start. Should the reports stop while
// the program draws, its window still changes: after kFrameReportLimit of
// quiet each change between two captures counts as a frame too (it took at
// least one present). False when the program ended or the time ran out.
bool DesktopRun::wait_program_frames() {
    auto running = [this] { return program_.running(); };
    if (frames_.wait_frames(kHoldFrames, kFrameReportLimit, running)) return true;
    if (!program_.running()) return false;
    note("no frame reports for " + std::to_string(kFrameReportLimit.count() / 1000) +
         " s; counting changes of the window too");
    const auto deadline = Clock::now() + kStartLimit;
    std::optional<Screen> last = capture();
    int frames = 0;
    while (frames < kHoldFrames && Clock::now() < deadline && program_.running()) {
        if (frames_.wait_frames(1, kPollPause, running)) {
            ++frames;
            continue;
        }
        std::optional<Screen> now = capture();
        if (now && last && now->image.pixels != last->image.pixels) ++frames;
        if (now) keep_last(last, std::move(now));
    }
    if (frames >= kHoldFrames) return true;
    if (program_.running()) note("no frame presented within " + std::to_string(kStartLimit.count() / 1000) + " s");
    return false;
}

// A release stays for some frames too: the program's key latch and its
// press-and-release on one card need a tick that sees everything up before
// the next press.
bool DesktopRun::release(bool released) {
    return released && stay_for_frames();
}

bool DesktopRun::resize(int width, int height) {
    return xdotool({"windowsize", window_, std::to_string(width), std::to_string(height)});
}

bool DesktopRun::move(int x, int y) {
    return xdotool({"windowmove", window_, std::to_string(x), std::to_string(y)});
}

bool DesktopRun::pointer_to(DesignPoint at) {
    std::optional<WindowGeometry> g = geometry();
    if (!g) return false;
    DesignMap map = DesignMap::for_window(g->width, g->height);
    return x_.pointer_to(map.px(at.x), map.py(at.y));
}

bool DesktopRun::pointer_down() {
    return x_.button(true);
}

bool DesktopRun::pointer_up() {
    return x_.button(false);
}

bool DesktopRun::click(DesignPoint at, const ScreenCheck &while_held) {
    if (!pointer_to(at) || !pointer_down()) return false;
    bool held = hold("the pointer", while_held);
    return release(pointer_up()) && held;
}

bool DesktopRun::slide(DesignPoint from, DesignPoint to, const ScreenCheck &at_end_while_held) {
    if (!pointer_to(from) || !pointer_down()) return false;
    bool held = hold("the pointer", {});
    held = pointer_to(to) && hold("the pointer", at_end_while_held) && held;
    return release(pointer_up()) && held;
}

bool DesktopRun::key_down(const std::string &key) {
    if (x_.key(key, true)) return true;
    note("no key down: " + x_.error());
    return false;
}

bool DesktopRun::key_up(const std::string &key) {
    if (x_.key(key, false)) return true;
    note("no key up: " + x_.error());
    return false;
}

bool DesktopRun::press_key(const std::string &key, const ScreenCheck &while_held) {
    if (!key_down(key)) return false;
    bool held = hold(key, while_held);
    return release(key_up(key)) && held;
}

// The hold is a person's tap of that length, not a wait for the machine.
bool DesktopRun::tap_key(const std::string &key, int held_ms, bool then_frames) {
    bool tapped = key_down(key);
    if (tapped && held_ms > 0) std::this_thread::sleep_for(milliseconds(held_ms));
    tapped = tapped && key_up(key);
    return then_frames ? release(tapped) : tapped;
}

bool DesktopRun::tap_key_within_one_frame(const std::string &key, bool then_frames) {
    if (!pause_program()) return false;
    bool tapped = key_down(key);
    tapped = tapped && key_up(key);
    bool continued = resume_program();
    return then_frames ? release(tapped && continued) : tapped && continued;
}

bool DesktopRun::tap_keys(const std::vector<std::string> &keys, bool within_one_frame) {
    if (within_one_frame && !pause_program()) return false;
    bool tapped = true;
    for (const std::string &key : keys) tapped = tapped && key_down(key) && key_up(key);
    bool continued = !within_one_frame || resume_program();
    return release(tapped && continued);
}

// The window titled `title` among the display's top-level windows, or "".
// xwininfo lists the join card, a window of SDL's own message box that
// xdotool's search does not find.
std::string DesktopRun::window_named(const std::string &title) {
    ToolResult tree = run_tool({"xwininfo", "-root", "-children"}, {display_.variable()}, kToolLimit);
    if (tree.status != 0) return "";
    const std::string quoted = "\"" + title + "\":";
    std::istringstream lines(tree.output);
    for (std::string line; std::getline(lines, line);) {
        size_t at = line.find(quoted);
        if (at == std::string::npos) continue;
        std::string id = trimmed(line.substr(0, at));
        if (!id.empty()) return id;
    }
    return "";
}

// The join card's window id once it is open, or "" when it never opened.
std::string DesktopRun::wait_for_join_card(milliseconds limit) {
    const auto deadline = Clock::now() + patient(limit);
    std::string card;
    while (card.empty() && Clock::now() < deadline && program_.running()) {
        card = window_named(kJoinCardTitle);
        if (card.empty()) std::this_thread::sleep_for(kPollPause);
    }
    note(card.empty() ? "the join card never opened" : "join card " + card);
    return card;
}

std::optional<DesktopRun::BehindCard> DesktopRun::capture_behind_join_card(const std::string &name,
                                                                           milliseconds limit) {
    const auto deadline = Clock::now() + patient(limit);
    std::string card = wait_for_join_card(limit);
    if (card.empty()) return std::nullopt;
    // The card's window may be listed before the X tools can read it.
    std::optional<WindowGeometry> card_at, window;
    std::optional<Screen> screen;
    while (!(card_at && window && screen) && Clock::now() < deadline && program_.running()) {
        card_at = geometry_of(card);
        window = geometry();
        screen = capture();
        if (!(card_at && window && screen)) std::this_thread::sleep_for(kPollPause);
    }
    if (!(card_at && window && screen)) {
        note(std::string("could not capture the window behind the card: ") + (card_at ? "" : "no card geometry ") +
             (window ? "" : "no window geometry ") + (screen ? "" : "no capture"));
        return std::nullopt;
    }
    save(name, *screen);
    BehindCard behind;
    behind.window = std::move(*screen);
    behind.card_x = card_at->x - window->x;
    behind.card_y = card_at->y - window->y;
    behind.card_width = card_at->width;
    behind.card_height = card_at->height;
    note("join card at " + std::to_string(behind.card_x) + "," + std::to_string(behind.card_y) + " " +
         std::to_string(behind.card_width) + "x" + std::to_string(behind.card_height) + " in the window");
    return behind;
}

bool DesktopRun::answer_join_card(const std::string &key, milliseconds limit) {
    const auto deadline = Clock::now() + patient(limit);
    std::string card = wait_for_join_card(limit);
    if (card.empty()) return false;
    if (!xdotool({"windowfocus", card}) || !xdotool({"key", key})) return false;
    while (!window_named(kJoinCardTitle).empty()) {
        if (Clock::now() >= deadline || !program_.running()) {
            note("the join card did not close on " + key);
            return false;
        }
        std::this_thread::sleep_for(kPollPause);
    }
    return xdotool({"windowfocus", window_}) && stay_for_frames();
}

int DesktopRun::close_window(milliseconds limit) {
    if (!request_window_close(display_.name(), window_)) note("the window could not be asked to close");
    int status = program_.wait_exit(patient(limit));
    if (status < 0) {
        note("the program did not exit within " + std::to_string(patient(limit).count() / 1000) +
             " s of closing its window");
    }
    return status;
}

std::string DesktopRun::report() const {
    // The provenance manifest is one very long line that says nothing about
    // a failed step.
    std::string log, all = program_.log();
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        if (all.compare(at, 27, "Talvex package provenance: ") != 0) log += all.substr(at, end - at) + "\n";
        at = end + 1;
    }
    return "harness:\n" + notes_ + "program log:\n" + log + "display log:\n" + display_.log();
}

}  // namespace talvex::desktop
