// Caption party's presentation on the host: takes a new authoritative state
// for seat 0 only for a newer session revision with a changed state hash,
// and turns each change into timed stages (the captions dealt, the host's
// card or vote on its way, the reveal, the spotlight, the points, a new
// round or game). The staged copy is filled from the scene every tick, the
// target copy takes it when the state changed, and the shown copy follows
// the target when the stages say so. A new round or game is shown whole from
// its first frame, the host's hand with it: the screen asks the host to pick
// its caption only with the cards there to pick.
#include "guest/games/party/caption_party.h"
#include "guest/games/party/caption_party_copies.h"
#include "guest/games/party/caption_party_screen.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

constexpr int32_t kStageTicks = 12;

void set_stage(int32_t stage) {
    caption_present_stage = stage;
    caption_present_stage_ticks = 0;
    caption_present_score_progress = 0;
    bool timed = (stage >= kCaptionStageRound && stage <= kCaptionStageNextRoundHold) ||
                 stage == kCaptionStageNewGame || stage == kCaptionStageNewGameHold;
    if (timed) caption_present_stage_ticks = caption_present_stage_duration();
    if (stage == kCaptionStageRound || stage == kCaptionStageDealing) caption_present_entry_visible_count = 0;
}

void show_target(void) {
    caption_copy_assign(caption_copy_shown(), caption_copy_target());
    caption_present_hand_visible_count = kCaptionHandCards;
    caption_present_entry_visible_count = caption_present_target_entry_count;
}

// The counters every seat sees change at once; the phase, the host's own
// card, vote and entry, the hand, scores and captions wait for the next
// showing.
void refresh_counters(void) {
    caption_present_viewer = caption_present_target_viewer;
    caption_present_active_mask = caption_present_target_active_mask;
    caption_present_active_count = caption_present_target_active_count;
    caption_present_round = caption_present_target_round;
    caption_present_prompt = caption_present_target_prompt;
    caption_present_seconds = caption_present_target_seconds;
    caption_present_submitted_mask = caption_present_target_submitted_mask;
    caption_present_voted_mask = caption_present_target_voted_mask;
    caption_present_winners = caption_present_target_winners;
    caption_present_winning_entries = caption_present_target_winning_entries;
    caption_present_winning_authors = caption_present_target_winning_authors;
}

void clear_pending(void) {
    caption_present_pending_kind = kCaptionPendingNone;
    caption_present_pending_slot = -1;
    caption_present_pending_sequence = -1;
    caption_present_pending_acknowledged = 0;
}

// The highest entry of the round that won, -1 when none.
int32_t spotlight_entry(void) {
    int32_t count = caption_present_target_entry_count;
    if (count > kCaptionMaxEntries) count = kCaptionMaxEntries;
    for (int32_t e = count - 1; e >= 0; --e) {
        if ((caption_present_target_winning_entries >> e & 1) != 0) return e;
    }
    return -1;
}

// Stage 2 shows the captions (voting and later) one a tick; the hand is
// shown whole with its round.
void deal_one(void) {
    if (caption_present_target_phase < 2) return;
    if (caption_present_entry_visible_count < caption_present_target_entry_count) {
        ++caption_present_entry_visible_count;
    }
}

// Seats whose points are counted so far, by the stage's progress.
void count_points(void) {
    int32_t count = caption_present_target_active_count;
    if (count <= 0) return;
    int32_t d = caption_present_stage_duration();
    int32_t counted = (d - caption_present_stage_ticks + 1) * count / d;
    if (counted < 1) counted = 1;
    if (counted > count) counted = count;
    caption_present_score_progress = counted;
}

void end_stage(void) {
    switch (caption_present_stage) {
        case kCaptionStageRound:
            set_stage(kCaptionStageDealing);
            break;
        case kCaptionStageDealing:
            show_target();
            set_stage(kCaptionStageIdle);
            break;
        case kCaptionStageCardSent:
        case kCaptionStageVoteSent:
            set_stage(kCaptionStageIdle);
            break;
        case kCaptionStageReveal:
            set_stage(kCaptionStageSpotlight);
            caption_present_spotlight_entry = spotlight_entry();
            break;
        case kCaptionStageSpotlight:
            set_stage(kCaptionStagePoints);
            break;
        case kCaptionStagePoints: {
            caption_present_score_progress = caption_present_target_active_count;
            show_target();
            bool over = caption_present_terminal_pending != 0 || caption_present_target_phase == 4;
            caption_present_terminal_pending = 0;
            set_stage(over ? kCaptionStageGameOver : kCaptionStageIdle);
            break;
        }
        case kCaptionStageNextRound:
            show_target();
            set_stage(kCaptionStageNextRoundHold);
            break;
        case kCaptionStageNextRoundHold:
        case kCaptionStageNewGameHold:
            set_stage(kCaptionStageRound);
            break;
        case kCaptionStageNewGame:
            show_target();
            set_stage(kCaptionStageNewGameHold);
            break;
        default:  // idle and game over stay
            break;
    }
}

