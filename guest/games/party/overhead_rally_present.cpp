// Overhead rally's presentation layer: observes the race once per tick and
// turns its changes into what the host's screen shows beyond positions:
// short cues per car (off road, bump, checkpoint, next lap, finished,
// rematch, moving up, passed) with priorities, running places, the collision
// flash, the winner's pulse, and the host's pressed buttons shown before the
// race applies them. It never changes the race.
#include "guest/core/ui/integer_helpers.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_screen.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

// Durations count calls of rally_presentation_step: a cue or collision flash gets 36 and the
// winner's pulse 72, or 12 for either with reduced motion.
constexpr int32_t kCueTicks = 36;
constexpr int32_t kPulseTicks = 72;
constexpr int32_t kReducedTicks = 12;
constexpr int32_t kFinished = 2;
constexpr int32_t kSequenceRange = 32768;

bool is_car(int32_t car) {
    return car >= 0 && car < kRallyCars;
}

// Higher numbers win: rally_present_event lets a new cue replace a running one of equal or lower
// priority. A bump (90) cuts off a next-lap cue (80), while an off-road cue (60) raised during
// that lap cue is dropped, not queued.
int32_t cue_priority(int32_t kind) {
    switch (kind) {
        case kRallyCueOffRoad: return 60;
        case kRallyCueBump: return 90;
        case kRallyCueCheckpoint: return 70;
        case kRallyCueNextLap: return 80;
        case kRallyCueFinished: return 100;
        case kRallyCueRematch: return 85;
        case kRallyCueMovingUp: return 40;
        case kRallyCuePassed: return 30;
        default: return 0;
    }
}

// Read when a cue or flash begins and stored with it, so a later change of the setting reaches a
// running one only through rally_presentation_set_reduced_motion.
int32_t cue_ticks(void) {
    return rally_presentation_reduced_motion != 0 ? kReducedTicks : kCueTicks;
}

int32_t pulse_ticks(void) {
    return rally_presentation_reduced_motion != 0 ? kReducedTicks : kPulseTicks;
}

// The age test matters besides the stage: cutting a duration to 12 when the age is already 20 ends
// the cue at once for this test, although its stage stays set until the next step clears it.
bool cue_running(int32_t car) {
    return rally_presentation_event_stage[car] != 0 &&
           rally_presentation_event_age[car] < rally_presentation_event_duration[car];
}

int32_t cut_to_reduced(int32_t ticks) {
    return ticks > kReducedTicks ? kReducedTicks : ticks;
}

// Zero means "none" in these arrays: stage 0 is no cue, place 0 is unplaced, and collision_seen 0
// stops the next contact count from measuring against a sequence that was never observed. A
// pending intent is dropped as well.
void clear_car(int32_t car) {
    rally_presentation_active[car] = 0;
    rally_presentation_x[car] = rally_presentation_y[car] = 0;
    rally_presentation_heading[car] = rally_presentation_speed[car] = 0;
    rally_presentation_lap[car] = rally_presentation_checkpoint[car] = 0;
    rally_presentation_collision_id[car] = rally_presentation_collision_seen[car] = 0;
    rally_presentation_collision_count[car] = rally_presentation_collision_ticks[car] = 0;
    rally_presentation_finish_ticks[car] = rally_presentation_input_state[car] = 0;
    rally_presentation_intent[car] = rally_presentation_intent_active[car] = 0;
    rally_presentation_offroad[car] = rally_presentation_positions[car] = 0;
    rally_presentation_event_stage[car] = rally_presentation_event_age[car] = 0;
    rally_presentation_event_duration[car] = 0;
}

