#ifndef TOVIK_HEAP_H
#define TOVIK_HEAP_H

/* Any C library header tells whether this is glibc; <malloc.h> is its own. */
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

/*
 * How the C library's heap serves the pictures' pixel memory.
 *
 * Every rasterizing makes a new SDL surface, and the renderer a new texture
 * of it: at 1920 by 1080 the backdrop alone is about 7 MB twice. glibc's
 * defaults serve a block that large with mmap and unmap it on free, so each
 * re-raster after a resize would fault in fresh pages twice, most of
 * that frame's time where a page fault is dear (a virtual machine, a loaded
 * machine). Served from the heap and kept there once freed, the next
 * pictures reuse pages that are already mapped.
 */

/* The heap's two limits, in bytes. */
enum {
	/* Blocks up to this size come from the heap: a picture as large as a
	 * whole 3840 by 2160 window (31.6 MiB) still fits. Larger ones, a giant
	 * window's, keep a mapping of their own and go back to the kernel on
	 * free, so the heap stays bounded. 32 MiB is also the most that every
	 * 64-bit glibc takes: some refuse more than half their arena's 64 MiB. */
	HEAP_MMAP_THRESHOLD = 32 * 1024 * 1024,
	/* Free memory at the top of the heap goes back to the kernel only
	 * beyond this: room for a surface and its texture of the largest such
	 * picture, twice the threshold above, as glibc's own rule would give. */
	HEAP_TRIM_THRESHOLD = 2 * HEAP_MMAP_THRESHOLD,
};

/* Makes the heap serve and keep picture-sized blocks; call it first thing,
 * before any thread starts. Returns whether the C library took both values
 * (a refusal only costs speed). */
static inline bool heap_keep_freed_memory(void)
{
#if defined(__GLIBC__)
	const int mmap_ok = mallopt(M_MMAP_THRESHOLD, HEAP_MMAP_THRESHOLD);
	const int trim_ok = mallopt(M_TRIM_THRESHOLD, HEAP_TRIM_THRESHOLD);
	return mmap_ok == 1 && trim_ok == 1;
#else
	return false;
#endif
}

#endif
