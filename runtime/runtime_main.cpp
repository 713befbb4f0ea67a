#include "runtime/runtime_main.h"

#include <SDL3/SDL.h>

#include <cstdlib>

#include "network/platform/descriptor_limit.h"
#include "runtime/asset_root.h"
#include "runtime/frame_pacing.h"
#include "runtime/gfx/graphics.h"
#include "runtime/gfx/loading_screen.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/screenshot.h"
#include "runtime/input.h"
#include "runtime/join_card.h"
#include "runtime/large_blocks.h"
#include "runtime/net_bridge.h"
#include "runtime/replay_import.h"
#include "runtime/test_hurry.h"

namespace {

constexpr int32_t kAtlasPageSize = 2048;
constexpr SDL_Scancode kJoinCardKey = SDL_SCANCODE_F1;  // 58

const char *entry_name(int32_t entry) {
    switch (entry) {
        case RUNTIME_ENTRY_MAIN:
            return "main";
        case RUNTIME_ENTRY_TICK:
            return "tick";
        case RUNTIME_ENTRY_RENDER:
            return "render";
        default:
            return "none";
    }
}

runtime_config make_config(const runtime_guest_program *guest, const uint8_t *replay, size_t replay_length) {
    runtime_config config = {};
    config.logical_width = 1280;
    config.logical_height = 720;
    config.title = "quilby_and_reruruv";
    config.replay_bytes = replay;
    config.replay_length = replay_length;
    if (replay != nullptr && guest != nullptr) {
        config.identity = guest->identity;
        config.descriptor = guest->descriptor;
        config.snapshot_size = guest->snapshot_size;
        config.snapshot_write = guest->snapshot_write;
        config.snapshot_restore = guest->snapshot_restore;
    }
    return config;
}

// After a successful start: the join link goes to a supervising process, or
// the join card is due (the loop opens it). -1 when the supervising process
// could not be told.
int32_t announce_room(bool *join_card_due) {
    int32_t published = runtime_net_publish_supervision();
    if (published < 0) {
        SDL_Log("Talvex network supervision readiness failed");
        return -1;
    }
    *join_card_due = published == 0;
    return 0;
}

// The start-up card waits for the loop's first frame: the card is modal and
// nothing draws the window while it is open, so the window must already
// show a whole frame at its present size. That is the guest's first frame
// when it was presented, else the loading screen drawn again.
void show_start_up_join_card(void) {
    if (presentation().presented_frames == 0) loading_screen_present();
    runtime_show_join_card();
}

// True when F1 is down now and was not after the previous frame: a press
// whose event the window did not get (the keyboard given back to the
// window with F1 already down) still counts; a press with its event is
// taken by the event itself.
bool join_card_key_pressed(bool *was_down) {
    const bool *keys = SDL_GetKeyboardState(nullptr);
    bool down = keys != nullptr && keys[kJoinCardKey];
    bool fresh = down && !*was_down;
    *was_down = down;
    return fresh;
}

// The ticks a hurrying test asked for run undrawn before the frame's own.
int32_t hurried_frame(void) {
    int32_t status = 0;
    for (uint32_t ahead = test_hurry_take(); ahead > 0 && status == 0; --ahead) status = runtime_frame_undrawn();
    return status == 0 ? runtime_frame() : status;
}

// The card asked for in a game: the frame after the ask says in its host
// frame that the card is opening, so the guest pauses the game and tells
// the room's phones while the loop still runs; the card opens after that
// frame, and the frame after the card closes no longer says so.
void open_announced_join_card(void) {
    runtime_show_join_card();
    runtime_announce_join_card(false);
}

int32_t run_loop(bool join_card_due, bool hurry) {
    uint64_t deadline = SDL_GetTicksNS() + kFramePeriodNs;
    bool join_key_was_down = false;
    bool card_announced = false;
    for (;;) {
        int32_t status = hurry ? hurried_frame() : runtime_frame();
        // A run asked to stop after its screenshot fails when the capture did.
        if (status == 1 && screenshot_failed_exit()) return -1;
        if (status != 0) return status;
        // F1's press in its turn among the keys typed, F1 found down with
        // no press event, or the guest's request. (The input drops a press
        // event while F1 was down at the last frame: the keyboard given
        // back to the window after the card.)
        const bool event_seen = runtime_take_join_card_key_seen();
        bool key = join_card_key_pressed(&join_key_was_down) && !event_seen;
        input_note_join_key_down(join_key_was_down);
        bool pressed = runtime_take_join_card_key_event();
        bool asked = runtime_take_join_card_request() || key || pressed;
        if (join_card_due) {
            show_start_up_join_card();
        } else if (card_announced) {
            open_announced_join_card();
            card_announced = false;
        } else if (asked) {
            runtime_announce_join_card(true);
            card_announced = true;
        }
        join_card_due = false;
        deadline = frame_pacing_wait(deadline);
    }
}

// The receipt lines of a replay run; the status after them.
int32_t report_replay(int32_t status) {
    const ReplayReceipt *receipt = runtime_replay_receipt();
    if (receipt != nullptr) {
        SDL_Log("Talvex replay receipt: code=%s tick=%llu interval_start=%llu verified=%u completed=%u diagnostic=%s",
                receipt->code, static_cast<unsigned long long>(receipt->tick),
                static_cast<unsigned long long>(receipt->interval_start), receipt->verified, receipt->completed,
                receipt->diagnostic);
    }
    if (receipt != nullptr && receipt->status == 1 && receipt->verified && receipt->completed) return status;
    const char *code = receipt != nullptr && receipt->code[0] != '\0' ? receipt->code : "replay_incomplete";
    const char *diagnostic = receipt != nullptr && receipt->diagnostic[0] != '\0'
                                 ? receipt->diagnostic
                                 : "recording ended before final-state verification";
    SDL_Log("Talvex replay %s at tick %llu: %s", code,
            static_cast<unsigned long long>(receipt != nullptr ? receipt->tick : 0), diagnostic);
    if (status == 1 && runtime_last_entry_code() == 0) return -6;
    return status;
}

}  // namespace

