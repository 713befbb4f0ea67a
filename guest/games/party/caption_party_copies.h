// Caption party's presentation keeps one game record in four copies (the
// scene, the staged, the target and the shown copy); each copy is seen here
// as pointers to its globals so that copying and clearing are written once.
#pragma once

#include <cstdint>

namespace party_games {

// Scalar fields of a copy, in this order.
enum CaptionField : int32_t {
    kCapPhase,
    kCapViewer,
    kCapActiveMask,
    kCapActiveCount,
    kCapRound,
    kCapPrompt,
    kCapSeconds,
    kCapSubmittedMask,
    kCapVotedMask,
    kCapOwnChoice,
    kCapOwnVote,
    kCapEntryCount,
    kCapOwnEntry,
    kCapWinners,
    kCapWinningEntries,
    kCapWinningAuthors,  // staged, target and shown only; always 0
    kCapFieldCount,
};

struct CaptionCopy {
    int32_t *field[kCapFieldCount];  // null where the copy has no such field
    int32_t *hand;                   // 4
    int32_t *scores;                 // 8
    int32_t *entry_cards;            // 8
    int32_t *entry_authors;          // 8
    int32_t *entry_votes;            // 8
};

CaptionCopy caption_copy_scene(void);
CaptionCopy caption_copy_staged(void);
CaptionCopy caption_copy_target(void);
CaptionCopy caption_copy_shown(void);

// Every field of `to` present in both from `from`.
void caption_copy_assign(const CaptionCopy &to, const CaptionCopy &from);
// The idle record: phase 0, viewer, prompt, own choice, own vote and own
// entry -1, everything else 0; hand and entry cards and authors -1, scores
// and votes 0.
void caption_copy_clear(const CaptionCopy &copy);
// Only the hands, scores and entries to their idle values.
void caption_copy_clear_arrays(const CaptionCopy &copy);

}  // namespace party_games
