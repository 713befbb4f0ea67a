// Compiled by check_text_key_probe.cmake, not by the test suite: names the
// text TALVEX_PROBE_TEXT with guest::text_key().
#include "guest/core/guest_text.h"

constexpr uint32_t kProbeKey = guest::text_key(TALVEX_PROBE_TEXT);

int main() { return static_cast<int>(kProbeKey & 0u); }