// Cues of a car seen again in the same race: lap or checkpoint, leaving
// the road, and contacts begun since the last observation.
void raise_change_cues(int32_t car, int32_t lap, int32_t checkpoint, bool on_road, int32_t sequence) {
    // The comparisons read what the previous observation stored, so this has to run before
    // rally_present_car overwrites the car's entries.
    bool next_lap = lap > rally_presentation_lap[car];
    bool next_zone = checkpoint != rally_presentation_checkpoint[car];
    bool left_road = !on_road && rally_presentation_offroad[car] == 0;
    int32_t contacts = rally_presentation_collision_seen[car] != 0
                           ? rally_sequence_distance(rally_presentation_collision_id[car], sequence)
                           : 0;
    // A new lap takes precedence over a changed checkpoint, so an observation in which both differ
    // raises one lap cue instead of two progress cues.
    if (next_lap) {
        rally_present_event(car, kRallyCueNextLap);
    } else if (next_zone) {
        rally_present_event(car, kRallyCueCheckpoint);
    }
    if (left_road) rally_present_event(car, kRallyCueOffRoad);
    // The flash and the count change only when the sequence moved forward. Several contacts
    // between two observations add their full number to the count but start one flash and one cue.
    if (contacts <= 0) return;
    rally_presentation_collision_count[car] += contacts;
    rally_presentation_collision_ticks[car] = cue_ticks();
    rally_present_event(car, kRallyCueBump);
}

}  // namespace

// The order is fixed: rally_present_accept decides whether this is news and whether it opens a
// race, rally_present_car compares each car with its old copy and then replaces it, and
// rally_present_settle ranks the cars once every copy is current. With no race (phase 0) nothing
// is touched, so the last observation stays on show.
int32_t rally_present_update(void) {
    if (rally_phase == 0) return 0;
    if (rally_present_accept(rally_session_epoch, rally_simulation_ticks, rally_seed, rally_phase, rally_countdown,
                             rally_winner_mask) == 0) {
        return 0;
    }
    // Set after the accept step, which zeroes the count when it clears the state for a new race.
    rally_presentation_count = rally_active_count;
    for (int32_t car = 0; car < kRallyCars; ++car) {
        rally_present_car(car, rally_active[car], rally_x[car], rally_y[car], rally_heading[car], rally_speed[car],
                          rally_lap[car], rally_checkpoint[car], rally_collision_sequence[car], rally_input[car]);
    }
    rally_present_settle();
    return 1;
}

// Gatekeeper for one observation, identified by epoch, tick and seed. Within a race the tick must
// grow: after tick 100, a second call with 100 returns 0, so no change is cued twice. A higher
// epoch, another seed, or a finished race back in phase 1 counts as a new race; it wipes the old
// state and may start at a lower tick. A lower epoch is refused whatever its seed.
int32_t rally_present_accept(int32_t epoch, int32_t tick_id, int32_t seed, int32_t phase, int32_t countdown,
                             int32_t winner_mask) {
    if (epoch < 1 || tick_id < 0 || seed < 1) return 0;
    rally_presentation_first_observation = rally_presentation_has_identity == 0 ? 1 : 0;
    rally_presentation_rematch_pending = 0;
    if (rally_presentation_has_identity != 0) {
        if (epoch < rally_presentation_epoch) return 0;
        // Must be worked out before rally_present_clear zeroes the stored phase. The pending flag
        // is likewise set after the clear, which would otherwise erase it.
        bool rematch = rally_presentation_phase == kFinished && phase == 1;
        bool new_race = epoch > rally_presentation_epoch || seed != rally_presentation_seed || rematch;
        if (!new_race && tick_id <= rally_presentation_tick_id) return 0;
        if (new_race) {
            rally_present_clear();
            rally_presentation_first_observation = 1;
            rally_presentation_rematch_pending = rematch ? 1 : 0;
        }
    }
    rally_presentation_has_identity = 1;
    rally_presentation_epoch = epoch;
    rally_presentation_tick_id = tick_id;
    rally_presentation_seed = seed;
    rally_presentation_phase = phase;
    rally_presentation_countdown = countdown;
    rally_presentation_winner_mask = winner_mask;
    return 1;
}

// Forgets the race but keeps the reduced-motion flag, which is a setting and must survive the
// change from one race to the next.
void rally_present_clear(void) {
    rally_presentation_has_identity = 0;
    rally_presentation_epoch = 0;
    rally_presentation_tick_id = -1;
    rally_presentation_seed = rally_presentation_phase = rally_presentation_countdown = 0;
    rally_presentation_winner_mask = rally_presentation_count = 0;
    rally_presentation_first_observation = 1;
    rally_presentation_rematch_pending = 0;
    rally_presentation_finish_observed = 0;
    for (int32_t car = 0; car < kRallyCars; ++car) clear_car(car);
}

