// The session's life: reset, the receipt, release, and the reporter.
#include <cjson/cJSON.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/replay/replay_report.h"
#include "runtime/replay/replay_session.h"

// Keeps all zeros as the empty state of a session, and writes failures into the receipt stored
// inside it.
void replay_init(ReplaySession *session) {
    if (session != nullptr) memset(session, 0, sizeof *session);
}

const ReplayReceipt *replay_receipt_of(const ReplaySession *session) {
    return session == nullptr ? nullptr : &session->receipt;
}

void replay_destroy(ReplaySession *session) {
    if (session == nullptr) return;
    // Deleting or freeing null does nothing, so an empty or partly loaded session can be released.
    cJSON_Delete(session->document);
    free(session->i32_baseline);
    free(session->f32_baseline);
    // Drops the freed pointers, so a second call is harmless. The receipt is cleared too; copy it
    // first if needed.
    memset(session, 0, sizeof *session);
}

int32_t replay_fail(ReplaySession *session, int32_t status, const char *code, const char *format, ...) {
    if (session == nullptr) return status;
    ReplayReceipt *receipt = &session->receipt;
    receipt->status = status;
    receipt->verified = 0;
    receipt->completed = 0;
    snprintf(receipt->code, sizeof receipt->code, "%s", code);
    va_list args;
    va_start(args, format);
    // Arguments may point into the document; the receipt keeps its own formatted text.
    vsnprintf(receipt->diagnostic, sizeof receipt->diagnostic, format, args);
    va_end(args);
    return status;
}
