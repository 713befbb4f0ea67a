// Naval grid's presentation on the host's screen: each shot of either seat
// is taken from the game as it stands at the end of a tick, queued in a
// ring of eight and played as stages counted in ticks: the marker's flight,
// the impact, the miss, hit or sunk ship, the settle and, after the winning
// shot, the held game over. The host's own pick and Fire show as the aim,
// firing and waiting stages until the shot comes back. The screen keeps
// pace with the game: a shot that arrives while another plays hurries the
// one playing to the reduced-motion lengths, and of the shots waiting only
// the newest plays (the boards show every shot from the game itself).
#include "guest/games/board/naval_grid.h"
#include "guest/games/board/naval_grid_screen.h"
#include "guest/guest_state.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/game_shell.h"

namespace board_games {

namespace {

constexpr int32_t kRing = 8;
constexpr int32_t kNavalGameId = 5;
constexpr int32_t kHostSeat = 0;

// Ticks of stages 0..12 without reduced motion (0: not timed).
constexpr int32_t kStageLengths[] = {0, 4, 4, 0, 8, 4, 7, 8, 12, 4, 4, 12, 6};

void enter_stage(int32_t stage) {
    naval_present_stage = stage;
    naval_present_ticks = 1;
}

void go_idle(void) {
    naval_present_stage = kNavalStageIdle;
    naval_present_ticks = 0;
}

void clear_pending(void) {
    naval_present_pending_cell = -1;
    naval_present_pending_sequence = -1;
}

void empty_queue(void) {
    naval_present_queue_head = 0;
    naval_present_queue_count = 0;
}

bool shot_pending(void) {
    return naval_present_pending_cell >= 0;
}

// Stages 4..12 play a shot or a new game; the host's aim and Fire wait
// behind them rather than cut them short.
bool playing(void) {
    return naval_present_stage > kNavalStageWaiting;
}

bool in_sea(int32_t cell) {
    return cell >= 0 && cell < kNavalCells;
}

// Plays the newest queued shot, dropping the older ones, which are past;
// idles when none is queued.
void start_next_shot(void) {
    if (naval_present_queue_count <= 0) {
        naval_present_queue_count = 0;
        go_idle();
        return;
    }
    int32_t head = naval_present_queue_head;
    if (head < 0 || head >= kRing) head = 0;
    if (naval_present_queue_count > 1) {
        int32_t count = naval_present_queue_count > kRing ? kRing : naval_present_queue_count;
        head = (head + count - 1) % kRing;
        naval_present_queue_count = 1;
    }
    naval_present_shooter = naval_present_queue_shooter[head];
    naval_present_target = naval_present_queue_target[head];
    naval_present_outcome = naval_present_queue_outcome[head];
    naval_present_phase = naval_present_queue_phase[head];
    naval_present_current = naval_present_queue_current[head];
    naval_present_winner = naval_present_queue_winner[head];
    naval_present_own_remaining = naval_present_queue_own_remaining[head];
    naval_present_enemy_remaining = naval_present_queue_enemy_remaining[head];
    naval_present_queue_head = (head + 1) % kRing;
    naval_present_queue_count -= 1;
    clear_pending();
    naval_present_selected_cell = -1;
    enter_stage(kNavalStageFlight);
}

int32_t stage_after_impact(void) {
    if (naval_present_outcome == kNavalOutcomeMiss) return kNavalStageMiss;
    if (naval_present_outcome == kNavalOutcomeHit) return kNavalStageHit;
    return kNavalStageSunk;
}

// The stage that follows the current one when its time is up.
void finish_stage(void) {
    switch (naval_present_stage) {
        case kNavalStageAim:
            go_idle();
            break;
        case kNavalStageFiring:
            enter_stage(kNavalStageWaiting);
            break;
        case kNavalStageFlight:
            enter_stage(kNavalStageImpact);
            break;
        case kNavalStageImpact:
            enter_stage(stage_after_impact());
            break;
        case kNavalStageMiss:
        case kNavalStageHit:
        case kNavalStageSunk:
            enter_stage(kNavalStageSettle);
            break;
        case kNavalStageSettle:
            enter_stage(kNavalStageSettleEnd);
            break;
        case kNavalStageSettleEnd:
            if (naval_present_phase == 2) {
                enter_stage(kNavalStageGameOver);
            } else {
                start_next_shot();
            }
            break;
        case kNavalStageGameOver:
            naval_present_ticks = naval_stage_length(kNavalStageGameOver);  // held
            break;
        default:  // a new game, or a stage no step should find
            start_next_shot();
            break;
    }
}

bool stale(int32_t revision, int32_t game_number, int32_t shot_count) {
    if (naval_present_has_identity == 0) return false;
    if (revision < naval_present_last_revision) return true;
    return game_number == naval_present_last_reset && shot_count <= naval_present_last_sequence;
}

bool valid_shot(int32_t shot_count, int32_t shooter, int32_t target, int32_t outcome) {
    return shot_count != 0 && (shooter == 0 || shooter == 1) && in_sea(target) && outcome >= kNavalOutcomeMiss &&
           outcome <= kNavalOutcomeWon;
}

}  // namespace

// The reduced-motion length also hurries a shot while a newer one waits.
int32_t naval_stage_length(int32_t stage) {
    if (stage < 0 || stage > kNavalStageNewGame) return 0;
    int32_t normal = kStageLengths[stage];
    bool short_stages = naval_present_reduced_motion != 0 || naval_present_queue_count > 0;
    return short_stages && normal > 0 ? 1 : normal;
}

void naval_present_reset(void) {
    go_idle();
    naval_present_selected_cell = -1;
    naval_scene_selected_cell = -1;  // no target picked: Fire needs a pick first
    clear_pending();
    naval_present_last_revision = -1;
    naval_present_last_reset = -1;
    naval_present_last_sequence = -1;
    naval_present_has_identity = 0;
    naval_present_reduced_motion = 0;
    naval_present_shooter = -1;
    naval_present_target = -1;
    naval_present_outcome = 0;
    naval_present_phase = 0;
    naval_present_current = -1;
    naval_present_winner = -1;
    naval_present_own_remaining = 0;
    naval_present_enemy_remaining = 0;
    empty_queue();
}

int32_t naval_present_take_event(int32_t revision, int32_t game_number, int32_t shot_count, int32_t shooter,
                                 int32_t target, int32_t outcome, int32_t phase, int32_t current, int32_t winner,
                                 int32_t seat0_remaining, int32_t seat1_remaining, int32_t reduced_motion) {
    if (game_number < 1 || shot_count < 0 || revision < 0) return 0;
    if (stale(revision, game_number, shot_count)) return 0;
    bool first = naval_present_has_identity == 0;
    bool new_game = !first && game_number != naval_present_last_reset;
    naval_present_has_identity = 1;
    naval_present_last_revision = revision;
    naval_present_last_reset = game_number;
    naval_present_last_sequence = shot_count;
    naval_present_reduced_motion = reduced_motion != 0 ? 1 : 0;

    if (first || new_game) {
        empty_queue();
        naval_present_selected_cell = -1;
        clear_pending();
        go_idle();
        if (new_game) enter_stage(kNavalStageNewGame);
        return 1;
    }
    if (!valid_shot(shot_count, shooter, target, outcome)) return 0;
    int32_t head = naval_present_queue_head;
    if (head < 0 || head >= kRing) head = 0;
    int32_t count = naval_present_queue_count < 0 ? 0 : naval_present_queue_count;
    if (count >= kRing) {
        // Too far behind to play every shot: the screen shows the game as it
        // stands.
        empty_queue();
        clear_pending();
        go_idle();
        return 0;
    }
    int32_t slot = (head + count) % kRing;
    naval_present_queue_shooter[slot] = shooter;
    naval_present_queue_target[slot] = target;
    naval_present_queue_outcome[slot] = outcome;
    naval_present_queue_phase[slot] = phase;
    naval_present_queue_current[slot] = current;
    naval_present_queue_winner[slot] = winner;
    naval_present_queue_own_remaining[slot] = seat0_remaining;
    naval_present_queue_enemy_remaining[slot] = seat1_remaining;
    naval_present_queue_head = head;
    naval_present_queue_count = count + 1;
    // The host's shot is in the game now: it no longer holds the host back,
    // even while it waits behind other shots to be played.
    if (shot_pending() && shot_count >= naval_present_pending_sequence) clear_pending();
    if (!playing()) start_next_shot();
    return 1;
}

int32_t naval_present_host_shot_waiting(void) {
    if (shot_pending()) return 1;
    int32_t count = naval_present_queue_count < 0 ? 0 : naval_present_queue_count;
    if (count > kRing) count = kRing;
    int32_t head = naval_present_queue_head;
    if (head < 0 || head >= kRing) head = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (naval_present_queue_shooter[(head + i) % kRing] == kHostSeat) return 1;
    }
    return 0;
}