void rally_present_reset(int32_t reduced_motion) {
    rally_presentation_reduced_motion = reduced_motion != 0 ? 1 : 0;
    rally_present_clear();
}

// Replaces one car's copy of the race and raises the cues that follow from that car alone. Cues
// that depend on the other cars, such as a change of place, wait for rally_present_settle.
void rally_present_car(int32_t car, int32_t active, int32_t x, int32_t y, int32_t heading, int32_t speed, int32_t lap,
                       int32_t checkpoint, int32_t collision_sequence, int32_t input) {
    if (!is_car(car)) return;
    // Read before the copy is overwritten: it separates a car that was already racing, whose
    // changes earn cues, from one that has just come back, whose old lap and position were zeroed.
    bool was_active = rally_presentation_active[car] != 0;
    if (active == 0) {
        // A car out of the race shows nothing of it; its cues, timers and
        // intent run on.
        rally_presentation_active[car] = 0;
        rally_presentation_x[car] = rally_presentation_y[car] = 0;
        rally_presentation_heading[car] = rally_presentation_speed[car] = 0;
        rally_presentation_lap[car] = rally_presentation_checkpoint[car] = 0;
        rally_presentation_input_state[car] = rally_presentation_offroad[car] = 0;
        rally_presentation_positions[car] = 0;
        rally_presentation_collision_id[car] = collision_sequence;
        rally_presentation_collision_seen[car] = 1;
        return;
    }
    bool on_road = rally_on_track(x, y) != 0;
    if (rally_presentation_first_observation == 0 && was_active) {
        raise_change_cues(car, lap, checkpoint, on_road, collision_sequence);
    }
    rally_presentation_active[car] = 1;
    rally_presentation_x[car] = x, rally_presentation_y[car] = y;
    rally_presentation_heading[car] = heading, rally_presentation_speed[car] = speed;
    rally_presentation_lap[car] = lap, rally_presentation_checkpoint[car] = checkpoint;
    rally_presentation_collision_id[car] = collision_sequence;
    rally_presentation_collision_seen[car] = 1;
    rally_presentation_input_state[car] = input;
    rally_presentation_offroad[car] = on_road ? 0 : 1;
    // Once the race reports the pressed input, the prediction has done its work and the display
    // follows the race again. Until they match, the intent keeps being shown.
    if (rally_presentation_intent_active[car] != 0 && rally_presentation_intent[car] == input) {
        rally_presentation_intent_active[car] = 0;
    }
    // A car that joins or returns during a race gets this cue here, because its stored place is 0
    // and rally_present_settle raises nothing for a car without an old place.
    if (!was_active && rally_presentation_first_observation == 0) rally_present_event(car, kRallyCueMovingUp);
}

// Finishes an observation after all cars are stored, since a place depends on every active car.
// The first observation of a race records places without comparing them, and raises the rematch
// cue if one is pending; later ones compare old and new places.
void rally_present_settle(void) {
    if (rally_presentation_first_observation != 0) {
        for (int32_t car = 0; car < kRallyCars; ++car) {
            rally_presentation_positions[car] = rally_present_place(car);
            if (rally_presentation_rematch_pending != 0 && rally_presentation_active[car] != 0) {
                rally_present_event(car, kRallyCueRematch);
            }
        }
    } else {
        for (int32_t car = 0; car < kRallyCars; ++car) {
            int32_t old_place = rally_presentation_positions[car], new_place = rally_present_place(car);
            // Both places must be above 0, so entering or leaving the race is not taken for an
            // overtake. Going from 3 to 2 is moving up, from 2 to 3 is passed.
            if (rally_presentation_active[car] != 0 && old_place > 0 && new_place > 0 && old_place != new_place) {
                rally_present_event(car, new_place < old_place ? kRallyCueMovingUp : kRallyCuePassed);
            }
            rally_presentation_positions[car] = new_place;
        }
    }
    // Runs once per race, guarded by finish_observed, which rally_present_clear resets. It comes
    // after the place cues so that the finished cue, the highest priority, replaces them. Every
    // active car gets the cue, but only winners get the longer pulse.
    if (rally_presentation_phase == kFinished && rally_presentation_finish_observed == 0) {
        for (int32_t car = 0; car < kRallyCars; ++car) {
            if (rally_presentation_active[car] == 0) continue;
            rally_present_event(car, kRallyCueFinished);
            if (rally_presentation_is_winner(car) != 0) rally_presentation_finish_ticks[car] = pulse_ticks();
        }
        rally_presentation_finish_observed = 1;
    }
    // Cleared last, because rally_present_car and the branch above both rely on it during this
    // observation.
    rally_presentation_first_observation = 0;
    rally_presentation_rematch_pending = 0;
}

