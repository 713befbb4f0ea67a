// Writes replay_compatibility.json: the `compatibility` object a recording
// of this build must carry, for the recorder to copy into its replays.
// Usage: talvex_replay_compatibility OUTPUT
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/replay_compatibility/compatibility_json.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    cJSON *object = compatibility_json(&packaged_identity);
    char *text = object != nullptr ? cJSON_Print(object) : nullptr;
    cJSON_Delete(object);
    if (text == nullptr) {
        fprintf(stderr, "talvex_replay_compatibility: out of memory\n");
        return 1;
    }
    FILE *file = fopen(argv[1], "wb");
    bool written = file != nullptr && fwrite(text, 1, strlen(text), file) == strlen(text) && fputc('\n', file) != EOF;
    if (file != nullptr && fclose(file) != 0) written = false;
    free(text);
    if (!written) {
        fprintf(stderr, "talvex_replay_compatibility: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
