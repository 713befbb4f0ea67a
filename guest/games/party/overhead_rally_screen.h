// What overhead rally's host screen shares between its presentation, scene,
// camera, renderer and local input: the presentation's cues and reads, the
// camera record's operations, the scene's reads and where the controls lie
// on the design canvas.
#pragma once

#include <cstdint>

namespace party_games {

inline constexpr int32_t kRallyCars = 8;
inline constexpr int32_t kRallyWorldW = 2560;
inline constexpr int32_t kRallyWorldH = 1440;
inline constexpr float kRallyCameraScale = 0.9f;

// Presentation cues (rally_presentation_event_stage), each with a priority.
enum RallyCue : int32_t {
    kRallyCueNone = 0,
    kRallyCueOffRoad = 5,
    kRallyCueBump = 6,
    kRallyCueCheckpoint = 7,
    kRallyCueNextLap = 8,
    kRallyCueFinished = 9,
    kRallyCueRematch = 10,
    kRallyCueMovingUp = 11,
    kRallyCuePassed = 12,
};

// Car status the screen shows (rally_present_status): 0 idle, 1 racing,
// 2 turning left, 3 turning right, 4 braking, 5..12 the cues.
enum RallyStatus : int32_t {
    kRallyStatusIdle = 0,
    kRallyStatusRacing = 1,
    kRallyStatusLeft = 2,
    kRallyStatusRight = 3,
    kRallyStatusBraking = 4,
};

// Controls of the host's car, as input bits.
inline constexpr int32_t kRallyControlLeft = 1;
inline constexpr int32_t kRallyControlRight = 2;
inline constexpr int32_t kRallyControlBrake = 4;

// Presentation (overhead_rally_present.cpp).
// Takes an observation of the race: 1 taken, 0 refused (bad identity, an
// older epoch, or the same race not advanced). A new race clears first.
int32_t rally_present_accept(int32_t epoch, int32_t tick_id, int32_t seed, int32_t phase, int32_t countdown,
                             int32_t winner_mask);
void rally_present_clear(void);
void rally_present_car(int32_t car, int32_t active, int32_t x, int32_t y, int32_t heading, int32_t speed, int32_t lap,
                       int32_t checkpoint, int32_t collision_sequence, int32_t input);
// Places, the finish cues and the end of a first observation.
void rally_present_settle(void);
// Raises a cue on a car unless a running one has a higher priority.
void rally_present_event(int32_t car, int32_t kind);
int32_t rally_reduced_motion(void);
int32_t rally_present_shown_input(int32_t car);
// -1 steering left, 1 right, 0 neither (the shown input).
int32_t rally_present_steer(int32_t car);
int32_t rally_present_status(int32_t car);
int32_t rally_present_place(int32_t car);
int32_t rally_present_skid(int32_t car);
int32_t rally_present_lean(int32_t car);
int32_t rally_present_collision_active(int32_t car);
int32_t rally_finish_ticks(int32_t car);
int32_t rally_presentation_is_winner(int32_t car);
// Contacts between two collision sequences (mod 32768); 0 for a jump back
// or one of half the range or more.
int32_t rally_sequence_distance(int32_t old_sequence, int32_t new_sequence);

// Camera and track art (overhead_rally_scene.cpp). A camera or tile record
// is passed by the state key of its name; its fields are the f32 (camera)
// or i32 and f32 (tiles) scalars under that name.
void rally_camera_configure(uint32_t camera, float min_x, float min_y, float max_x, float max_y, float viewport_x,
                            float viewport_y, float viewport_w, float viewport_h, float scale);
void rally_camera_follow(uint32_t camera, float target_x, float target_y);
float rally_camera_view_width(uint32_t camera);
float rally_camera_view_height(uint32_t camera);
float rally_camera_screen_x(uint32_t camera, float world_x);
float rally_camera_screen_y(uint32_t camera, float world_y);
// The rally's camera on the centre game column at scale 0.9.
void rally_camera_setup(void);
int32_t rally_scene_focus_car(void);
// Sets the camera up and follows the focus car.
void rally_camera_focus(void);
float rally_car_screen_x(float world_x);
float rally_car_screen_y(float world_y);
void rally_tiles_visible_range(uint32_t tiles, uint32_t camera, float tile_size, int32_t margin);
int32_t rally_track_tile_count(void);
int32_t rally_art_size_cap(int32_t size, int32_t raster_scale, int32_t tile_count);
// The track picture's baked width; its height is width * 720 / 1280.
int32_t rally_track_art_width(void);
uint32_t rally_camera_key(void);
uint32_t rally_track_tiles_key(void);

// Scene reads (overhead_rally_scene.cpp).
int32_t rally_scene_has_car(int32_t car);
int32_t rally_scene_place(int32_t car);
// The lap the car is on (1..3), or the laps it completed once the race is
// over (0..3).
int32_t rally_scene_lap_shown(int32_t car);
// The car the panels show: the viewer when it races, else car 0.
int32_t rally_scene_shown_car(void);

// Screen (overhead_rally_render.cpp).
void rally_draw_world(void);
void rally_draw_standings(void);
void rally_draw_side_panel(void);
void rally_draw_controls(void);
uint32_t rally_status_text(int32_t car);
// A line between two design-canvas points, mapped to the window.
void rally_draw_line(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
int32_t rally_heading_degrees(int32_t heading);

// Layout and local input (overhead_rally_input.cpp).
// The left (1), right (2) or brake (4) control's rectangle becomes the
// kit's current layout rectangle.
void rally_layout_hud_card(int32_t control);
int32_t rally_control_at(float design_x, float design_y);
int32_t rally_control_held(int32_t control);

}  // namespace party_games
