// The input-usage stream, absorbed lane by lane from either a packaged list
// or a recording's lane objects.
#include "runtime/replay/input_usage.h"

#include <cjson/cJSON.h>

#include <cstring>

#include "runtime/replay/replay_json.h"
#include "runtime/replay/replay_report.h"

namespace {

// An array rather than a pointer, so that sizeof counts the NUL too: 28 characters and the NUL
// make 29 bytes in the stream.
const char kDomain[] = "talvex.replay.input-usage.v1";

// The length goes first to keep neighbouring texts apart: without it, path "ab" with family "c"
// would feed the same bytes as "a" with "bc".
void absorb_text(Sha256Context *context, const char *text) {
    size_t length = strlen(text);
    sha256_update_u64(context, length);
    sha256_update(context, text, length);
}

// Both kinds of list pass through here, so a packaged lane and a recorded lane with equal values
// feed identical bytes. Changing the order of these calls changes every digest.
void absorb_lane(Sha256Context *context, uint64_t slot, uint64_t index, const char *path, const char *family) {
    sha256_update_u64(context, slot);
    sha256_update_u64(context, index);
    absorb_text(context, path);
    absorb_text(context, family);
}

// The tag and count mark where each list begins, so a lane moved from one list to the other
// changes the digest.
void absorb_list_head(Sha256Context *context, char tag, uint64_t count) {
    sha256_update(context, &tag, 1);
    sha256_update_u64(context, count);
}

void absorb_packaged_list(Sha256Context *context, char tag, const ObservedLane *lanes, uint64_t count) {
    absorb_list_head(context, tag, count);
    for (uint64_t i = 0; i < count; i++)
        absorb_lane(context, lanes[i].slot, lanes[i].index, lanes[i].path, lanes[i].family);
}

// A recording's list: its members are looked up by name, so their order
// inside a lane object does not enter the digest.
void absorb_recorded_list(Sha256Context *context, char tag, const cJSON *lanes) {
    absorb_list_head(context, tag, replay_array_length(lanes));
    for (const cJSON *lane = lanes->child; lane != nullptr; lane = lane->next) {
        // Members are used without a null or type test, so the lane's form must have been checked
        // before. Slots and indexes that passed that check are small whole numbers, which a double
        // holds exactly.
        absorb_lane(context, static_cast<uint64_t>(replay_member(lane, "slot")->valuedouble),
                    static_cast<uint64_t>(replay_member(lane, "index")->valuedouble),
                    replay_member(lane, "path")->valuestring, replay_member(lane, "family")->valuestring);
    }
}

void finish(Sha256Context *context, char text[kSha256TextBytes]) {
    uint8_t digest[kSha256Bytes];
    sha256_final(context, digest);
    sha256_to_hex(digest, text);
}

}  // namespace

void input_usage_digest(const ObservedLane *i32_lanes, uint64_t i32_count, const ObservedLane *f32_lanes,
                        uint64_t f32_count, char text[kSha256TextBytes]) {
    Sha256Context context;
    sha256_init(&context);
    sha256_update(&context, kDomain, sizeof kDomain);
    absorb_packaged_list(&context, 'i', i32_lanes, i32_count);
    absorb_packaged_list(&context, 'f', f32_lanes, f32_count);
    finish(&context, text);
}

// Feeds the stream in the same order as input_usage_digest: domain, i32 list, f32 list. The two
// must change together, or a sound recording would stop matching.
int32_t replay_check_input_usage(ReplaySession *session, const cJSON *compatibility, const char *expected) {
    Sha256Context context;
    sha256_init(&context);
    sha256_update(&context, kDomain, sizeof kDomain);
    absorb_recorded_list(&context, 'i', replay_member(compatibility, "observed_i32"));
    absorb_recorded_list(&context, 'f', replay_member(compatibility, "observed_f32"));
    char text[kSha256TextBytes];
    finish(&context, text);
    // An exact text comparison, so `expected` must use the same letter case as sha256_to_hex
    // writes.
    if (strcmp(text, expected) == 0) return 1;
    replay_fail(session, REPLAY_MALFORMED, "invalid_input_usage_hash",
                "replay input_usage_sha256 does not match descriptors: got %s", text);
    return 0;
}