int32_t naval_present_aim(int32_t cell) {
    if (!in_sea(cell) || shot_pending()) return 0;
    naval_present_selected_cell = cell;
    if (!playing()) enter_stage(kNavalStageAim);
    return 1;
}

int32_t naval_present_submit_cell(int32_t cell, int32_t sequence) {
    if (!in_sea(cell) || sequence < 1 || shot_pending()) return 0;
    naval_present_selected_cell = cell;
    naval_present_pending_cell = cell;
    naval_present_pending_sequence = sequence;
    if (!playing()) enter_stage(kNavalStageFiring);
    return 1;
}

// A refused shot never comes back as an event: without this its pending
// cell would stay and block every later shot of the host.
void naval_present_ack(int32_t sequence, int32_t accepted) {
    if (accepted != 0 || !shot_pending() || sequence != naval_present_pending_sequence) return;
    clear_pending();
    if (naval_present_stage >= kNavalStageAim && naval_present_stage <= kNavalStageWaiting) go_idle();
}

void naval_present_step(void) {
    if (naval_present_stage == kNavalStageIdle || naval_present_stage == kNavalStageWaiting) return;
    int32_t before = naval_present_ticks;
    naval_present_ticks += 1;
    if (before >= naval_stage_length(naval_present_stage)) finish_stage();
}