// Starts a cue at age 0, restarting it if the same kind is already running. A car holds one cue at
// a time.
void rally_present_event(int32_t car, int32_t kind) {
    if (!is_car(car)) return;
    if (cue_running(car) && cue_priority(kind) < cue_priority(rally_presentation_event_stage[car])) return;
    rally_presentation_event_stage[car] = kind;
    rally_presentation_event_age[car] = 0;
    rally_presentation_event_duration[car] = cue_ticks();
}

// A cue of 36 ticks shows ages 0 to 35 and is removed by the 36th step, when its age reaches the
// duration. The two countdowns run independently of the cue, so a replaced bump cue does not end
// its flash.
void rally_presentation_step(void) {
    for (int32_t car = 0; car < kRallyCars; ++car) {
        if (rally_presentation_event_stage[car] != 0) {
            rally_presentation_event_age[car] += 1;
            if (rally_presentation_event_age[car] >= rally_presentation_event_duration[car]) {
                rally_presentation_event_stage[car] = 0;
                rally_presentation_event_age[car] = 0;
                rally_presentation_event_duration[car] = 0;
            }
        }
        if (rally_presentation_collision_ticks[car] > 0) rally_presentation_collision_ticks[car] -= 1;
        if (rally_presentation_finish_ticks[car] > 0) rally_presentation_finish_ticks[car] -= 1;
    }
}

int32_t rally_present_settled(void) {
    for (int32_t car = 0; car < kRallyCars; ++car) {
        if (rally_presentation_event_stage[car] != 0 || rally_presentation_collision_ticks[car] > 0 ||
            rally_presentation_finish_ticks[car] > 0) {
            return 0;
        }
    }
    return 1;
}

void rally_presentation_set_reduced_motion(int32_t reduced_motion) {
    int32_t flag = reduced_motion != 0 ? 1 : 0;
    if (flag == rally_presentation_reduced_motion) return;
    rally_presentation_reduced_motion = flag;
    // Turning reduced motion off leaves running effects at their present length; turning it on
    // cuts what is left to at most 12 ticks, so a pulse with 50 left drops to 12 and one with 5
    // left keeps 5.
    if (flag == 0) return;
    for (int32_t car = 0; car < kRallyCars; ++car) {
        rally_presentation_event_duration[car] = cut_to_reduced(rally_presentation_event_duration[car]);
        rally_presentation_collision_ticks[car] = cut_to_reduced(rally_presentation_collision_ticks[car]);
        rally_presentation_finish_ticks[car] = cut_to_reduced(rally_presentation_finish_ticks[car]);
    }
}

int32_t rally_reduced_motion(void) {
    return rally_presentation_reduced_motion;
}

// Inputs outside 0..6 are ignored. Since 0, nothing pressed, is a valid intent, a separate active
// flag tells it from having no intent. If the race already has this input, the intent is switched
// off at once.
void rally_presentation_set_intent(int32_t car, int32_t input) {
    if (!is_car(car) || input < 0 || input > 6) return;
    rally_presentation_intent[car] = input;
    rally_presentation_intent_active[car] = 1;
    if (rally_presentation_active[car] != 0 && rally_presentation_input_state[car] == input) {
        rally_presentation_intent_active[car] = 0;
    }
}

