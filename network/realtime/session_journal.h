/*
 * The session journal: what happened to a realtime session, in order.
 * It holds at most 65,536 records; later records are dropped without
 * notice, and it is never trimmed. Its only reader in the library is the
 * hash attachment, which looks at the last record alone.
 */
#ifndef TALVEX_REALTIME_SESSION_JOURNAL_H
#define TALVEX_REALTIME_SESSION_JOURNAL_H

#include "realtime/realtime_input.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace talvex::realtime {

/* The full scheduler state a snapshot from an authority carries. */
struct Snapshot {
    uint64_t revision = 0;
    uint64_t tick = 0;
    std::array<uint8_t, kSeatCapacity> connected{};
    std::array<ControlWord, kSeatCapacity> controls{};
    std::array<uint32_t, kSeatCapacity> applied_sequence{};
    std::array<uint32_t, kSeatCapacity> epochs{};
};

enum class SessionEventCode : uint8_t {
    seat_disconnected = 0,
    seat_reconnected = 1,
    pause = 2,
    focus_lost = 3,
    rematch = 4,
};

struct SnapshotAppliedRecord {
    Snapshot snapshot;
};

struct InputScheduledRecord {
    RealtimeInput input;
};

struct TickAdvancedRecord {
    uint64_t tick = 0;
    std::array<ControlWord, kSeatCapacity> controls{};
    std::optional<uint64_t> state_hash; /* attached later, at most once */
};

struct SessionEventRecord {
    SessionEventCode code = SessionEventCode::pause;
    uint8_t seat = 0; /* meaningful for seat disconnected and reconnected only */
};

struct InputConflictRecord {
    InputIdentity identity;
};

using JournalRecord = std::variant<SnapshotAppliedRecord, InputScheduledRecord, TickAdvancedRecord, SessionEventRecord,
                                   InputConflictRecord>;

class SessionJournal {
public:
    static constexpr size_t kCapacity = 65536;

    /* Appends the record, or drops it when the journal is full. */
    void append(const JournalRecord &record);

    size_t size() const { return records_.size(); }
    const JournalRecord &at(size_t index) const { return records_.at(index); }

    /* The last record, or null when the journal is empty. */
    JournalRecord *last() { return records_.empty() ? nullptr : &records_.back(); }
    const JournalRecord *last() const { return records_.empty() ? nullptr : &records_.back(); }

private:
    std::vector<JournalRecord> records_;
};

}  // namespace talvex::realtime

#endif
