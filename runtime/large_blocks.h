// Large memory blocks for image buffers: a megabyte or more, mapped on their
// own, backed by huge pages where the kernel allows, and filled in when they
// are made rather than a page fault at a time on first touch. Textures,
// surfaces and rasterised art are such blocks; a start-up makes a few hundred
// megabytes of them, and on a machine where page faults are dear their first
// touch dominated the time to the first frame.
#pragma once

#include <cstddef>

// malloc, calloc, realloc and free over these blocks: a request of a
// megabyte or more is a mapping of its own, a smaller one goes to the C
// library (or, once SDL's allocations are taken, to the functions SDL had
// before). Free and realloc take any block of either kind, so a block made
// before the take goes back to where it came from. A mapped block starts a
// page.
void *large_block_malloc(size_t size);
void *large_block_calloc(size_t count, size_t size);
void *large_block_realloc(void *block, size_t size);
void large_block_free(void *block);

// Whether a block is a mapping of its own.
bool large_block_is_mapped(const void *block);

// Routes SDL's allocations through these blocks; whether they now go there.
// Safe at any time, however much SDL allocated before, and a second call
// changes nothing. Not in a build with AddressSanitizer, whose checks would
// not see the mapped blocks.
bool large_blocks_take_sdl_allocations(void);
