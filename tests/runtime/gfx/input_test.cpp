// The event pump through a real (hidden, offscreen) window, with the mouse
// and keyboard state replaced by the test.
#include "runtime/input.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstring>
#include <vector>

#include "runtime/gfx/perf_overlay.h"
#include "runtime/x11_key_releases.h"
#include "window_fixture.h"

namespace talvex::test {
namespace {

struct FakeDevices {
    static inline float x = 0, y = 0;
    static inline SDL_MouseButtonFlags buttons = 0;
    static inline bool keys[SDL_SCANCODE_COUNT] = {};
    static SDL_MouseButtonFlags mouse(float *mx, float *my) {
        *mx = x;
        *my = y;
        return buttons;
    }
    static const bool *keyboard(int *count) {
        *count = SDL_SCANCODE_COUNT;
        return keys;
    }
};

class Input : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        FakeDevices::x = FakeDevices::y = 0;
        FakeDevices::buttons = 0;
        memset(FakeDevices::keys, 0, sizeof FakeDevices::keys);
        const InputDevices devices = {FakeDevices::mouse, FakeDevices::keyboard};
        input_set_devices(&devices);
    }
    int32_t key_lane(SDL_Scancode scancode) {
        host_frame_write(lanes_, floats_);
        return lanes_[32 + scancode];
    }
    int32_t lanes_[768] = {};
    float floats_[64] = {};
};

// Each case is a run of frames, 16 ms apart: the key events of the frame (A,
// B and C a press of that key, a, b and c its release, R a repeat of A as a
// keyboard's autorepeat sends it, also read at once after a stall), the keys
// the keyboard state has held after them, and the keys down in that frame's host frame. Every
// press shows as down for one frame at least, one press a frame in the
// order typed, with a frame of no press after a key goes up; however short
// the press and however many came in one frame. A held key shows down
// throughout, also while other keys are pressed.
TEST_F(Input, EveryPressShowsOnceInTheOrderTypedAndAHeldKeyStaysDown) {
    struct Frame {
        const char *events;
        const char *held;
        const char *shown;
    };
    struct Case {
        const char *name;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"a tap between two frames", {{"Aa", "", "A"}, {"", "", ""}}},
        {"held over frames", {{"A", "A", "A"}, {"", "A", "A"}, {"R", "A", "A"}, {"a", "", ""}, {"", "", ""}}},
        {"held from the keyboard state alone", {{"", "A", "A"}, {"", "", ""}}},
        {"released and pressed again in one frame", {{"A", "A", "A"}, {"aA", "A", ""}, {"", "A", "A"}, {"a", "", ""}}},
        {"two taps in one frame", {{"AaAa", "", "A"}, {"", "", ""}, {"", "", "A"}, {"", "", ""}}},
        {"a tap in the frame after a tap", {{"Aa", "", "A"}, {"Aa", "", ""}, {"", "", "A"}, {"", "", ""}}},
        {"three keys tapped in one frame",
         {{"BbAaCc", "", "B"}, {"", "", ""}, {"", "", "A"}, {"", "", ""}, {"", "", "C"}, {"", "", ""}}},
        {"a held key stays down while another is tapped",
         {{"A", "A", "A"}, {"Bb", "A", "AB"}, {"", "A", "A"}, {"R", "A", "A"}, {"a", "", ""}}},
        {"a key held after a tap waits for its turn",
         {{"BbA", "A", "B"}, {"", "A", ""}, {"", "A", "A"}, {"", "A", "A"}, {"a", "", ""}}},
        {"a key pressed before the last is let go shows with it",
         {{"A", "A", "A"}, {"B", "AB", "AB"}, {"a", "B", "B"}, {"", "B", "B"}, {"b", "", ""}}},
        {"two keys pressed in one frame and held: the second in its turn, with the first",
         {{"AB", "AB", "A"}, {"", "AB", "AB"}, {"a", "B", "B"}, {"b", "", ""}}},
        {"a key held through a stall is one press", {{"", "", ""}, {"ARRR", "A", "A"}, {"", "A", "A"}, {"a", "", ""}}},
    };
    const SDL_Scancode codes[] = {SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C};
    const SDL_Keycode keys[] = {SDLK_A, SDLK_B, SDLK_C};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        input_reset(false);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            const Frame &frame = c.frames[f];
            for (const char *e = frame.events; *e != '\0'; ++e) {
                const bool repeat = *e == 'R';
                const char key = repeat ? 'A' : *e;
                const int k = (key >= 'a' ? key - 'a' : key - 'A');
                const bool down = repeat || (key >= 'A' && key <= 'C');
                push_key(down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP, codes[k], keys[k], repeat);
            }
            for (int k = 0; k < 3; ++k) FakeDevices::keys[codes[k]] = strchr(frame.held, 'A' + k) != nullptr;
            pump_frame();
            host_frame_write(lanes_, floats_);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(lanes_[32 + codes[k]], strchr(frame.shown, 'A' + k) != nullptr ? 1 : 0)
                    << "frame " << f << " key " << static_cast<char>('A' + k);
            }
        }
    }
}

