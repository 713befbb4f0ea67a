// The room's resume credentials: claiming one for a session, forgetting the one
// ended longest ago, and drawing connection ids (resume_table.h).
#include "connection/resume_table.h"

#include <algorithm>

namespace talvex::net {

namespace {

using ResumeEntries = std::map<ResumeCredential, ResumeEntry>;

// Makes room for one more credential in a full table: forgets the one whose
// session ended longest ago. False when every credential is held.
bool forget_longest_ended(ResumeEntries &entries) {
    // end() stands for "no free entry seen yet", and still does after the loop when all are
    // active.
    auto oldest = entries.end();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->second.active) continue;
        // A smaller ended_order means an earlier end: of free entries with 5 and 3, the one with 3
        // is forgotten.
        if (oldest == entries.end() || it->second.ended_order < oldest->second.ended_order) oldest = it;
    }
    if (oldest == entries.end()) return false;
    entries.erase(oldest);
    return true;
}

}  // namespace

uint32_t draw_connection_id(RoomServerState &state) {
    uint32_t id = state.id_counter.fetch_add(1, std::memory_order_acq_rel);
    // fetch_add returns the value before the addition. When the counter wraps, the draw after
    // 4294967295 is 0, and this second draw moves past it.
    if (id == 0) id = state.id_counter.fetch_add(1, std::memory_order_acq_rel);
    return id;
}

std::optional<uint32_t> claim_resume_credential(RoomServerState &state, const ResumeCredential &credential) {
    std::lock_guard<std::mutex> lock(state.resumes.lock);
    ResumeEntries &entries = state.resumes.entries;
    auto found = entries.find(credential);
    if (found != entries.end()) {
        // A second claim while the first is still held is refused; otherwise two sessions would
        // share one connection id.
        if (found->second.active) return std::nullopt;
        found->second.active = true;
        return found->second.connection_id;
    }
    // Reached only by a credential new to the table, so a returning phone never pushes another
    // out. Below 8 entries the first test fails and nothing is forgotten.
    if (entries.size() >= kMaxResumeCredentials && !forget_longest_ended(entries)) return std::nullopt;
    uint32_t id = draw_connection_id(state);
    entries.emplace(credential, ResumeEntry{id, true});
    return id;
}

bool every_credential_held(RoomServerState &state, const ResumeCredential &credential) {
    std::lock_guard<std::mutex> lock(state.resumes.lock);
    const ResumeEntries &entries = state.resumes.entries;
    // A remembered credential needs no new place, so the answer is false even when it is held
    // itself. The result is a snapshot: the table may change once the lock is released, and only
    // claim_resume_credential decides.
    if (entries.count(credential) != 0 || entries.size() < kMaxResumeCredentials) return false;
    return std::all_of(entries.begin(), entries.end(), [](const auto &entry) { return entry.second.active; });
}

void release_resume_credential(RoomServerState &state, uint32_t connection_id) {
    std::lock_guard<std::mutex> lock(state.resumes.lock);
    for (auto &[credential, entry] : state.resumes.entries) {
        if (entry.connection_id == connection_id) {
            entry.active = false;
            // The entry stays with its connection id, so a later claim finds the same id. Counting
            // up under the lock gives each release a distinct, rising number, which
            // forget_longest_ended compares.
            entry.ended_order = ++state.resumes.releases;
            return;
        }
    }
}

bool forget_resume_credential(RoomServerState &state, uint32_t connection_id) {
    std::lock_guard<std::mutex> lock(state.resumes.lock);
    ResumeEntries &entries = state.resumes.entries;
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const auto &entry) { return entry.second.connection_id == connection_id; });
    // An unknown id and a held credential both give false, and the table is left unchanged.
    if (found == entries.end() || found->second.active) return false;
    entries.erase(found);
    return true;
}

}  // namespace talvex::net
