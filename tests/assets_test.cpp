/*
 * The ten asset files, loaded the way the game loads them: every picture
 * rasterized at the pixel size of the box it is shown in on the 800 by 450
 * window, the music and the effects opened on the audio format the game uses.
 */
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "tovik-svg.h"

namespace {

/* The 800 by 450 window holds a 799 by 450 stage rectangle; a stage unit is
 * half of that in each direction. */
constexpr float PIXELS_PER_UNIT_X = 399.5f;
constexpr float PIXELS_PER_UNIT_Y = 225.0f;

constexpr int AUDIO_RATE = 44100;
constexpr int AUDIO_FRAME_BYTES = 2 * 2; /* 16-bit samples, stereo */

/* The game moves on to the credits after 206 s of music and the credits last
 * 20 s more, ending early if the music stops. */
constexpr double MUSIC_MIN_SECONDS = 230.0;
constexpr double EFFECT_MAX_SECONDS = 2.0;

struct box {
	float min_x, min_y, max_x, max_y;
};

/* A point of a picture as a fraction of its width and height. */
struct probe {
	float x, y;
	bool opaque; /* fully opaque there, or else fully transparent */
};

struct picture {
	const char *file;
	box where; /* a box the game shows the picture in, in stage units */
	bool backdrop; /* opaque all over, rather than on a transparent ground */
	std::vector<probe> probes;
};

int pixel_width(const box &b)
{
	return static_cast<int>(PIXELS_PER_UNIT_X * (b.max_x - b.min_x));
}

int pixel_height(const box &b)
{
	return static_cast<int>(PIXELS_PER_UNIT_Y * (b.max_y - b.min_y));
}

int alpha_at(const SDL_Surface *s, int x, int y)
{
	const auto *row = static_cast<const Uint8 *>(s->pixels) + y * s->pitch;
	return static_cast<int>(reinterpret_cast<const Uint32 *>(row)[x] >> 24);
}

const std::vector<picture> &pictures()
{
	/* The character is centred in its box, which it spins about; after a win
	 * it sits in the top middle of the crater, drawn under it, and shows
	 * through the crater's opening above the crater's front rim. */
	static const std::vector<picture> table = {
		{"assets/tovik.svg", {-1.0f, -0.2f, -0.4f, 0.2f}, false, {{0.5f, 0.5f, true}}},
		{"assets/tovik.svg", {-1.0f, -1.0f, -0.8f, -0.8f}, false, {{0.5f, 0.5f, true}}},
		{"assets/dead.svg", {-1.0f, -1.0f, -0.8f, -0.8f}, false, {{0.5f, 0.5f, true}}},
		{"assets/astro.svg", {-0.3f, -0.2f, 0.3f, 0.2f}, false, {{0.5f, 0.5f, true}}},
		{"assets/crater.svg", {0.4f, -0.2f, 1.0f, 0.2f}, false, {}},
		{"assets/crater.svg", {-0.2f, -1.0f, 0.2f, -0.7f}, false,
		 {{0.5f, 0.25f, false}, {0.5f, 0.6f, true}}},
		{"assets/planets.svg", {-1.0f, -0.7f, 1.0f, 1.0f}, true, {}},
		{"assets/credits.svg", {-0.8f, -0.8f, 0.8f, 0.8f}, false, {}},
	};
	return table;
}

TEST(assets, pictures_draw_into_their_boxes)
{
	for (const picture &p : pictures()) {
		const int w = pixel_width(p.where);
		const int h = pixel_height(p.where);
		SCOPED_TRACE(testing::Message() << p.file << " at " << w << "x" << h);

		tovik_svg_t *svg = tovik_svg_new_file(p.file);
		SDL_Surface *s = tovik_svg_render(svg, w, h);
		ASSERT_EQ(s->w, w);
		ASSERT_EQ(s->h, h);

		int opaque = 0, clear = 0;
		for (int y = 0; y < h; y++)
			for (int x = 0; x < w; x++) {
				const int a = alpha_at(s, x, y);
				opaque += a == 255;
				clear += a == 0;
			}
		if (p.backdrop) {
			EXPECT_EQ(opaque, w * h);
		} else {
			/* Drawn, on a transparent ground. */
			EXPECT_GT(opaque, w * h / 20);
			EXPECT_GT(clear, 0);
		}
		for (const probe &q : p.probes) {
			const int x = static_cast<int>(q.x * w);
			const int y = static_cast<int>(q.y * h);
			EXPECT_EQ(alpha_at(s, x, y), q.opaque ? 255 : 0) << "at " << x << "," << y;
		}

		SDL_FreeSurface(s);
		tovik_svg_free(svg);
	}
}

class assets_audio : public testing::Test {
protected:
	void SetUp() override
	{
		/* No sound card is needed, whatever the environment lacks. */
		SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
		ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
		ASSERT_EQ(Mix_OpenAudio(AUDIO_RATE, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
	}

	void TearDown() override
	{
		Mix_CloseAudio();
		SDL_Quit();
	}
};

TEST_F(assets_audio, music_outlasts_the_game_and_the_credits)
{
	Mix_Music *music = Mix_LoadMUS("assets/music.ogg");
	ASSERT_NE(music, nullptr) << Mix_GetError();
	EXPECT_EQ(Mix_GetMusicType(music), MUS_OGG);
	EXPECT_GE(Mix_MusicDuration(music), MUSIC_MIN_SECONDS);
	Mix_FreeMusic(music);
}

TEST_F(assets_audio, effects_are_short_sounds_at_the_mixer_rate)
{
	for (const char *file : {"assets/winner.wav", "assets/launch.wav", "assets/crash.wav"}) {
		SCOPED_TRACE(file);

		/* Stored as the mixer plays them, so nothing is converted. */
		SDL_AudioSpec spec;
		Uint8 *buf = nullptr;
		Uint32 len = 0;
		ASSERT_NE(SDL_LoadWAV(file, &spec, &buf, &len), nullptr) << SDL_GetError();
		EXPECT_EQ(spec.freq, AUDIO_RATE);
		EXPECT_EQ(spec.format, AUDIO_S16LSB);
		SDL_FreeWAV(buf);

		Mix_Chunk *chunk = Mix_LoadWAV_RW(SDL_RWFromFile(file, "rb"), 1);
		ASSERT_NE(chunk, nullptr) << Mix_GetError();
		const double seconds = static_cast<double>(chunk->alen) / (AUDIO_RATE * AUDIO_FRAME_BYTES);
		EXPECT_GT(seconds, 0.2);
		EXPECT_LT(seconds, EFFECT_MAX_SECONDS);
		Mix_FreeChunk(chunk);
	}
}

} // namespace
