// Overhead rally (game id 10): the host's screen, and the race with its
// input scheduler and track.
#pragma once

#include <cstdint>

namespace party_games {

// --- The host's screen (overhead_rally_present, _scene, _render and
// _input; overhead_rally_screen.h holds what they share).
// Every steering slot free.
void rally_scene_clear_pointers(void);
// The host's controls let go: no pointer on them, nothing latched and no
// turn sent. Every race starts so, whatever was held as the last one ended.
void rally_release_host_controls(void);
// The presentation back to no race, with reduced motion stored.
void rally_present_reset(int32_t reduced_motion);
// Copies the race into the scene record for one frame, for the viewer car.
void rally_scene_stage(int32_t viewer, int32_t can_rematch);
// The rally screen: world view, race panel, status panel and controls.
void rally_render(int32_t font);
// Loads the track, car and UI art, once the display size is known.
void rally_scene_build_track_art(void);
// The steering slot 0..2 holding a host-frame pointer, or -1.
int32_t rally_pointer_index(int32_t pointer);
// A pointer pressed on a control takes a free slot (or its own).
void rally_steer_pointer_capture(int32_t pointer, float design_x, float design_y);
// A held pointer's control follows it (0 once it slides off the controls).
void rally_pointer_steer(int32_t pointer, float design_x, float design_y);
// Frees a held pointer's slot.
void rally_scene_release_pointer(int32_t pointer);
// The input 0..6 of the held controls: 1 left, 2 right (neither when both
// are held), plus 4 brake.
int32_t rally_latch_buttons(void);
// Shows a car's pressed input at once, until the race's input equals it.
void rally_presentation_set_intent(int32_t car, int32_t input);
void rally_presentation_set_reduced_motion(int32_t reduced_motion);
// Ages the cues and the collision and finish timers by one tick.
void rally_presentation_step(void);
// 1 when no car shows a cue, a bump or the winner's finish pulse.
int32_t rally_present_settled(void);
// Observes the race after its tick: 1 when a new observation was taken.
int32_t rally_present_update(void);
// --- end of the host's screen

// --- The race (overhead_rally_scheduler, _track, _rules, _snapshot and
// _contract): game id 10, two to eight cars on a fixed track, simulated on
// the host in 32-bit integers, one tick a frame; every seat steers by
// inputs it sends for future scheduler ticks.

// Input scheduler (overhead_rally_scheduler.cpp). Seats submit (seat, epoch,
// sequence, tick, buttons, axes) for ticks tick + delay .. tick + 240; an
// entry becomes the seat's current input when its tick comes.
void rally_scheduler_reset(void);
// 0 started, 1 refused (a rate outside 1..1000, delay outside 1..240, seats
// outside 1..8).
int32_t rally_scheduler_start(int32_t rate_a, int32_t rate_b, int32_t rate_c, int32_t delay, int32_t seats);
// Loads every seat from the six exchange arrays named by their state keys:
// 0 loaded, 1 refused.
int32_t rally_scheduler_load_seats(int32_t session_number, int32_t tick, int32_t count, uint32_t buttons_key,
                                   uint32_t axis_x_key, uint32_t axis_y_key, uint32_t sequences_key,
                                   uint32_t epochs_key, uint32_t active_key);
// 0 queued or an exact repeat, 2 refused.
int32_t rally_scheduler_submit(int32_t seat, int32_t epoch, int32_t sequence, int32_t tick, int32_t buttons,
                               int32_t axis_x, int32_t axis_y);
// Drops any pending entry of the identity and refuses it for good.
void rally_scheduler_quarantine(int32_t seat, int32_t epoch, int32_t sequence);
// The next tick and the entries due at it: 0, or 1 refused.
int32_t rally_scheduler_advance(void);
// A new epoch for every seat, nothing queued: 0, or 1 refused.
int32_t rally_scheduler_end_epoch(void);
// A new epoch for one seat, which may submit (active 1) or not: 0 / 1.
int32_t rally_scheduler_set_seat_active(int32_t seat, int32_t active);
int32_t rally_scheduler_seat_leave(int32_t seat);
int32_t rally_scheduler_seat_join(int32_t seat);
// Element 0 of the three arrays named by their keys = the seat's input now
// in effect: 0, or 1 refused.
int32_t rally_scheduler_read_current(int32_t seat, uint32_t buttons_key, uint32_t axis_x_key, uint32_t axis_y_key);
// The seat's epoch; 0 for a seat outside the started seats.
int32_t rally_scheduler_seat_epoch(int32_t seat);
int32_t rally_scheduler_current_tick(void);
// The turn a seat on this computer asks for: the smallest multiple of 6 at
// least 12 ticks ahead of the scheduler tick.
int32_t rally_turn_rounded(void);

// Track (overhead_rally_track.cpp), in world units.
// 1 when the point is within 150 units of a centre-line segment.
int32_t rally_on_track(int32_t x, int32_t y);
// 1 when the point is within w of the segment, measured against its larger
// extent (so slanted segments are narrower).
int32_t rally_near_segment(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w);
// 1 inside checkpoint zone 0, 1 or 2 (any other zone is zone 3).
int32_t rally_in_checkpoint_zone(int32_t x, int32_t y, int32_t zone);
// Waypoint n's y (0..11; 340 for any other n).
int32_t rally_waypoint_y(int32_t n);
int32_t rally_abs(int32_t v);

// Race (overhead_rally_rules.cpp). Inputs 0..6: 1 steer left, 2 steer
// right, 4 brake (3 brakes without steering).
inline constexpr int32_t kRallyViewWords = 57;
// 1 started, 0 refused (seed or epoch below 1, a mask that is not seats
// 0..count - 1 for 2..8 cars).
int32_t rally_start_race(int32_t seed, int32_t mask, int32_t count, int32_t epoch);
void rally_reset(void);
// One simulation tick: 1 simulated, 0 not (no race, or a desync).
int32_t rally_tick(void);
// Command 15: 0 taken; 8 no race or an input outside 0..6, 5 not a car, 7
// a stale epoch, bad sequence or turn, or a submission the scheduler refused.
int32_t rally_apply_input(int32_t epoch, int32_t sequence, int32_t turn, int32_t seat, int32_t input);
// The seat's phone left or came back: 1 done, 0 not.
int32_t rally_seat_disconnect(int32_t seat);
int32_t rally_seat_reconnect(int32_t seat);
// The heading table: about 256 x cosine and sine of heading x 11.25 degrees,
// any heading taken modulo 32.
int32_t rally_heading_x(int32_t heading);
int32_t rally_heading_y(int32_t heading);
int32_t rally_input_valid(int32_t value);
int32_t rally_input_steers_left(int32_t input);
int32_t rally_input_steers_right(int32_t input);
int32_t rally_seat_bit(int32_t seat);
int32_t rally_mask_matches_count(int32_t mask, int32_t count);

// The race's running order (overhead_rally_places.cpp): place 1..8 of a car
// among the cars of the mask from laps, checkpoints and the way toward the
// next checkpoint zone, the lower seat ahead on equal progress and the
// winners sharing place 1; 0 when the car is not in the mask.
int32_t rally_place_among(int32_t car, int32_t active_mask, int32_t winner_mask, const int32_t *lap,
                          const int32_t *checkpoint, const int32_t *x, const int32_t *y);
// The place of a car of the race as it stands.
int32_t rally_race_place(int32_t car);

// State hash and view (overhead_rally_snapshot.cpp).
uint32_t rally_state_hash(void);
// The 57 words every car's seat sees; 0 (no words) for a seat that is no car.
int32_t rally_build_snapshot(int32_t seat);
// Heading, speed, lap, checkpoint, collision, active and collision sequence
// of a car packed in one word.
int32_t rally_car_word(int32_t car);
// h = 37 revision + 23, then h = 43 h + word over the 57 words; 0 when the
// seat has no words.
uint32_t rally_snapshot_hash(int32_t seat, int32_t revision);

}  // namespace party_games
