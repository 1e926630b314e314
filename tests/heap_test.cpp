#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "heap.h"

/*
 * The heap as the game sets it up: a freed picture's memory stays mapped for
 * the next picture. Its own process, so that no other test has shaped the
 * heap before.
 */

namespace {

/* Called through a volatile pointer, so that the compiler cannot drop the
 * writes to a block that is freed right after them. */
void *(*volatile fill)(void *, int, size_t) = std::memset;

long minor_faults()
{
	rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_minflt;
}

/* Allocates a block of size bytes, writes every page of it and frees it, as
 * a rasterizing does with its surface; returns the minor faults it took. */
long draw_and_free(size_t size)
{
	const long before = minor_faults();
	void *block = std::malloc(size);
	fill(block, 0x5a, size);
	std::free(block);
	return minor_faults() - before;
}

/* The C library takes both settings; then, for a picture of a 1920 by 1080
 * window and of a 3840 by 2160 one, the second of two pictures in a row
 * finds its pages mapped already. */
TEST(Heap, KeepsFreedPictureMemoryForTheNextPicture)
{
	ASSERT_TRUE(heap_keep_freed_memory());
	const size_t page_size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
	const struct {
		int width, height;
	} windows[] = {{1920, 1080}, {3840, 2160}};
	for (const auto &w : windows) {
		const size_t size = static_cast<size_t>(w.width) * w.height * 4;
		draw_and_free(size);
		const long faults = draw_and_free(size);
		EXPECT_LT(faults, static_cast<long>(size / page_size / 16))
			<< "a second picture of " << w.width << " by " << w.height << " took " << faults
			<< " page faults";
	}
}

} // namespace
