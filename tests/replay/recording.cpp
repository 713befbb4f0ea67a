/*
 * Plays a plan directly on a guest and collects the state hashes that its document will carry.
 * record_hashes restores the initial image, then for each tick runs the script, fills the host
 * frame and calls the guest; recorded_document_text builds and prints the document from those
 * hashes.
 */
#include "recording.h"

#include <cstring>
#include <map>
#include <memory>

#include "runtime/replay/replay_checkpoints.h"

namespace replay_test {

namespace {

void write_host_frame(const PackagedIdentity *identity, const LaneValues &lanes, const GuestUnderTest &guest) {
    // Cleared every tick, so host words that no lane observes read as zero.
    memset(guest.host_i32, 0, 768 * sizeof *guest.host_i32);
    memset(guest.host_f32, 0, 64 * sizeof *guest.host_f32);
    for (uint64_t p = 0; p < identity->observed_i32_count; p++) {
        guest.host_i32[identity->observed_i32[p].index] = lanes.i32[identity->observed_i32[p].slot];
    }
    for (uint64_t p = 0; p < identity->observed_f32_count; p++) {
        // Copied as bits, so a NaN pattern reaches the guest unchanged.
        memcpy(&guest.host_f32[identity->observed_f32[p].index], &lanes.f32[identity->observed_f32[p].slot], 4);
    }
}

}  // namespace

HashSource record_hashes(const DocumentPlan &plan, const GuestUnderTest &guest) {
    std::vector<uint8_t> image = plan.initial_image;
    // An empty initial image becomes all zero at the descriptor's size.
    image.resize(plan.descriptor->byte_size, 0);
    const ReplaySnapshotAbi &snapshot = guest.snapshot;
    snapshot.restore(snapshot.context, image.data(), static_cast<int32_t>(image.size()));
    auto hashes = std::make_shared<std::map<uint64_t, std::string>>();
    LaneValues lanes = full_lanes(plan);
    for (uint64_t tick = 1; tick <= plan.total_ticks; tick++) {
        if (plan.script) plan.script(tick, lanes);
        write_host_frame(plan.identity, lanes, guest);
        guest.tick();
        // The last tick is hashed even off the interval; when it falls on the interval it is still
        // one map entry.
        if (tick % kReplayCheckpointInterval == 0 || tick == plan.total_ticks) {
            snapshot.write(snapshot.context, image.data(), static_cast<int32_t>(image.size()));
            (*hashes)[tick] = state_hash_of(plan.descriptor, image);
        }
    }
    // The closure shares ownership of the map, so it outlives this call; at() throws for a tick
    // that was not hashed.
    return [hashes](uint64_t tick) { return hashes->at(tick); };
}

std::string recorded_document_text(DocumentPlan plan, const GuestUnderTest &guest) {
    plan.hash_source = record_hashes(plan, guest);
    cJSON *document = build_document(plan);
    std::string text = print_json(document);
    cJSON_Delete(document);
    return text;
}

}  // namespace replay_test
