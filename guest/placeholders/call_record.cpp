// The placeholders' call record: a fixed log and a small table of answers.
#include "guest/placeholders/call_record.h"

#include <cstring>

namespace {

// Keeps calls in arrival order and finds answers by a linear search on the name. Both tables are
// fixed arrays bounded by a count, so recording allocates nothing.
constexpr size_t kKeptCalls = 1024;
constexpr size_t kAnswers = 16;

struct Answer {
    // Only the pointer is kept, so the string must outlive its entry; string literals do.
    const char *name;
    int32_t value;
};

struct CallRecord {
    PlaceholderCall calls[kKeptCalls];
    size_t count;
    Answer answers[kAnswers];
    size_t answer_count;
};

CallRecord g_record;

Answer *find_answer(const char *name) {
    for (size_t i = 0; i < g_record.answer_count; ++i) {
        if (strcmp(g_record.answers[i].name, name) == 0) return &g_record.answers[i];
    }
    return nullptr;
}

}  // namespace

int32_t placeholder_record_call(const char *name, std::initializer_list<int32_t> args) {
    // A full log drops the call, but the answer below is still given.
    if (g_record.count < kKeptCalls) {
        PlaceholderCall &call = g_record.calls[g_record.count];
        call = PlaceholderCall{name, {}, 0};
        for (int32_t value : args) {
            // Further arguments are dropped, and arg_count stops at 8.
            if (call.arg_count < 8) call.args[call.arg_count++] = value;
        }
        g_record.count += 1;
    }
    const Answer *answer = find_answer(name);
    return answer != nullptr ? answer->value : 0;
}

void placeholder_reset(void) {
    // Zero counts are enough: old entries are out of reach and get overwritten.
    g_record.count = 0;
    g_record.answer_count = 0;
}

void placeholder_set_answer(const char *name, int32_t answer) {
    Answer *existing = find_answer(name);
    if (existing != nullptr) {
        // A known name is updated in place, so this works even when the table is full.
        existing->value = answer;
    } else if (g_record.answer_count < kAnswers) {
        g_record.answers[g_record.answer_count++] = {name, answer};
    }
}

size_t placeholder_call_count(void) {
    return g_record.count;
}

const PlaceholderCall *placeholder_call_at(size_t index) {
    return index < g_record.count ? &g_record.calls[index] : nullptr;
}
