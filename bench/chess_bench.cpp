// bench_chess: chess's rules at the speeds play needs.
//
// Perft 4 from the start (197,281 lines) with every move played through the
// move command, so each one also computes its status (target 1 s); the
// practice bot's choice of move (target 100 us); one move's status, its
// legal-move scan, repetition history and material test, on positions
// chosen to make it work hardest (target 200 us). Deeper perft counts that
// are too slow for the sanitized test suite are checked here.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "guest/games/board/chess.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"
#include "tests/guest/games/chess_position.h"

namespace {

using namespace board_games;

double seconds_since(uint64_t start) {
    return static_cast<double>(SDL_GetTicksNS() - start) / 1e9;
}

// The median time of `runs` calls of `work`, in microseconds.
template <typename Work>
double median_us(int32_t runs, Work work) {
    std::vector<double> times;
    for (int32_t i = 0; i < runs; ++i) {
        uint64_t start = SDL_GetTicksNS();
        work();
        times.push_back(seconds_since(start) * 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

const char *verdict(bool met) {
    return met ? "met" : "MISSED";
}

struct PerftCheck {
    const char *fen;
    int32_t depth;
    uint64_t nodes;
};

bool perft_checks(void) {
    const PerftCheck checks[] = {
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4, 4085603},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 5, 674624},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    };
    bool all = true;
    for (const PerftCheck &check : checks) {
        chess_test::chess_set_fen(check.fen);
        uint64_t start = SDL_GetTicksNS();
        uint64_t nodes = chess_test::chess_perft(check.depth);
        printf("perft %d of %s: %" PRIu64 " (expected %" PRIu64 ") in %.2f s\n", check.depth, check.fen, nodes,
               check.nodes, seconds_since(start));
        all = all && nodes == check.nodes;
    }
    return all;
}

// Black to move in each: the bot's scans.
const char *const kBotPositions[] = {
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R b KQ - 0 8",
};

// Status on its hardest: no legal move for a full army (the whole scan,
// each candidate tried against the king), a stalemate, the start and a busy
// middle game.
const char *const kStatusPositions[] = {
    "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
    "7k/5Q2/6K1/8/8/8/8/8 b - - 10 80",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
};

}  // namespace

int main() {
    chess_test::chess_set_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    std::vector<double> perft_times;
    uint64_t nodes = 0;
    for (int32_t run = 0; run < 3; ++run) {
        uint64_t start = SDL_GetTicksNS();
        nodes = chess_test::chess_perft(4);
        perft_times.push_back(seconds_since(start));
    }
    std::sort(perft_times.begin(), perft_times.end());
    double perft_s = perft_times[1];
    printf("perft 4 from the start through the move command: %" PRIu64 " lines, median %.3f s  target 1 s (%s)\n",
           nodes, perft_s, verdict(perft_s <= 1.0 && nodes == 197281));

    double bot_us = 0;
    for (const char *fen : kBotPositions) {
        chess_test::chess_set_fen(fen);
        int32_t from = -1, arg = -1;
        double us = median_us(2001, [&] { shell::practice_chess_bot_choice(1, &from, &arg); });
        bot_us = std::max(bot_us, us);
    }
    printf("the practice bot's choice, slowest of %zu positions: median %.1f us  target 100 us (%s)\n",
           sizeof kBotPositions / sizeof kBotPositions[0], bot_us, verdict(bot_us <= 100));

    double status_us = 0;
    for (const char *fen : kStatusPositions) {
        chess_test::chess_set_fen(fen);
        // 100 more positions in the history, each the same as the current
        // one, so that every comparison runs through all 64 squares.
        for (int32_t n = 0; n < 100; ++n) chess_record_position();
        double us = median_us(2001, [] {
            chess_phase = 1;
            chess_update_status();
        });
        status_us = std::max(status_us, us);
    }
    printf("a move's status, slowest of %zu positions with 100 positions of history: median %.1f us  "
           "target 200 us (%s)\n",
           sizeof kStatusPositions / sizeof kStatusPositions[0], status_us, verdict(status_us <= 200));

    bool deep = perft_checks();
    printf("deeper perft counts: %s\n", deep ? "all as expected" : "WRONG");
    return deep && nodes == 197281 ? 0 : 1;
}
