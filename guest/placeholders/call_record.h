// The record every placeholder writes when it is called, and the answers it
// gives.
//
// Placeholders stand in for the shell, session and game code the guest core
// calls before that code exists. Each one records its name and integer
// arguments here and returns the answer set for its name (0 unless a test
// set another), so tests can see which screen the guest chose to draw and
// steer the choices that hang on a placeholder's answer. This record is not
// guest state: it lives outside the key store and the state image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

struct PlaceholderCall {
    const char *name;
    int32_t args[8];  // the first eight integer arguments
    int32_t arg_count;
};

// Records one call; the answer for its name.
int32_t placeholder_record_call(const char *name, std::initializer_list<int32_t> args);

template <typename... Args>
int32_t placeholder_record(const char *name, Args... args) {
    return placeholder_record_call(name, {static_cast<int32_t>(args)...});
}

// Forgets every recorded call and every answer.
void placeholder_reset(void);
// What the placeholder of this name answers from now on (at most 16 names).
void placeholder_set_answer(const char *name, int32_t answer);

// Calls recorded since the last reset, oldest first; the first 1,024 are kept.
size_t placeholder_call_count(void);
const PlaceholderCall *placeholder_call_at(size_t index);