int32_t rally_present_shown_input(int32_t car) {
    if (!is_car(car)) return 0;
    return rally_presentation_intent_active[car] != 0 ? rally_presentation_intent[car]
                                                      : rally_presentation_input_state[car];
}

int32_t rally_present_steer(int32_t car) {
    int32_t shown = rally_present_shown_input(car);
    if (rally_input_steers_left(shown) != 0) return -1;
    if (rally_input_steers_right(shown) != 0) return 1;
    return 0;
}

// The first match wins: a finished race hides any cue, a running cue hides the driving state, and
// off road hides braking and steering. Cue kinds and plain statuses are returned through the same
// number, and a car still off road keeps that status after its cue has run out.
int32_t rally_present_status(int32_t car) {
    if (!is_car(car) || rally_presentation_active[car] == 0) return kRallyStatusIdle;
    if (rally_presentation_phase == kFinished) return kRallyCueFinished;
    if (cue_running(car)) return rally_presentation_event_stage[car];
    if (rally_presentation_offroad[car] != 0) return kRallyCueOffRoad;
    if (rally_control_is_braking(rally_present_shown_input(car)) != 0) return kRallyStatusBraking;
    int32_t steer = rally_present_steer(car);
    if (steer < 0) return kRallyStatusLeft;
    if (steer > 0) return kRallyStatusRight;
    if (rally_presentation_phase == 1 && rally_presentation_countdown < 1) return kRallyStatusRacing;
    return kRallyStatusIdle;
}

// Ranks the presentation's own copies rather than the live race, so places match the positions on
// show. Inactive cars are left out of the mask and get 0.
int32_t rally_present_place(int32_t car) {
    int32_t mask = 0;
    for (int32_t c = 0; c < kRallyCars; ++c) {
        if (rally_presentation_active[c] != 0) mask |= 1 << c;
    }
    return rally_place_among(car, mask, rally_presentation_winner_mask, rally_presentation_lap,
                             rally_presentation_checkpoint, rally_presentation_x, rally_presentation_y);
}

int32_t rally_present_skid(int32_t car) {
    if (!is_car(car) || rally_presentation_active[car] == 0) return 0;
    // Braking at speed 2 or less leaves no skid; being off road or in a collision flash does so at
    // any speed.
    bool braking = rally_control_is_braking(rally_present_shown_input(car)) != 0 && rally_presentation_speed[car] > 2;
    return rally_presentation_offroad[car] != 0 || braking || rally_presentation_collision_ticks[car] > 0 ? 1 : 0;
}

int32_t rally_present_lean(int32_t car) {
    if (rally_presentation_reduced_motion != 0 || !is_car(car)) return 0;
    // Multiplying before halving keeps both sides equal, as integer division truncates toward
    // zero: speed 5 leans -2 to the left and 2 to the right.
    return rally_present_steer(car) * rally_presentation_speed[car] / 2;
}

int32_t rally_present_collision_active(int32_t car) {
    return is_car(car) && rally_presentation_collision_ticks[car] > 0 ? 1 : 0;
}

int32_t rally_finish_ticks(int32_t car) {
    return is_car(car) ? rally_presentation_finish_ticks[car] : 0;
}

int32_t rally_presentation_is_winner(int32_t car) {
    return is_car(car) && (rally_presentation_winner_mask >> car & 1) != 0 ? 1 : 0;
}

// Steps forward on a counter that wraps at 32768: from 32766 to 1 the difference is -32765, plus
// 32768 gives 3. Results of half the range or more are read as a step backward and give 0, so 5 to
// 3 becomes 32766 and counts no contacts. The 64-bit subtraction cannot overflow.
int32_t rally_sequence_distance(int32_t old_sequence, int32_t new_sequence) {
    int64_t d = static_cast<int64_t>(new_sequence) - old_sequence;
    if (d < 0) d += kSequenceRange;
    return d < 0 || d >= kSequenceRange / 2 ? 0 : static_cast<int32_t>(d);
}

}  // namespace party_games
