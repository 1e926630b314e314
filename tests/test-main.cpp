#include <cstdlib>

#include <gtest/gtest.h>

/* Every test binary runs on SDL's dummy video and audio drivers unless told
 * otherwise, knows where the game's binary is, and runs its death tests in a
 * fresh process (SDL starts threads). */
int main(int argc, char **argv)
{
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	setenv("TOVIK_BINARY", TOVIK_BINARY_PATH, 0);
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