int32_t runtime_main(int argc, char **argv, const runtime_guest_program *guest) {
    large_blocks_take_sdl_allocations();
    // The room needs a descriptor for each connection; the soft limit a
    // process starts with is often far below what the system allows it.
    talvex::net::raise_descriptor_limit();
    // Before the room is announced: a test may hurry as soon as it has the link.
    const bool hurry = test_hurry_configure();
    uint8_t *replay = nullptr;
    size_t replay_length = 0;
    const char *message = nullptr;
    if (!runtime_import_replay(argc, argv, &replay, &replay_length, &message)) {
        SDL_Log("%s", message);
        return -1;
    }
    if (!asset_root_configure()) {
        SDL_Log("Talvex could not configure the bundled asset root");
        free(replay);
        return -1;
    }
    const char *rejection = SDL_getenv("TALVEX_ASSET_VERIFICATION_ERROR");
    if (rejection != nullptr && rejection[0] != '\0') {
        SDL_Log("Talvex IT-022 asset verification rejected package: %s", rejection);
        free(replay);
        return -1;
    }
    SDL_Log("Talvex provenance: %s tag=%s commit=%s renderer=gfx_cmd schema=7", "production-monolith", "direct-bound",
            "unknown");
    runtime_config config = make_config(guest, replay, replay_length);
    if (!gfx_set_atlas_page_size(kAtlasPageSize)) {
        SDL_Log("Talvex rejected graphics.sprite_atlas_page_size");
        free(replay);
        return -1;
    }

    int32_t status = runtime_init(&config, guest != nullptr ? &guest->entries : nullptr);
    bool join_card_due = false;
    if (status == 0) status = announce_room(&join_card_due);
    if (status != 0 && runtime_last_entry_code() == 0) {
        SDL_Log("Talvex mobile initialization stopped with status %d", status);
    }
    if (status == 0) status = run_loop(join_card_due, hurry);
    SDL_Log("Talvex mobile loop stopped with status %d", status);

    int32_t entry_code = runtime_last_entry_code();
    if (entry_code != 0) {
        SDL_Log("Talvex %s entry failed with code %d", entry_name(runtime_last_entry()), entry_code);
    }
    if (replay != nullptr) status = report_replay(status);
    runtime_shutdown();
    free(replay);
    if (entry_code != 0) return entry_code;
    return status == 1 ? 0 : status;
}

int process_exit_status(int32_t exit_value) {
    if (exit_value != 0 && (exit_value & 0xFF) == 0) return 1;
    return exit_value;
}
