// Overhead rally's scene record, camera and track art. The scene is the
// race copied once per frame, so one frame is drawn from one consistent
// copy. The camera shows the 2560 x 1440 world in the centre game column at
// scale 0.9, following the focus car and stopping at the world's edges; it
// works in floats on a record reached through the key store by name. The
// visible-tile range decides how large the track picture is baked.
#include <cmath>

#include "guest/core/guest_text.h"
#include "guest/core/host_frame.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_screen.h"
#include "guest/guest_state.h"
#include "runtime/guest_functions.h"
#include "runtime/state_key.h"

namespace party_games {

namespace {

// These hashed names are the roots of the two records. A field's key is the root continued over
// the field name, leading dot included, so a renamed record or field changes the key and reads no
// longer reach what was written.
constexpr uint32_t kCamera = talvex::fnv1a("rally_scene_camera");
constexpr uint32_t kTiles = talvex::fnv1a("rally_scene_track_tiles");

// The centre game column of the design canvas.
constexpr float kColumnX = 464.0f, kColumnY = 132.0f, kColumnW = 1072.0f, kColumnH = 744.0f;
constexpr int32_t kTrackArtDesignSize = 2304;  // the world's width at the camera's scale
constexpr int32_t kMaxTileSteps = 64;
// An exclusive bound: a range is accepted when it is at most 16 tiles on each axis, so at most 256
// in all.
constexpr int32_t kMaxVisibleTiles = 17;
constexpr int32_t kRallyFinishedPhase = 2;  // the phase of a race that is over

float get(uint32_t record, const char *field) {
    return aot_f32_get(talvex::fnv1a_continue(record, field));
}

void set(uint32_t record, const char *field, float value) {
    aot_f32_set(talvex::fnv1a_continue(record, field), value);
}

void set_i32(uint32_t record, const char *field, int32_t value) {
    aot_i32_set(talvex::fnv1a_continue(record, field), value);
}

// One axis of the follow: the world centred when the view is wider than
// it, else the target centred and clamped into the world.
float follow_axis(float target, float view, float world_min, float world_max) {
    float span = world_max - world_min;
    // A view as wide as the world or wider would leave no room to clamp, so the spare is split
    // evenly. A world of 0 to 1000 under a view of 1200 gives an origin of -100.
    if (view >= span) return world_min - (view - span) / 2.0f;
    float origin = target - view / 2.0f;
    // The largest origin that keeps the far edge of the view inside the world. With a world of 0
    // to 2560 and a view of 1191 it is 1369, so a target at 100 gives 0 and a target at 2500 gives
    // 1369.
    float high = world_max - view;
    if (origin < world_min) return world_min;
    if (origin > high) return high;
    return origin;
}

// Whole tiles: 0 for values at or below 0.
int32_t floor_tiles(float v) {
    return v <= 0.0f ? 0 : static_cast<int32_t>(std::floor(v));
}

int32_t ceil_tiles(float v) {
    // Rounds up so that a partly covered tile still counts: 0.56 of a tile is 1.
    return v <= 0.0f ? 0 : static_cast<int32_t>(std::ceil(v));
}

void clear_tiles(uint32_t tiles) {
    set_i32(tiles, ".first_x", 0), set_i32(tiles, ".first_y", 0);
    set_i32(tiles, ".end_x", 0), set_i32(tiles, ".end_y", 0);
    set_i32(tiles, ".count", 0);
}

// One atlas, tried once more two folders up when the first load fails.
int32_t load_rally_atlas(const char *record, uint32_t path, uint32_t retry_path, int32_t columns, int32_t rows,
                         int32_t cell_w, int32_t cell_h) {
    // A non-zero result from either load counts as success. Both attempts use the same key, so
    // callers need not know which path worked.
    uint32_t key = talvex::fnv1a(record);
    if (ui_load_art_atlas(key, -1, 0, path, columns, rows, cell_w, cell_h) != 0) return 1;
    return ui_load_art_atlas(key, -1, 0, retry_path, columns, rows, cell_w, cell_h);
}

}  // namespace

uint32_t rally_camera_key(void) {
    return kCamera;
}

uint32_t rally_track_tiles_key(void) {
    return kTiles;
}

// Stores the bounds in a form the follow can rely on: a maximum below its minimum collapses onto
// it, a negative viewport size becomes 0, and a scale that is not positive, NaN included, becomes
// 1 because the view size divides by it.
void rally_camera_configure(uint32_t camera, float min_x, float min_y, float max_x, float max_y, float viewport_x,
                            float viewport_y, float viewport_w, float viewport_h, float scale) {
    set(camera, ".world_min_x", min_x);
    set(camera, ".world_min_y", min_y);
    set(camera, ".world_max_x", max_x < min_x ? min_x : max_x);
    set(camera, ".world_max_y", max_y < min_y ? min_y : max_y);
    set(camera, ".viewport_x", viewport_x);
    set(camera, ".viewport_y", viewport_y);
    set(camera, ".viewport_w", viewport_w < 0.0f ? 0.0f : viewport_w);
    set(camera, ".viewport_h", viewport_h < 0.0f ? 0.0f : viewport_h);
    set(camera, ".scale", scale > 0.0f ? scale : 1.0f);
    // Must come last, since the follow reads the bounds, viewport and scale just stored. It also
    // gives the origin a value before anyone asks for a screen position.
    rally_camera_follow(camera, min_x, min_y);
}

// Moves only the origin, one axis at a time, so the camera must have been configured first. The
// target is in world units and ends up in the middle of the view except near the world's edges.
void rally_camera_follow(uint32_t camera, float target_x, float target_y) {
    set(camera, ".origin_x",
        follow_axis(target_x, rally_camera_view_width(camera), get(camera, ".world_min_x"),
                    get(camera, ".world_max_x")));
    set(camera, ".origin_y",
        follow_axis(target_y, rally_camera_view_height(camera), get(camera, ".world_min_y"),
                    get(camera, ".world_max_y")));
}

// The width of world that fits the viewport, in world units: 1072 at scale 0.9 shows about 1191.
float rally_camera_view_width(uint32_t camera) {
    return get(camera, ".viewport_w") / get(camera, ".scale");
}

float rally_camera_view_height(uint32_t camera) {
    return get(camera, ".viewport_h") / get(camera, ".scale");
}

// Takes the world distance from the view's left edge, scales it and shifts it into the viewport.
// With the origin at 684.4, world x 1280 lands at 464 + 595.6 * 0.9, or 1000, the middle of the
// column.
float rally_camera_screen_x(uint32_t camera, float world_x) {
    return get(camera, ".viewport_x") + (world_x - get(camera, ".origin_x")) * get(camera, ".scale");
}

float rally_camera_screen_y(uint32_t camera, float world_y) {
    return get(camera, ".viewport_y") + (world_y - get(camera, ".origin_y")) * get(camera, ".scale");
}

// Rewrites the whole record and puts the origin back at the world's minimum corner, so a follow
// has to come after it, not before.
void rally_camera_setup(void) {
    rally_camera_configure(kCamera, 0.0f, 0.0f, static_cast<float>(kRallyWorldW), static_cast<float>(kRallyWorldH),
                           kColumnX, kColumnY, kColumnW, kColumnH, kRallyCameraScale);
}

// The viewer's own car if it is in the race, else the lowest-numbered car that is, else car 0, so
// the result is usable as an index even when the mask is empty.
int32_t rally_scene_focus_car(void) {
    if (ui_mask_has_seat(rally_scene_active_mask, rally_scene_viewer) != 0) return rally_scene_viewer;
    for (int32_t car = 0; car < kRallyCars; ++car) {
        if (ui_mask_has_seat(rally_scene_active_mask, car) != 0) return car;
    }
    return 0;
}

// Builds the camera from scratch out of the staged copy, so it depends on no earlier camera call.
// It needs rally_scene_stage to have run for the frame, as the positions and the mask come from
// there.
void rally_camera_focus(void) {
    rally_camera_setup();
    int32_t car = rally_scene_focus_car();
    rally_camera_follow(kCamera, static_cast<float>(rally_scene_x[car]), static_cast<float>(rally_scene_y[car]));
}

// Refocuses on each call, which lets a caller convert a position without preparing the camera and
// undoes the centring left behind by rally_track_tile_count.
float rally_car_screen_x(float world_x) {
    rally_camera_focus();
    return rally_camera_screen_x(kCamera, world_x);
}

float rally_car_screen_y(float world_y) {
    rally_camera_focus();
    return rally_camera_screen_y(kCamera, world_y);
}

// Finds the tiles the view touches as a half-open range, first included and end excluded, and
// doubles the tile size until the range is small enough. For the view centred on the world with
// 64-unit tiles and no margin, x spans 10 to 30, which is too many; at 128 it spans 5 to 15 and y
// 2 to 9, giving a count of 70 after one step.
void rally_tiles_visible_range(uint32_t tiles, uint32_t camera, float tile_size, int32_t margin) {
    // The range is emptied and marked as failed first, so a caller that reads it after an early
    // return finds no tiles. Status is -1 for a bad tile size, -2 when doubling ran out and 0 for
    // a usable range.
    clear_tiles(tiles);
    aot_f32_set(talvex::fnv1a_continue(tiles, ".effective_tile_world_size"), 0.0f);
    set_i32(tiles, ".coarsening_steps", 0);
    set_i32(tiles, ".status", -1);
    // Written as a negated comparison so that NaN is refused as well.
    if (!(tile_size > 0.0f)) return;
    int32_t m = margin < 0 ? 0 : (margin > 2 ? 2 : margin);
    float min_x = get(camera, ".world_min_x"), min_y = get(camera, ".world_min_y");
    float span_x = get(camera, ".world_max_x") - min_x, span_y = get(camera, ".world_max_y") - min_y;
    float origin_x = get(camera, ".origin_x"), origin_y = get(camera, ".origin_y");
    float view_w = rally_camera_view_width(camera), view_h = rally_camera_view_height(camera);
    float s = tile_size;
    for (int32_t step = 0; step < kMaxTileSteps; ++step) {
        int32_t tiles_x = ceil_tiles(span_x / s), tiles_y = ceil_tiles(span_y / s);
        int32_t first_x = floor_tiles((origin_x - min_x) / s) - m, first_y = floor_tiles((origin_y - min_y) / s) - m;
        int32_t end_x = ceil_tiles((origin_x + view_w - min_x) / s) + m;
        int32_t end_y = ceil_tiles((origin_y + view_h - min_y) / s) + m;
        // The margin can push the range past the world, so it is cut back to tiles that exist.
        if (first_x < 0) first_x = 0;
        if (first_y < 0) first_y = 0;
        if (end_x > tiles_x) end_x = tiles_x;
        if (end_y > tiles_y) end_y = tiles_y;
        if (end_x - first_x < kMaxVisibleTiles && end_y - first_y < kMaxVisibleTiles) {
            set_i32(tiles, ".first_x", first_x), set_i32(tiles, ".first_y", first_y);
            set_i32(tiles, ".end_x", end_x), set_i32(tiles, ".end_y", end_y);
            set_i32(tiles, ".count", (end_x - first_x) * (end_y - first_y));
            aot_f32_set(talvex::fnv1a_continue(tiles, ".effective_tile_world_size"), s);
            set_i32(tiles, ".coarsening_steps", step);
            set_i32(tiles, ".status", 0);
            return;
        }
        s = 2.0f * s;
    }
    aot_f32_set(talvex::fnv1a_continue(tiles, ".effective_tile_world_size"), s);
    set_i32(tiles, ".coarsening_steps", kMaxTileSteps);
    set_i32(tiles, ".status", -2);
}

// Asks for tiles as wide as the world, so the whole track is one tile and the count is 1. The
// range is written by key and read back by name. The shared camera is left centred on the world.
int32_t rally_track_tile_count(void) {
    rally_camera_setup();
    rally_camera_follow(kCamera, kRallyWorldW / 2.0f, kRallyWorldH / 2.0f);
    rally_tiles_visible_range(kTiles, kCamera, static_cast<float>(kRallyWorldW), 0);
    return rally_scene_track_tiles::status == 0 ? rally_scene_track_tiles::count : 0;
}

// Limits a picture's side by how many pictures are needed: up to 4 may be 2048, up to 16 are held
// to 1024, up to 64 to 512, and more to 256. A size of 300 at scale 2 with 8 tiles gives 600,
// while 600 at the same scale gives 1024. Arguments below 1 give 0.
int32_t rally_art_size_cap(int32_t size, int32_t raster_scale, int32_t tile_count) {
    if (size < 1 || raster_scale < 1 || tile_count < 1) return 0;
    int32_t count = tile_count > 256 ? 256 : tile_count;
    int32_t cap = count < 5 ? 2048 : (count <= 16 ? 1024 : (count <= 64 ? 512 : 256));
    int64_t scaled = static_cast<int64_t>(size) * raster_scale;
    if (2048 / raster_scale < size || scaled >= cap) return cap;
    return static_cast<int32_t>(scaled);
}

// The raster scale is rounded up to a whole number, so 1.5 bakes at 2, and one of 64 or more falls
// back to 1. With a single tile the result is 2048 at any scale, because the design size of 2304
// is already over that cap.
int32_t rally_track_art_width(void) {
    float raster = host_frame_raster_scale();
    int32_t r = 1;
    // A raster scale that is not a positive number (NaN included) bakes at 1.
    if (raster > 0.0f && raster < 64.0f) r = static_cast<int32_t>(std::ceil(raster));
    if (r < 1) r = 1;
    return rally_art_size_cap(kTrackArtDesignSize, r, rally_track_tile_count());
}

void rally_scene_build_track_art(void) {
    using guest::text_key;
    int32_t w = rally_track_art_width();
    // Keeps the world's 16 to 9 shape: a width of 2048 gives a height of 1152.
    int32_t h = static_cast<int32_t>(static_cast<int64_t>(w) * 720 / 1280);
    int32_t track = load_rally_atlas("rally_scene_track_art", text_key("assets/art/canonical/gameplay/overhead_rally_track.svg"),
                                     text_key("../../assets/art/canonical/gameplay/overhead_rally_track.svg"), 1, 1, w, h);
    int32_t cars = load_rally_atlas("rally_scene_car_art", text_key("assets/art/canonical/gameplay/overhead_rally_cars.svg"),
                                    text_key("../../assets/art/canonical/gameplay/overhead_rally_cars.svg"), 4, 2, 256, 128);
    int32_t ui = load_rally_atlas("rally_scene_ui_art", text_key("assets/art/canonical/gameplay/overhead_rally_ui.svg"),
                                  text_key("../../assets/art/canonical/gameplay/overhead_rally_ui.svg"), 6, 2, 128, 128);
    // All three loads are attempted even if one fails, but the art counts as ready only when each
    // succeeded.
    rally_scene_art_ready = track != 0 && cars != 0 && ui != 0 ? 1 : 0;
}

// Copies the live race into the scene globals that the camera and the queries below read. Call it
// before them in a frame, or they answer from the previous copy.
void rally_scene_stage(int32_t viewer, int32_t can_rematch) {
    rally_scene_ready = rally_phase == 1 || rally_phase == 2 ? 1 : 0;
    rally_scene_viewer = viewer;
    rally_scene_phase = rally_phase;
    rally_scene_turn = rally_turn_rounded();
    rally_scene_active_mask = rally_active_mask;
    rally_scene_active_count = rally_active_count;
    rally_scene_winner_mask = rally_winner_mask;
    rally_scene_countdown = rally_countdown;
    rally_scene_can_rematch = can_rematch != 0 ? 1 : 0;
    for (int32_t car = 0; car < kRallyCars; ++car) {
        bool racing = rally_active[car] != 0;
        // A car out of the race is staged as zeros, so values left over from an earlier race
        // cannot show.
        rally_scene_x[car] = racing ? rally_x[car] : 0;
        rally_scene_y[car] = racing ? rally_y[car] : 0;
        rally_scene_heading[car] = racing ? rally_heading[car] : 0;
        rally_scene_speed[car] = racing ? rally_speed[car] : 0;
        rally_scene_lap[car] = racing ? rally_lap[car] : 0;
        rally_scene_checkpoint[car] = racing ? rally_checkpoint[car] : 0;
        rally_scene_collision[car] = racing ? rally_collision[car] : 0;
        rally_scene_input[car] = racing ? rally_input[car] : 0;
    }
}

int32_t rally_scene_has_car(int32_t car) {
    return ui_mask_has_seat(rally_scene_active_mask, car);
}

// Ranks from the staged arrays rather than the live ones, so the place agrees with the positions
// drawn in the same frame.
int32_t rally_scene_place(int32_t car) {
    return rally_place_among(car, rally_scene_active_mask, rally_scene_winner_mask, rally_scene_lap,
                             rally_scene_checkpoint, rally_scene_x, rally_scene_y);
}

// While racing, the lap the car is on; once the race is over, the laps it
// completed, so a car that finished behind the winner shows its own count.
int32_t rally_scene_lap_shown(int32_t car) {
    if (car < 0 || car >= kRallyCars) return 1;
    // The stored lap counts completed laps, so 0 shows as 1 during the race. A car with 3 laps
    // done would show 4, hence the cap at 3.
    int32_t lap = rally_scene_lap[car] + (rally_scene_phase == kRallyFinishedPhase ? 0 : 1);
    return lap > 3 ? 3 : lap;
}

// Falls back to car 0 when the viewer has no car, whereas the camera falls back to the
// lowest-numbered car in the race.
int32_t rally_scene_shown_car(void) {
    return rally_scene_has_car(rally_scene_viewer) != 0 ? rally_scene_viewer : 0;
}

}  // namespace party_games