// SDL's X11 driver takes a key's release for its autorepeat when a press of
// the key follows within 2 ms of server time (the difference of the two
// times, unsigned, below 2). The hook moves every release 2 ms back, so a
// release and a press typed in the same millisecond stay two events; a
// press, and other events, are let on unchanged.
TEST(X11KeyReleases, AReleaseIsNeverPairedWithThePressAfterIt) {
    const unsigned long driver_pairs_within = 2;
    for (unsigned long at : {0ul, 1ul, 5000ul}) {
        SCOPED_TRACE(at);
        XEvent release = {};
        release.type = KeyRelease;
        release.xkey.time = at;
        EXPECT_TRUE(x11_key_release_hook(nullptr, &release));
        for (unsigned long press_at : {at, at + 1}) EXPECT_GE(press_at - release.xkey.time, driver_pairs_within);
    }
    XEvent press = {};
    press.type = KeyPress;
    press.xkey.time = 7;
    EXPECT_TRUE(x11_key_release_hook(nullptr, &press));
    EXPECT_EQ(press.xkey.time, 7ul);
    EXPECT_TRUE(x11_key_release_hook(nullptr, nullptr));
}

// In a live run Escape is only a key the guest reads; a replay run stops on
// it, and the quit flag then stays.
TEST_F(Input, EscapeIsAKeyInALiveRunAndStopsAReplayRun) {
    push_key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    pump_frame();
    EXPECT_EQ(key_lane(SDL_SCANCODE_ESCAPE), 1);
    EXPECT_EQ(lanes_[9], 0);
    EXPECT_EQ(lanes_[15] & 1, 0);
    runtime_clear_pump_mark();
    EXPECT_EQ(runtime_quit_requested(), 0);
    EXPECT_FALSE(logged("Talvex quit requested: Escape key"));

    input_set_escape_quits(true);
    push_key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);  // a repeat counts too
    runtime_clear_pump_mark();
    EXPECT_EQ(runtime_quit_requested(), 1);
    EXPECT_TRUE(logged("Talvex quit requested: Escape key"));
    runtime_clear_pump_mark();
    EXPECT_EQ(runtime_quit_requested(), 1);
    host_frame_write(lanes_, floats_);
    EXPECT_EQ(lanes_[9], 1);
    EXPECT_EQ(lanes_[15] & 1, 1);
    input_reset(false);  // graphics start-up: a live run again
    EXPECT_FALSE(input_state().escape_quits);
}

