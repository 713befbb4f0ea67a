// PLACEHOLDER: stands in for the quick demo until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/shell/solo_demo.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
void solo_demo_stop(void) {
    placeholder_record("solo_demo_stop");
}

}  // namespace shell
