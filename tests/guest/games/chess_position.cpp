// See chess_position.h.
#include "chess_position.h"

#include <cctype>
#include <sstream>

#include "guest/games/board/chess.h"
#include "guest/guest_state.h"

namespace chess_test {

namespace {

using namespace board_games;

// Gives the piece code for a FEN letter, or -1 for any other character. The position in kinds plus
// one is the kind and lower case means black, so 'n' asks for kind 2 with colour 1.
int32_t code_of(char letter) {
    const std::string kinds = "pnbrqk";
    size_t kind = kinds.find(static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
    if (kind == std::string::npos) return -1;
    bool black = std::islower(static_cast<unsigned char>(letter)) != 0;
    return chess_piece_code(static_cast<int32_t>(kind) + 1, black ? 1 : 0);
}

// Fills chess_board from the FEN's first field, which starts at rank 8, so the first square
// written is index 56. Digits only move the file on and write nothing, leaving those squares as
// chess_reset left them.
bool set_board(const std::string &placement) {
    int32_t rank = 7;
    int32_t file = 0;
    for (char c : placement) {
        if (c == '/') {
            // A rank must be full before the next begins, and a ninth rank would make the index
            // negative.
            if (file != 8 || rank == 0) return false;
            rank -= 1;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else {
            int32_t code = code_of(c);
            // The file is checked before the write, since a ninth piece on the top rank would land
            // on index 64.
            if (code <= 0 || file > 7) return false;
            chess_board[rank * 8 + file] = code;
            file += 1;
        }
        if (file > 8) return false;
    }
    return rank == 0 && file == 8;
}

// Packs the rights into bits, so "Kq" gives 1 + 8 = 9; -1 marks an unknown letter.
int32_t castling_of(const std::string &field) {
    if (field == "-") return 0;
    int32_t rights = 0;
    for (char c : field) {
        switch (c) {
            case 'K': rights |= 1; break;
            case 'Q': rights |= 2; break;
            case 'k': rights |= 4; break;
            case 'q': rights |= 8; break;
            default: return -1;
        }
    }
    return rights;
}

// "d6" gives 5 * 8 + 3 = 43. No square is -1 and a malformed field is -2, which lets the caller
// refuse only the second.
int32_t square_of(const std::string &field) {
    if (field == "-") return -1;
    if (field.size() != 2 || field[0] < 'a' || field[0] > 'h' || field[1] < '1' || field[1] > '8') return -2;
    return (field[1] - '1') * 8 + (field[0] - 'a');
}

// Save and restore both walk this table, so an entry's place is its index in ChessSaved::scalars.
// kChessSavedScalars must match the number of entries, or the rest would be null pointers.
int32_t *const scalar_fields[kChessSavedScalars] = {
    &chess_phase,           &chess_current_seat,  &chess_winner_seat,     &chess_castling_rights,
    &chess_en_passant_square, &chess_halfmove_clock, &chess_fullmove_number, &chess_ply_count,
    &chess_last_from,       &chess_last_to,       &chess_last_promotion,  &chess_draw_reason,
    &chess_in_check,        &chess_repetition_count, &chess_history_count, &chess_backup_castling_rights,
};

}  // namespace

bool chess_set_fen(const std::string &fen) {
    std::istringstream in(fen);
    std::string placement, side, castling, ep;
    int32_t halfmove = 0;
    int32_t fullmove = 1;
    if (!(in >> placement >> side)) return false;
    if (!(in >> castling)) castling = "-";
    if (!(in >> ep)) ep = "-";
    // The clocks count only as a pair: if either is missing or unreadable, both take their
    // defaults.
    if (!(in >> halfmove >> fullmove)) {
        halfmove = 0;
        fullmove = 1;
    }
    // A false return before this leaves the current game alone; one after it leaves the game
    // reset.
    chess_reset();
    if (!set_board(placement) || (side != "w" && side != "b")) return false;
    int32_t rights = castling_of(castling);
    int32_t ep_square = square_of(ep);
    if (rights < 0 || ep_square < -1) return false;
    chess_phase = 1;
    chess_current_seat = side == "w" ? 0 : 1;
    chess_castling_rights = rights;
    chess_en_passant_square = ep_square;
    chess_halfmove_clock = halfmove;
    chess_fullmove_number = fullmove;
    chess_record_position();
    chess_update_status();
    return true;
}

void chess_save(ChessSaved &saved) {
    for (int32_t i = 0; i < 64; ++i) saved.board[i] = chess_board[i];
    for (int32_t i = 0; i < kChessSavedScalars; ++i) saved.scalars[i] = *scalar_fields[i];
    // A move overwrites the entry at the count, or entry 0 after emptying
    // the history.
    int32_t kept = chess_history_count < kChessHistoryCapacity ? chess_history_count + 1 : kChessHistoryCapacity;
    // With 3 positions recorded this is 4, one more than the saved chess_history_count, and 256
    // history squares are copied.
    saved.history_count = kept;
    for (int32_t i = 0; i < 64 * kept; ++i) saved.history_board[i] = chess_history_board[i];
    for (int32_t i = 0; i < kept; ++i) {
        saved.history_side[i] = chess_history_side[i];
        saved.history_castling[i] = chess_history_castling[i];
        saved.history_ep[i] = chess_history_ep[i];
    }
}

// Copies back only the entries chess_save kept, because the rest of saved was never filled.
void chess_restore(const ChessSaved &saved) {
    for (int32_t i = 0; i < 64; ++i) chess_board[i] = saved.board[i];
    for (int32_t i = 0; i < kChessSavedScalars; ++i) *scalar_fields[i] = saved.scalars[i];
    for (int32_t i = 0; i < 64 * saved.history_count; ++i) chess_history_board[i] = saved.history_board[i];
    for (int32_t i = 0; i < saved.history_count; ++i) {
        chess_history_side[i] = saved.history_side[i];
        chess_history_castling[i] = saved.history_castling[i];
        chess_history_ep[i] = saved.history_ep[i];
    }
}

std::vector<ChessMove> chess_legal_moves(void) {
    std::vector<ChessMove> moves;
    int32_t side = chess_current_seat;
    for (int32_t from = 0; from < 64; ++from) {
        if (chess_piece_colour(chess_board[from]) != side) continue;
        for (int32_t to = 0; to < 64; ++to) {
            bool promotes = chess_is_promotion_move(from, to) != 0;
            // A promoting move is tried with choices 1 to 4 and never 0, so it can yield four
            // moves.
            for (int32_t promotion = promotes ? 1 : 0; promotion <= (promotes ? 4 : 0); ++promotion) {
                if (chess_is_pseudo_legal_move(from, to, promotion, side) != 0 &&
                    chess_move_keeps_king_safe(from, to, promotion, side) != 0) {
                    // Promotion 4 on a8 is packed as 56 + 256 = 312.
                    moves.push_back({from, to + 64 * promotion});
                }
            }
        }
    }
    return moves;
}

uint64_t chess_perft(int32_t depth) {
    // Tested before the phase, so a line whose last ply ends the game still counts as a leaf.
    if (depth == 0) return 1;
    if (chess_phase != 1) return 0;
    uint64_t nodes = 0;
    // Each ply holds its own copy on the stack, about 34 KB.
    ChessSaved saved;
    chess_save(saved);
    for (const ChessMove &move : chess_legal_moves()) {
        if (chess_apply_move(chess_current_seat, move.from, move.arg) != 0) return 0;  // a legal move refused
        nodes += chess_perft(depth - 1);
        // Puts the board and the seat back before the next move in the list, which was built for
        // this position.
        chess_restore(saved);
    }
    return nodes;
}

}  // namespace chess_test