TEST_F(Input, FingersFillSevenSlotsAndTheEighthIsDropped) {
    for (SDL_FingerID id = 100; id < 108; ++id) push_finger(SDL_EVENT_FINGER_DOWN, id);
    pump_frame();
    const InputState &in = input_state();
    EXPECT_EQ(in.dropped_pointer_count, 1);
    EXPECT_EQ(in.pointer_count, 8);
    for (int32_t p = 1; p < 8; ++p) EXPECT_EQ(in.pointers[p].is_down, 1) << p;
    // Slot 3 lifts while slot 7 is held: the count stays 8.
    push_finger(SDL_EVENT_FINGER_UP, 102);
    push_finger(SDL_EVENT_FINGER_MOTION, 107, 0.25f, 0.25f);  // the dropped finger is unknown
    pump_frame();
    EXPECT_EQ(in.pointer_count, 8);
    EXPECT_EQ(in.dropped_pointer_count, 0);
    EXPECT_EQ(in.pointers[3].went_up, 1);
    EXPECT_EQ(in.pointers[3].is_down, 0);
    EXPECT_FLOAT_EQ(in.pointers[7].x, 640.0f);
}

TEST_F(Input, ALiftCountsThenFrees) {
    push_finger(SDL_EVENT_FINGER_DOWN, 7, 0.25f, 0.5f);
    pump_frame();
    const InputState &in = input_state();
    EXPECT_EQ(in.pointer_count, 2);
    EXPECT_FLOAT_EQ(in.pointers[1].x, 320.0f);
    EXPECT_FLOAT_EQ(in.pointers[1].y, 360.0f);
    push_finger(SDL_EVENT_FINGER_UP, 7, 0.5f, 0.5f);
    pump_frame();
    EXPECT_EQ(in.pointers[1].went_up, 1);
    EXPECT_EQ(in.pointers[1].is_down, 0);
    EXPECT_EQ(in.pointer_count, 2);
    EXPECT_FLOAT_EQ(in.pointers[1].dx, 320.0f);
    pump_frame();
    EXPECT_EQ(in.pointer_count, 1);
    EXPECT_EQ(in.pointers[1].went_up, 0);
}

TEST_F(Input, CancelledTouchStaysDown) {
    push_finger(SDL_EVENT_FINGER_DOWN, 9);
    push_finger(SDL_EVENT_FINGER_CANCELED, 9);
    pump_frame();
    pump_frame();
    EXPECT_EQ(input_state().pointers[1].is_down, 1);
    EXPECT_EQ(finger_slot_of(9), 0);
}

// A press and a quick move within one frame: that frame has the mouse where
// the button went down, the next where it has moved to.
TEST_F(Input, APressFrameHasThePressPosition) {
    const PointerSlot &mouse = input_state().pointers[0];
    FakeDevices::x = 100;
    FakeDevices::y = 200;
    pump_frame();
    const float press_x = mouse.x, press_y = mouse.y;
    FakeDevices::x = 300;
    FakeDevices::y = 250;
    pump_frame();
    const float moved_x = mouse.x, moved_y = mouse.y;
    ASSERT_NE(press_x, moved_x);

    SDL_Event press = {};
    press.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.down = true;
    press.button.x = 100;
    press.button.y = 200;
    push(press);
    FakeDevices::buttons = SDL_BUTTON_LMASK;
    pump_frame();
    EXPECT_EQ(mouse.went_down, 1);
    EXPECT_EQ(mouse.is_down, 1);
    EXPECT_EQ(mouse.x, press_x);
    EXPECT_EQ(mouse.y, press_y);
    pump_frame();
    EXPECT_EQ(mouse.x, moved_x);
    EXPECT_EQ(mouse.y, moved_y);
}

TEST_F(Input, MouseIsClampedToTheLogicalArea) {
    FakeDevices::x = -50;
    FakeDevices::y = 100;
    FakeDevices::buttons = SDL_BUTTON_LMASK;
    pump_frame();
    const PointerSlot &mouse = input_state().pointers[0];
    EXPECT_EQ(mouse.x, 0.0f);
    EXPECT_EQ(mouse.x_normalized, 0.0f);
    EXPECT_EQ(mouse.is_down, 1);
    FakeDevices::x = 5000;
    pump_frame();
    EXPECT_EQ(mouse.x, 1280.0f);
    EXPECT_EQ(mouse.x_normalized, 1.0f);
    EXPECT_EQ(mouse.dx, 1280.0f);
}

