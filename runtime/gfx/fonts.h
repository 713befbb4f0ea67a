// Fonts and text: up to 32 TrueType fonts, each baked into a glyph atlas
// above its logical size so text stays sharp on dense displays; text spans
// drawn and measured in logical units. Game thread only.
#pragma once

#include <cstdint>

// Loads the font file at an asset path for a logical size (pixels in logical
// units). The same file at the same size shares one font. The font handle,
// or 0 (logged) on failure; 0 without a log for no path, a size <= 0 or no
// window.
int32_t talvex_load_font(const char *path, int32_t logical_size);

// Drops one reference; the last frees the font and its slot takes a new
// generation, so the handle never names a font again.
void talvex_gfx_release_font(int32_t handle);

// Draws the bytes of one text span, up to `length` or the first zero, with
// its pen's top-left line at (x, y) in logical units, in the colour r, g, b
// and alpha a (each 0 ... 1): line feed starts a new line, carriage return
// and bytes outside 32 ... 126 are skipped. Nothing for a handle that names
// no font, missing bytes or a position that is not finite.
void font_draw_text(int32_t font_handle, const uint8_t *bytes, int32_t length, float x, float y, float r, float g,
                    float b, float a);

// The advance width in logical units of a NUL-terminated text on one line:
// bytes outside 32 ... 126 (line feeds too) add nothing. 0 for a missing
// text or a handle that names no font.
float font_text_width(int32_t font_handle, const char *text);

// The display's font ratio changed: every font bakes again when next used.
void fonts_mark_for_rebuild(void);

// The renderer lost its resources: every font's atlas texture is destroyed
// and forgotten, and the font bakes again when next used or restored.
void fonts_drop_atlases(void);

// After a renderer reset: every font bakes again; each failure is logged.
// True when all succeeded.
bool fonts_restore(void);

// After the fonts were restored: the text rebuild step, logged on failure.
bool fonts_restore_cached_text(void);

// Graphics shut-down: every font is released whatever its references, and
// the text rebuild state returns to its start.
void fonts_release_all(void);
