// Large memory blocks for image buffers: a megabyte or more, mapped on their
// own, backed by huge pages where the kernel allows, and filled in when they
// are made rather than a page fault at a time on first touch. Textures,
// surfaces and rasterised art are such blocks; a start-up makes a few hundred
// megabytes of them, and on a machine where page faults are dear their first
// touch dominated the time to the first frame.
#pragma once

#include <cstddef>

// malloc, calloc, realloc and free over these blocks: a request of a
// megabyte or more is a mapping of its own, a smaller one a C library block.
// Each block handed out is 16-byte aligned, as malloc's are.
void *large_block_malloc(size_t size);
void *large_block_calloc(size_t count, size_t size);
void *large_block_realloc(void *block, size_t size);
void large_block_free(void *block);

// Whether a block is a mapping of its own.
bool large_block_is_mapped(const void *block);

// Routes SDL's allocations through these blocks (small ones stay with the C
// library). Only at the very start of the process, before SDL has allocated
// anything: it does nothing once SDL holds an allocation, and nothing in a
// build with AddressSanitizer, whose checks would not see the mapped blocks.
void large_blocks_take_sdl_allocations(void);
