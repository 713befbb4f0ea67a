// The race game's operations and the reset loggers.
#include "race_game.h"

#include <utility>

#include "core/guest_core_fixture.h"
#include "guest/core/game_registry.h"
#include "guest/guest_state.h"

namespace guest_test {

namespace {

constexpr int32_t kNotRunning = 12;
constexpr int32_t kNotPlaying = 3;
constexpr int32_t kBadPick = 11;
constexpr int32_t kAlreadyPicked = 6;
constexpr int32_t kPhaseRunning = 1;
constexpr int32_t kPhaseFinished = 3;

bool plays(int32_t seat) {
    return seat >= 0 && seat < 8 && (word_match_active_mask >> seat & 1) != 0;
}

int32_t bit_count(int32_t mask) {
    int32_t count = 0;
    for (int32_t seat = 0; seat < 8; ++seat) count += mask >> seat & 1;
    return count;
}

void clear_race_state(void) {
    word_match_phase = 0;
    word_match_seed = 0;
    word_match_active_mask = 0;
    word_match_active_count = 0;
    word_match_round_index = 0;
    word_match_winners_mask = 0;
    word_match_submitted_mask = 0;
    word_match_tick_accumulator = 0;
    for (int32_t seat = 0; seat < 8; ++seat) {
        word_match_active[seat] = 0;
        word_match_scores[seat] = 0;
    }
}

void race_reset(void) {
    race_log().resets.push_back(kRaceGameId);
    clear_race_state();
}

int32_t race_start(int32_t game_id, int32_t seed, int32_t mask, int32_t count, int32_t epoch) {
    race_log().starts.push_back({game_id, seed, mask, count, epoch});
    if (race_log().start_answer == 0 || seed < 1 || count < 2 || bit_count(mask) != count || mask > 255) return 0;
    clear_race_state();
    word_match_phase = kPhaseRunning;
    word_match_seed = seed;
    word_match_active_mask = mask;
    word_match_active_count = count;
    for (int32_t seat = 0; seat < 8; ++seat) word_match_active[seat] = mask >> seat & 1;
    return 1;
}

int32_t race_pick(const shell::GameCommand &command) {
    race_log().moves.push_back(command);
    if (word_match_phase != kPhaseRunning) return kNotRunning;
    if (!plays(command.seat)) return kNotPlaying;
    if (command.arg0 < 0 || command.arg0 > 5) return kBadPick;
    int32_t bit = 1 << command.seat;
    if (word_match_submitted_mask & bit) return kAlreadyPicked;
    word_match_submitted_mask |= bit;
    word_match_scores[command.seat] += command.arg0;
    if (word_match_scores[command.seat] >= kRaceTarget) {
        word_match_phase = kPhaseFinished;
        word_match_winners_mask = bit;
    }
    return 0;
}

void finish_on_scores(void) {
    int32_t best = -1;
    for (int32_t seat = 0; seat < 8; ++seat) {
        if (plays(seat) && word_match_scores[seat] > best) best = word_match_scores[seat];
    }
    int32_t winners = 0;
    for (int32_t seat = 0; seat < 8; ++seat) {
        if (plays(seat) && word_match_scores[seat] == best) winners |= 1 << seat;
    }
    word_match_phase = kPhaseFinished;
    word_match_winners_mask = winners;
}

// A round ends every third tick; nothing a seat sees changes in between.
int32_t race_clock(int32_t ticks) {
    race_log().clock_ticks.push_back(ticks);
    if (word_match_phase != kPhaseRunning) return 0;
    word_match_tick_accumulator += ticks;
    if (word_match_tick_accumulator < kRaceRoundTicks) return 0;
    word_match_tick_accumulator = 0;
    word_match_submitted_mask = 0;
    word_match_round_index += 1;
    if (word_match_round_index >= kRaceRounds) finish_on_scores();
    return 1;
}

// Every seat 0..7 has a view, before the start too.
int32_t race_build(int32_t, int32_t seat, int32_t) {
    if (seat < 0 || seat > 7) return 0;
    word_match_snapshot_words[0] = word_match_phase;
    word_match_snapshot_words[1] = word_match_round_index;
    word_match_snapshot_words[2] = word_match_scores[seat];
    word_match_snapshot_words[3] = word_match_submitted_mask >> seat & 1;
    word_match_snapshot_words[4] = word_match_winners_mask;
    word_match_snapshot_word_count = kRaceViewWords;
    return kRaceViewWords;
}

int32_t race_hash(int32_t, int32_t seat, int32_t revision) {
    uint32_t h = static_cast<uint32_t>(revision) * 7u + static_cast<uint32_t>(seat) * 11u + 13u;
    for (int32_t i = 0; i < kRaceViewWords; ++i) h = h * 43u + static_cast<uint32_t>(word_match_snapshot_words[i]);
    return static_cast<int32_t>(h);
}

template <int32_t Id>
void log_reset(void) {
    race_log().resets.push_back(Id);
}

template <int32_t... Ids>
void install_loggers(std::integer_sequence<int32_t, Ids...>) {
    (
        [] {
            shell::GameContractRow row = *shell::game_contract_row(Ids + 1);
            row.reset = log_reset<Ids + 1>;
            shell::game_contract_replace(row);
        }(),
        ...);
}

}  // namespace

RaceLog &race_log() {
    static RaceLog log;
    return log;
}

void race_log_clear(void) {
    race_log() = RaceLog{};
}

void install_race_game(int32_t game_id) {
    shell::GameContractRow row = *shell::game_contract_row(game_id);
    row.reset = race_reset;
    row.start = race_start;
    row.moves[0] = shell::GameMove{kRacePickKind, race_pick};
    row.moves[1] = shell::GameMove{0, nullptr};
    row.build_snapshot = race_build;
    row.words = word_match_snapshot_words;
    row.words_capacity = 64;
    row.hash = race_hash;
    row.clock_step = race_clock;
    shell::game_contract_replace(row);
}

void install_reset_loggers(void) {
    install_loggers(std::make_integer_sequence<int32_t, 10>{});
    shell::GameContractRow family = *shell::game_contract_row(21);
    family.reset = log_reset<21>;
    shell::game_contract_replace(family);
}

std::vector<int32_t> race_view(int32_t seat) {
    race_build(kRaceGameId, seat, 0);
    return std::vector<int32_t>(word_match_snapshot_words, word_match_snapshot_words + kRaceViewWords);
}

int32_t race_view_hash(int32_t seat, int32_t revision) {
    race_build(kRaceGameId, seat, revision);
    return race_hash(kRaceGameId, seat, revision);
}

void open_test_room(int32_t seats) {
    session::protocol_version = 1;
    session::session_epoch = 1;
    game_registry_register_games();
    set_connected_seats(seats);
    room_active_mask = (1 << seats) - 1;
    room_connected_count = seats;
    placeholder_reset();
}

}  // namespace guest_test
