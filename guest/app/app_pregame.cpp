// Clearing the pregame card: forwarded to the shell's pregame reset.
#include "guest/app/app_pregame.h"

#include "guest/shell/pregame.h"

void app_reset_pregame(void) {
    shell::pregame_reset();
}