TEST_F(Input, F3RepeatTogglesOnce) {
    push_key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_F3, SDLK_F3);
    push_key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_F3, SDLK_F3, true);
    push_key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_F3, SDLK_F3, true);
    pump_frame();
    EXPECT_TRUE(perf_overlay_enabled());
    EXPECT_TRUE(logged("performance HUD on (F3 toggles)"));
    perf_overlay_reset();
}

TEST_F(Input, EveryHostFrameLane) {
    PresentationState &p = presentation();
    p.recording = {true, 1280, 720, 30};
    p.presented_frames = 45;
    push_finger(SDL_EVENT_FINGER_DOWN, 1, 0.5f, 0.25f);
    FakeDevices::x = 640;
    FakeDevices::y = 360;
    pump_frame();
    p.available_width = 1920;  // as the display's usable area would give it
    p.available_height = 1040;
    input_state().tick = 41;
    p.resized = true;
    for (int32_t &lane : lanes_) lane = 77;
    host_frame_write(lanes_, floats_);

    EXPECT_EQ(lanes_[0], 1500);  // 45 frames at 30 fps
    EXPECT_EQ(lanes_[19], 1500000);
    EXPECT_EQ(lanes_[7], 2);
    EXPECT_EQ(lanes_[8], 0);
    EXPECT_EQ(lanes_[9], 0);
    EXPECT_EQ(lanes_[10], 41);
    EXPECT_EQ(lanes_[11], 1);
    EXPECT_EQ(lanes_[12], 1920);
    EXPECT_EQ(lanes_[13], 1040);
    EXPECT_EQ(lanes_[14], 4);
    EXPECT_EQ(lanes_[15] & 9, 8);  // resized, no quit
    EXPECT_EQ(lanes_[16], 0);
    EXPECT_EQ(lanes_[22], 1280);
    EXPECT_EQ(lanes_[23], 720);
    EXPECT_EQ(lanes_[24], p.metrics.drawable_width);
    EXPECT_EQ(lanes_[25], p.metrics.drawable_height);
    EXPECT_EQ(lanes_[30], p.display_generation);
    EXPECT_EQ(lanes_[31], p.density_generation);
    for (int32_t lane : {1, 2, 3, 4, 5, 6, 20, 21, 26, 27, 28, 29, 576, 700, 767}) EXPECT_EQ(lanes_[lane], 0) << lane;
    EXPECT_EQ(lanes_[544], 0);  // mouse id
    EXPECT_EQ(lanes_[548], 1);  // slot 1 id
    EXPECT_EQ(lanes_[549], 1);  // is_down
    EXPECT_EQ(lanes_[550], 1);  // went_down
    EXPECT_EQ(lanes_[575], 0);  // slot 7 went_up
    EXPECT_EQ(lanes_[572], 7);  // slot 7 id
    EXPECT_FLOAT_EQ(floats_[0], 640.0f);
    EXPECT_FLOAT_EQ(floats_[1], 360.0f);
    EXPECT_FLOAT_EQ(floats_[4], 0.5f);
    EXPECT_FLOAT_EQ(floats_[6], 640.0f);  // slot 1 x
    EXPECT_FLOAT_EQ(floats_[7], 180.0f);
    EXPECT_FLOAT_EQ(floats_[48], p.metrics.content_scale);
    EXPECT_FLOAT_EQ(floats_[50], 1280.0f);
    EXPECT_FLOAT_EQ(floats_[51], 720.0f);
    EXPECT_FLOAT_EQ(floats_[54], p.metrics.safe.w);
    EXPECT_FLOAT_EQ(floats_[56], 1920.0f);
    EXPECT_EQ(floats_[63], 0.0f);

    host_frame_write(lanes_, floats_);
    EXPECT_EQ(lanes_[10], 42);
    EXPECT_EQ(lanes_[11], 0);  // the resized flag was taken
}

}  // namespace
}  // namespace talvex::test
