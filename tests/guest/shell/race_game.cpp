// The race game's operations and the reset loggers.
#include "race_game.h"

#include <utility>

#include "core/guest_core_fixture.h"
#include "guest/guest_state.h"
#include "guest/shell/game_registry.h"

namespace guest_test {

namespace {

// A small deterministic game for tests, written as plain functions over one shared RaceState and
// plugged into the game contract table as a row. A start fills the state, picks add points, and
// the clock closes rounds until the last one or a score target ends the race. Building a view
// writes one seat's words into a shared buffer and hashing reads that buffer, so a hash must
// follow the build for the same seat. Starts, picks, clock steps and resets are also logged. The
// remaining helpers swap recorders into rows already registered.
constexpr int32_t kNotRunning = 12;
constexpr int32_t kNotPlaying = 3;
constexpr int32_t kBadPick = 11;
constexpr int32_t kAlreadyPicked = 6;
constexpr int32_t kResultFinalRound = 6;  // the end-of-game flow's "final round complete"

int32_t g_words[shell::kGameContractMaxWords];

// The range test comes first because shifting by a negative or too large seat is undefined.
bool plays(int32_t seat) {
    return seat >= 0 && seat < 8 && (race_state().active_mask >> seat & 1) != 0;
}

int32_t bit_count(int32_t mask) {
    int32_t count = 0;
    for (int32_t seat = 0; seat < 8; ++seat) count += mask >> seat & 1;
    return count;
}

// Logs kRaceGameId whatever id the row was installed under.
void race_reset(void) {
    race_log().resets.push_back(kRaceGameId);
    race_state() = RaceState{};
}

int32_t race_start(int32_t game_id, int32_t seed, int32_t mask, int32_t count, int32_t epoch) {
    race_log().starts.push_back({game_id, seed, mask, count, epoch});
    // The call is already logged, so a refused start still shows in the log while the state stays
    // as it was. Mask 0b1011 needs count 3. Mask 0x103 counts 2 in bits 0 to 7, so only the 255
    // limit refuses it.
    if (race_log().start_answer == 0 || seed < 1 || count < 2 || bit_count(mask) != count || mask > 255) return 0;
    RaceState &state = race_state();
    state = RaceState{};
    state.phase = kRacePhaseRunning;
    state.seed = seed;
    state.active_mask = mask;
    state.active_count = count;
    return 1;
}

int32_t race_pick(const shell::GameCommand &command) {
    race_log().moves.push_back(command);
    RaceState &state = race_state();
    if (state.phase != kRacePhaseRunning) return kNotRunning;
    if (!plays(command.seat)) return kNotPlaying;
    if (command.arg0 < 0 || command.arg0 > 5) return kBadPick;
    int32_t bit = 1 << command.seat;
    // One pick per seat per round: the bit stays set until race_clock clears the mask at the
    // round's end.
    if (state.submitted_mask & bit) return kAlreadyPicked;
    state.submitted_mask |= bit;
    state.scores[command.seat] += command.arg0;
    // Reaching the target ends the race at once with this seat as sole winner, even if others have
    // not picked this round.
    if (state.scores[command.seat] >= kRaceTarget) {
        state.phase = kRacePhaseFinished;
        state.winners_mask = bit;
    }
    return 0;
}

// Ties share the win: playing seats 0, 1 and 2 on 4, 7 and 7 give winners 0b110. Starting best at
// -1 lets a score of 0 win when nobody has points.
void finish_on_scores(void) {
    RaceState &state = race_state();
    int32_t best = -1;
    for (int32_t seat = 0; seat < 8; ++seat) {
        if (plays(seat) && state.scores[seat] > best) best = state.scores[seat];
    }
    int32_t winners = 0;
    for (int32_t seat = 0; seat < 8; ++seat) {
        if (plays(seat) && state.scores[seat] == best) winners |= 1 << seat;
    }
    state.phase = kRacePhaseFinished;
    state.winners_mask = winners;
}

// A round ends every third tick; nothing a seat sees changes in between.
int32_t race_clock(int32_t ticks) {
    race_log().clock_ticks.push_back(ticks);
    RaceState &state = race_state();
    if (state.phase != kRacePhaseRunning) return 0;
    state.tick_accumulator += ticks;
    if (state.tick_accumulator < kRaceRoundTicks) return 0;
    // Leftover ticks are dropped, so one call ends at most one round, however many ticks it
    // brings.
    state.tick_accumulator = 0;
    state.submitted_mask = 0;
    state.round_index += 1;
    if (state.round_index >= kRaceRounds) finish_on_scores();
    return 1;
}

// Every seat 0..7 has a view, before the start too.
int32_t race_build(int32_t, int32_t seat, int32_t) {
    // A bad seat yields 0 words and leaves the previous view in the buffer.
    if (seat < 0 || seat > 7) return 0;
    const RaceState &state = race_state();
    g_words[0] = state.phase;
    g_words[1] = state.round_index;
    g_words[2] = state.scores[seat];
    g_words[3] = state.submitted_mask >> seat & 1;
    g_words[4] = state.winners_mask;
    return kRaceViewWords;
}

int32_t race_hash(int32_t, int32_t seat, int32_t revision) {
    // Unsigned arithmetic makes overflow wrap, where signed overflow would be undefined.
    uint32_t h = static_cast<uint32_t>(revision) * 7u + static_cast<uint32_t>(seat) * 11u + 13u;
    for (int32_t i = 0; i < kRaceViewWords; ++i) h = h * 43u + static_cast<uint32_t>(g_words[i]);
    return static_cast<int32_t>(h);
}

// Its end as a party game's: the final round complete, the rounds played,
// the seats ranked on their points.
shell::GameEnd race_end(void) {
    const RaceState &state = race_state();
    shell::GameEnd end{};
    end.finished = state.phase == kRacePhaseFinished ? 1 : 0;
    end.result_kind = kResultFinalRound;
    end.winners_mask = state.winners_mask;
    end.turn_seat = -1;
    end.participants = state.active_mask;
    end.progress = state.round_index;
    for (int32_t seat = 0; seat < 8; ++seat) end.scores[seat] = state.scores[seat];
    // round_index counts completed rounds, so the round in play is one higher, capped at the total
    // once the last is done.
    end.round_index = state.round_index < kRaceRounds ? state.round_index + 1 : kRaceRounds;
    end.round_total = kRaceRounds;
    return end;
}

int32_t g_move_answer = 7;

int32_t record_move(const shell::GameCommand &command) {
    race_log().moves.push_back(command);
    return g_move_answer;
}

// The reset operation takes no arguments, so the id to log has to be part of the function itself.
template <int32_t Id>
void log_reset(void) {
    race_log().resets.push_back(Id);
}

// The fold runs the lambda once per id in order, turning 0..9 into games 1..10. Each row is copied
// and only its reset replaced, so the other operations keep working.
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

RaceState &race_state() {
    static RaceState state;
    return state;
}

void race_log_clear(void) {
    race_log() = RaceLog{};
}

void install_race_game(int32_t game_id) {
    race_log_clear();
    race_state() = RaceState{};
    shell::GameContractRow row{};
    row.game_id = game_id;
    row.reset = race_reset;
    row.start = race_start;
    row.moves[0] = shell::GameMove{kRacePickKind, race_pick};
    row.build_snapshot = race_build;
    row.words = g_words;
    row.words_capacity = shell::kGameContractMaxWords;
    row.hash = race_hash;
    row.clock_step = race_clock;
    row.end = race_end;
    shell::game_contract_replace(row);
}

// Clears only the logged moves. The row must already be registered, since it is copied from the
// table, and slots without a positive kind stay untouched.
void install_move_recorder(int32_t game_id, int32_t answer) {
    g_move_answer = answer;
    race_log().moves.clear();
    shell::GameContractRow row = *shell::game_contract_row(game_id);
    for (shell::GameMove &move : row.moves) {
        if (move.kind > 0) move.apply = record_move;
    }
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
    return std::vector<int32_t>(g_words, g_words + kRaceViewWords);
}

// Rebuilds first because the buffer may hold another seat's view.
int32_t race_view_hash(int32_t seat, int32_t revision) {
    race_build(kRaceGameId, seat, revision);
    return race_hash(kRaceGameId, seat, revision);
}

void open_test_room(int32_t seats) {
    session::protocol_version = 1;
    session::session_epoch = 1;
    game_registry_register_games();
    set_connected_seats(seats);
    // Seats fill from 0 upwards: 3 seats give 0b111.
    room_active_mask = (1 << seats) - 1;
    room_connected_count = seats;
}

}  // namespace guest_test
