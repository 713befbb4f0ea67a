/*
 * Decides which replay file to load, if any, and reads it whole into memory. The command line is
 * parsed first and wins over TALVEX_REPLAY_PATH, while a non-empty TALVEX_REPLAY_IMPORT_ERROR ends
 * the import before either is looked at. Having no replay is a success too, so a caller must look
 * at the bytes as well as at the result.
 */
#include "runtime/replay_import.h"

#include <SDL3/SDL.h>

#include <cstring>

#include "runtime/whole_file.h"

namespace {

constexpr const char *kOnePathMessage = "Talvex packaged --replay requires exactly one file path";

// The replay path from the command line, or null when none is named. False
// when the options are malformed.
bool replay_path_argument(int argc, char **argv, const char **path) {
    *path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char *found = nullptr;
        if (strcmp(argv[i], "--replay") == 0) {
            if (i + 1 >= argc) return false;
            // Stepping `i` takes the next argument as the path whatever it looks like, so it is
            // not parsed again as an option.
            found = argv[++i];
        } else if (strncmp(argv[i], "--replay=", 9) == 0) {
            found = argv[i] + 9;
        } else {
            continue;
        }
        // A second option is refused even when it repeats the same path, and "--replay=" with
        // nothing after it is refused as empty.
        if (*path != nullptr || found[0] == '\0') return false;
        *path = found;
    }
    return true;
}

const char *message_for(WholeFileResult result) {
    switch (result) {
        case WholeFileResult::open_failed:
            return "Talvex could not open the packaged replay file";
        case WholeFileResult::seek_failed:
            return "Talvex could not seek the packaged replay file";
        case WholeFileResult::bad_size:
            return "Talvex packaged replay exceeds its bounded file limit";
        case WholeFileResult::rewind_failed:
            return "Talvex could not rewind the packaged replay file";
        case WholeFileResult::alloc_failed:
            return "Talvex could not allocate the packaged replay file";
        case WholeFileResult::read_failed:
            return "Talvex could not read the packaged replay file";
        // Success yields null, so the message stays null when the file was read.
        case WholeFileResult::ok:
            break;
    }
    return nullptr;
}

}  // namespace

int32_t runtime_import_replay(int argc, char **argv, uint8_t **bytes, size_t *length, const char **message) {
    *bytes = nullptr;
    *length = 0;
    *message = nullptr;
    const char *forced = SDL_getenv("TALVEX_REPLAY_IMPORT_ERROR");
    if (forced != nullptr && forced[0] != '\0') {
        *message = forced;
        return 0;
    }
    const char *path = nullptr;
    if (!replay_path_argument(argc, argv, &path)) {
        *message = kOnePathMessage;
        return 0;
    }
    if (path == nullptr) path = SDL_getenv("TALVEX_REPLAY_PATH");
    // An empty variable counts as no replay, unlike an empty path on the command line, which is an
    // error.
    if (path == nullptr || path[0] == '\0') return 1;
    WholeFileResult result = read_whole_file(path, 1, kReplayFileLimit, bytes, length);
    *message = message_for(result);
    return result == WholeFileResult::ok ? 1 : 0;
}