int32_t naval_present_settled(void) {
    if (naval_present_queue_count > 0) return 0;
    if (naval_present_stage == kNavalStageIdle) return 1;
    bool game_over_held =
        naval_present_stage == kNavalStageGameOver && naval_present_ticks >= naval_stage_length(kNavalStageGameOver);
    return game_over_held ? 1 : 0;
}

float naval_flight_progress(void) {
    if (naval_present_stage != kNavalStageFlight) return 1.0f;
    int32_t length = naval_stage_length(kNavalStageFlight);
    float progress = static_cast<float>(naval_present_ticks) / static_cast<float>(length);
    return progress > 1.0f ? 1.0f : progress;
}

int32_t naval_selected_column(void) {
    return in_sea(naval_present_selected_cell) ? naval_present_selected_cell % kNavalSide : -1;
}

int32_t naval_selected_row(void) {
    return in_sea(naval_present_selected_cell) ? naval_present_selected_cell / kNavalSide : -1;
}

void naval_present_take_view(const int32_t *words, int32_t count, int32_t revision, int32_t reduced_motion) {
    if (words == nullptr || count < kNavalSnapshotWords) return;
    if (words[kNavalViewPhase] == 0 || words[kNavalViewGameNumber] < 1) return;
    naval_present_take_event(revision, words[kNavalViewGameNumber], words[kNavalViewShotCount],
                             words[kNavalViewLastShooter], words[kNavalViewLastTarget], words[kNavalViewLastOutcome],
                             words[kNavalViewPhase] == 2 ? 2 : 1, words[kNavalViewCurrent], words[kNavalViewWinner],
                             words[kNavalViewOwnRemaining], words[kNavalViewEnemyRemaining], reduced_motion);
}

// The host's view (seat 0) as the game's snapshot builder gives it; its
// own remaining count is seat 0's and the opponent's seat 1's.
void naval_tick(void) {
    if (selected_game != kNavalGameId) return;
    const shell::GameContractRow *row = shell::game_contract_row(kNavalGameId);
    if (row == nullptr || row->words == nullptr) return;
    int32_t count = row->build_snapshot(kNavalGameId, kHostSeat, session::revision);
    if (count > row->words_capacity) count = row->words_capacity;
    naval_present_take_view(row->words, count, session::revision, shell::game_shell_reduced_motion());
}

}  // namespace board_games
