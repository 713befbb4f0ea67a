// The session floor's table of calls into the application (app_calls.h).
#include "guest/shell/app_calls.h"

namespace shell {

namespace {

void no_start(int32_t) {}

void no_return(void) {}

constexpr AppCalls kDefaults = {no_start, no_return};

const AppCalls *g_calls = &kDefaults;

}  // namespace

void app_calls_use(const AppCalls *calls) {
    g_calls = calls != nullptr ? calls : &kDefaults;
}

const AppCalls &app_calls(void) {
    return *g_calls;
}

}  // namespace shell
