// The switch for the resource preparation lines of sprites and fonts: on
// when TALVEX_GFX_LOG_SPRITES begins with "1", read once per process.
#pragma once

bool gfx_log_resource_preparation(void);