struct TargetBefore {
    int32_t phase, round, own_choice, own_vote, stage;
};

// The first rule that applies to the change from the remembered target to
// the new one.
void apply_change(const TargetBefore &old) {
    int32_t phase = caption_present_target_phase;
    int32_t stage = old.stage;
    bool quiet = stage == kCaptionStageIdle || stage == kCaptionStageCardSent || stage == kCaptionStageVoteSent;
    // A new game or round is shown at once, its prompt with its hand: the
    // counters already follow it, and the last results under them would mix
    // two rounds on one screen.
    if (old.phase == 4 && phase == 1) {  // a new game
        caption_present_terminal_pending = 0;
        clear_pending();
        show_target();
        set_stage(kCaptionStageNewGame);
    } else if (caption_present_target_round > old.round && phase == 1) {  // the next round
        caption_present_terminal_pending = 0;
        clear_pending();
        show_target();
        set_stage(kCaptionStageNextRound);
    } else if (old.phase == 1 && phase == 2) {  // voting opened
        show_target();
        clear_pending();
        set_stage(kCaptionStageDealing);
    } else if (old.phase == 2 && phase == 3) {  // the results
        show_target();
        caption_present_spotlight_entry = -1;
        set_stage(kCaptionStageReveal);
        clear_pending();
    } else if (old.phase == 3 && phase == 4) {  // the game finished
        caption_present_terminal_pending = 1;
        show_target();
        if (stage == kCaptionStageIdle || stage == kCaptionStageGameOver) set_stage(kCaptionStageReveal);
    } else if (old.phase == 1 && phase == 1 && old.own_choice < 0 && caption_present_target_own_choice >= 0) {
        bool mine = caption_present_pending_kind == kCaptionPendingCard && caption_present_pending_acknowledged != 0;
        if (mine || stage == kCaptionStageIdle) set_stage(kCaptionStageCardSent);
    } else if (old.phase == 2 && phase == 2 && old.own_vote < 0 && caption_present_target_own_vote >= 0) {
        bool mine = caption_present_pending_kind == kCaptionPendingVote && caption_present_pending_acknowledged != 0;
        if (mine || stage == kCaptionStageIdle) set_stage(kCaptionStageVoteSent);
    } else if (phase == 4) {
        caption_present_terminal_pending = 1;
        if (quiet) {
            show_target();
            set_stage(kCaptionStageReveal);
        }
    } else if (quiet) {
        show_target();  // other stages leave the change waiting in the target
    }
}

}  // namespace

int32_t caption_present_stage_duration(void) {
    return caption_present_reduced_motion != 0 ? 1 : kStageTicks;
}

int32_t caption_present_mask_has_seat(int32_t mask, int32_t seat) {
    if (mask < 0 || seat < 0 || seat >= kCaptionSeats) return 0;
    return (mask >> seat & 1) != 0 ? 1 : 0;
}

int32_t caption_present_has_viewer(int32_t seat) {
    return caption_present_has_identity != 0 && seat >= 0 && seat == caption_present_viewer ? 1 : 0;
}

void caption_present_reset(int32_t reduced_motion) {
    caption_present_reduced_motion = reduced_motion != 0 ? 1 : 0;
    set_stage(kCaptionStageIdle);
    caption_present_has_identity = 0;
    caption_present_last_revision = -1;
    caption_present_last_hash = 0;
    caption_present_last_ack_sequence = -1;
    clear_pending();
    caption_present_terminal_pending = 0;
    caption_present_score_progress = 0;
    caption_present_spotlight_entry = -1;
    caption_copy_clear(caption_copy_shown());
    caption_copy_clear(caption_copy_staged());
    // The target's scalars are compared only once a state has been taken.
    caption_copy_clear_arrays(caption_copy_target());
    caption_present_hand_visible_count = 0;
    caption_present_entry_visible_count = 0;
}

void caption_present_set_reduced_motion(int32_t reduced_motion) {
    caption_present_reduced_motion = reduced_motion != 0 ? 1 : 0;
}

