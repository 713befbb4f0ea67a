// Sketch guess's and caption party's presentation feeds.
#include "guest/app/presentation_feeds.h"

#include "guest/games/party/caption_party.h"
#include "guest/games/party/sketch_guess.h"

int32_t sketch_present_feed(int32_t viewer, int32_t mode, int32_t revision, int32_t state_hash,
                            int32_t reduced_motion) {
    // Leaving here keeps the presentation as it was, its reduced motion setting included.
    if (party_games::sketch_scene_stage(viewer, mode) == 0) return 0;
    // The setting goes in before the state, so the apply below already runs under this tick's
    // choice.
    party_games::sketch_present_set_reduced_motion(reduced_motion);
    party_games::sketch_scene_to_present();
    return party_games::sketch_present_apply(revision, state_hash);
}

int32_t caption_present_sync(int32_t viewer, int32_t mode, int32_t revision, int32_t state_hash,
                             int32_t reduced_motion) {
    if (party_games::caption_scene_stage(viewer, mode) == 0) return 0;
    party_games::caption_present_set_reduced_motion(reduced_motion);
    party_games::caption_scene_to_present();
    // The presentation's own result is passed on; the tick's feed step drops it and calls again on
    // the next tick that gets that far.
    return party_games::caption_present_stage_authoritative(revision, state_hash);
}
