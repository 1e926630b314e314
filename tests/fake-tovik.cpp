/*
 * Stands in for the shell with one static application state. fake_tovik_open fills it with SDL,
 * audio, a window, a renderer and a stage, and fake_tovik_close tears these down and zeroes the
 * state so it can be opened again. Both stopwatches read clock_ms, which moves only through
 * fake_clock_set and fake_clock_advance. tovik_set_context and tovik_set_music record their calls
 * for the fake_ getters to read back.
 */
#include "fake-tovik.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdlib>
#include <string>

struct tovik {
	SDL_Window *window;
	SDL_Renderer *renderer;
	stage_t *stage;
	Mix_Music *music;
	// Clock reading at each stopwatch's last reset, indexed by tovik_ticks_t; tovik_ticks
	// subtracts it from clock_ms.
	unsigned int tick_offsets[2];
	tovik_context_t context;
	int context_calls;
	int music_calls;
	std::string music_file;
	unsigned int music_flags;
};

namespace {

unsigned int clock_ms;
tovik the_tovik;

[[noreturn]] void fatal(const char *what)
{
	SDL_Log("Fatal error: Unable to %s; %s\n", what, SDL_GetError());
	exit(1);
}

} // namespace

tovik_t *fake_tovik_open(void)
{
	if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) != 0)
		fatal("initialize SDL");
	if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) == -1)
		fatal("open audio");
	tovik *t = &the_tovik;
	t->window = SDL_CreateWindow("tovik", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800,
				     450, SDL_WINDOW_RESIZABLE);
	if (!t->window)
		fatal("create SDL window");
	t->renderer = SDL_CreateRenderer(t->window, -1, 0);
	if (!t->renderer)
		fatal("create SDL renderer");
	// 1.7777 is the window's 800 by 450 ratio.
	t->stage = stage_new(t->renderer, 1.7777f);
	if (!t->stage)
		fatal("create new stage");
	return t;
}

void fake_tovik_close(tovik_t *tovik)
{
	tovik->stage = stage_free(tovik->stage);
	if (tovik->music) {
		Mix_HaltMusic();
		Mix_FreeMusic(tovik->music);
	}
	SDL_DestroyRenderer(tovik->renderer);
	SDL_DestroyWindow(tovik->window);
	Mix_CloseAudio();
	SDL_Quit();
	*tovik = {};
}

void fake_clock_set(unsigned int ms) { clock_ms = ms; }

void fake_clock_advance(unsigned int ms) { clock_ms += ms; }

tovik_context_t fake_context(const tovik_t *tovik) { return tovik->context; }

int fake_context_calls(const tovik_t *tovik) { return tovik->context_calls; }

int fake_music_calls(const tovik_t *tovik) { return tovik->music_calls; }

const char *fake_music_file(const tovik_t *tovik) { return tovik->music_file.c_str(); }

unsigned int fake_music_flags(const tovik_t *tovik) { return tovik->music_flags; }

void fake_tovik_frame(tovik_t *tovik)
{
	stage_render(tovik->stage);
	SDL_RenderPresent(tovik->renderer);
}

/* The shell's operations, on the hand-set clock. */

stage_t *tovik_get_stage(const tovik_t *tovik) { return tovik->stage; }

void tovik_set_music(tovik_t *tovik, const char *file, unsigned int flags)
{
	tovik->music_calls++;
	tovik->music_file = file;
	tovik->music_flags = flags;
	// Any earlier track is halted and freed before loading, so only one Mix_Music is held at a
	// time.
	if (tovik->music) {
		Mix_HaltMusic();
		Mix_FreeMusic(tovik->music);
		tovik->music = nullptr;
	}
	tovik->music = Mix_LoadMUS(file);
	if (!tovik->music) {
		SDL_Log("Fatal error: Unable to load music \"%s\"; %s\n", file, SDL_GetError());
		exit(1);
	}
	Mix_VolumeMusic(32);
	// A loop count of -1 repeats forever; 0 plays once.
	if (Mix_PlayMusic(tovik->music, (flags & TOVIK_MUSIC_LOOP) ? -1 : 0) != 0)
		fatal("play music");
}

void tovik_set_context(tovik_t *tovik, tovik_context_t context)
{
	tovik->context = context;
	tovik->context_calls++;
}

unsigned int tovik_ticks(tovik_t *tovik, tovik_ticks_t type)
{
	// Unsigned subtraction: clock 700 after a reset at 500 reads 200; a clock set back below the
	// reset point wraps to a huge value.
	return clock_ms - tovik->tick_offsets[type];
}

void tovik_ticks_reset(tovik_t *tovik, tovik_ticks_t type) { tovik->tick_offsets[type] = clock_ms; }