void caption_present_progress(void) {
    if (caption_present_stage == kCaptionStageDealing) deal_one();
    if (caption_present_stage == kCaptionStagePoints) count_points();
    if (caption_present_stage_ticks > 0) {
        --caption_present_stage_ticks;
        if (caption_present_stage_ticks > 0) return;
    }
    end_stage();
}

int32_t caption_present_settled(void) {
    return caption_present_stage_ticks < 1 ? 1 : 0;
}

int32_t caption_present_stage_authoritative(int32_t revision, int32_t state_hash) {
    if (caption_present_staged_phase < 1 || caption_present_staged_phase > 4) return 0;
    bool had_identity = caption_present_has_identity != 0;
    if (had_identity) {
        if (revision <= caption_present_last_revision) return 0;
        if (state_hash == caption_present_last_hash) {
            caption_present_last_revision = revision;
            return 0;
        }
    }
    TargetBefore old = {caption_present_target_phase, caption_present_target_round,
                        caption_present_target_own_choice, caption_present_target_own_vote, caption_present_stage};
    caption_present_last_revision = revision;
    caption_present_last_hash = state_hash;
    caption_present_has_identity = 1;
    caption_copy_assign(caption_copy_target(), caption_copy_staged());
    int32_t shown_viewer = caption_present_viewer;
    refresh_counters();
    if (shown_viewer >= 0 && shown_viewer != caption_present_target_viewer) clear_pending();
    if (!had_identity) {
        show_target();
        set_stage(kCaptionStageRound);
        return 1;
    }
    apply_change(old);
    return 1;
}

void caption_present_submit(int32_t kind, int32_t slot, int32_t sequence) {
    if (sequence < 1 || caption_present_pending_kind != kCaptionPendingNone) return;
    if (caption_present_stage == kCaptionStageGameOver) return;
    if (kind == kCaptionPendingCard && (slot < 0 || slot >= kCaptionHandCards)) return;
    if (kind == kCaptionPendingVote && (slot < 0 || slot >= kCaptionMaxEntries)) return;
    if (kind != kCaptionPendingCard && kind != kCaptionPendingVote) return;
    caption_present_pending_kind = kind;
    caption_present_pending_slot = slot;
    caption_present_pending_sequence = sequence;
    caption_present_pending_acknowledged = 0;
    set_stage(kind == kCaptionPendingCard ? kCaptionStageCardSent : kCaptionStageVoteSent);
}

void caption_present_ack(int32_t sequence, int32_t accepted) {
    if (sequence <= caption_present_last_ack_sequence) return;
    caption_present_last_ack_sequence = sequence;
    if (sequence != caption_present_pending_sequence) return;
    if (accepted != 0) {
        caption_present_pending_acknowledged = 1;
    } else {
        clear_pending();
        set_stage(kCaptionStageIdle);
    }
}

void caption_present_stage_fields(int32_t phase, int32_t viewer, int32_t active_mask, int32_t active_count,
                                  int32_t round, int32_t prompt, int32_t seconds, int32_t submitted_mask,
                                  int32_t voted_mask, int32_t own_choice, int32_t own_vote, int32_t entry_count,
                                  int32_t own_entry, int32_t winners, int32_t winning_entries,
                                  int32_t winning_authors) {
    caption_present_staged_phase = phase;
    caption_present_staged_viewer = viewer;
    caption_present_staged_active_mask = active_mask;
    caption_present_staged_active_count = active_count;
    caption_present_staged_round = round;
    caption_present_staged_prompt = prompt;
    caption_present_staged_seconds = seconds;
    caption_present_staged_submitted_mask = submitted_mask;
    caption_present_staged_voted_mask = voted_mask;
    caption_present_staged_own_choice = own_choice;
    caption_present_staged_own_vote = own_vote;
    caption_present_staged_entry_count = entry_count;
    caption_present_staged_own_entry = own_entry;
    caption_present_staged_winners = winners;
    caption_present_staged_winning_entries = winning_entries;
    caption_present_staged_winning_authors = winning_authors;
}

void caption_present_stage_hand_card(int32_t position, int32_t card) {
    if (position >= 0 && position < kCaptionHandCards) caption_present_staged_hand[position] = card;
}

void caption_present_stage_score(int32_t seat, int32_t score) {
    if (seat >= 0 && seat < kCaptionSeats) caption_present_staged_scores[seat] = score;
}

void caption_present_stage_entry(int32_t entry, int32_t card, int32_t author, int32_t votes) {
    if (entry < 0 || entry >= kCaptionMaxEntries) return;
    caption_present_staged_entry_cards[entry] = card;
    caption_present_staged_entry_authors[entry] = author;
    caption_present_staged_entry_votes[entry] = votes;
}

}  // namespace party_games
