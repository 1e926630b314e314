#include <SDL.h>
#include <SDL_mixer.h>
/* Assertions stay on in every build type: an impossible state stops the program. */
#undef NDEBUG
#include <cassert>
#include <cstdlib>

#include "credits.h"
#include "game.h"
#include "heap.h"
#include "intro.h"
#include "stage.h"
#include "tovik.h"

/*
 * The application shell: starts SDL, the audio device, the window, the
 * renderer and the stage, then drains events into the current scene and
 * updates, draws and presents one frame per pass until asked to quit.
 */

struct tovik {
	struct {
		SDL_Window *window;
		SDL_Renderer *renderer;
		Mix_Music *music;       /* null until the first track is loaded */
		Uint32 tick_offsets[2]; /* SDL ticks at each stopwatch's last reset */
	} sdl;
	tovik_context_t context;
	stage_t *stage;
};

namespace {

constexpr int audio_frequency = 44100;
constexpr int audio_channels = 2;
constexpr int audio_chunk_size = 2048;

constexpr int window_width = 800;
constexpr int window_height = 450;

/* The nearest float to 1.7777, deliberately not 16/9. */
constexpr float stage_aspect_ratio = 1.7777f;

constexpr int music_volume = 32; /* a quarter of MIX_MAX_VOLUME */
constexpr int music_fade_ms = 1000;

/* SDL's video drivers that show nothing on any screen; SDL falls back on
 * offscreen by itself when it finds no display. */
constexpr const char *unseen_video_drivers[] = {"offscreen", "dummy"};

/* Whether the game can be seen: false, with the reason set as SDL's error,
 * when SDL picked a video driver that shows nothing although none was asked
 * for (an empty SDL_VIDEODRIVER asks for none, as SDL reads it). */
bool tovik_display_found(void)
{
	const char *asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
	if (asked && *asked)
		return true;
	const char *picked = SDL_GetCurrentVideoDriver();
	for (const char *unseen : unseen_video_drivers) {
		if (picked && SDL_strcmp(picked, unseen) == 0) {
			SDL_SetError("no display found (SDL picked its %s video driver)", picked);
			return false;
		}
	}
	return true;
}

/* Brings up SDL, the exit handler, audio, the window, its renderer and the
 * stage, in that order; any failure ends the process, and so does a display
 * that would not show the game. */
void tovik_startup(tovik_t *tovik)
{
	heap_keep_freed_memory(); /* before any thread; a refusal only costs speed */
	if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) != 0) {
		SDL_Log("Fatal error: Unable to initialize SDL; %s\n", SDL_GetError());
		exit(1);
	}
	if (atexit(SDL_Quit) != 0) {
		SDL_Log("Fatal error: Unable to set exit handler; %s\n", SDL_GetError());
		exit(1);
	}
	if (!tovik_display_found()) {
		SDL_Log("Fatal error: Unable to initialize SDL; %s\n", SDL_GetError());
		exit(1);
	}
	if (Mix_OpenAudio(audio_frequency, AUDIO_S16LSB, audio_channels, audio_chunk_size) == -1) {
		SDL_Log("Fatal error: Unable to open audio; %s\n", SDL_GetError());
		exit(1);
	}
	tovik->sdl.window = SDL_CreateWindow("tovik", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
					     window_width, window_height, SDL_WINDOW_RESIZABLE);
	if (!tovik->sdl.window) {
		SDL_Log("Fatal error: Unable to create SDL window; %s\n", SDL_GetError());
		exit(1);
	}
	tovik->sdl.renderer = SDL_CreateRenderer(tovik->sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
	if (!tovik->sdl.renderer) {
		SDL_Log("Fatal error: Unable to create SDL renderer; %s\n", SDL_GetError());
		exit(1);
	}
	tovik->stage = stage_new(tovik->sdl.renderer, stage_aspect_ratio);
	if (!tovik->stage) {
		SDL_Log("Fatal error: Unable to create new stage; %s\n", SDL_GetError());
		exit(1);
	}
}

/* Hands ev to the current scene, read anew for every event. */
void tovik_event(tovik_t *tovik, SDL_Event *ev)
{
	switch (tovik->context) {
	case TOVIK_CONTEXT_INTRO:
		tovik_intro_event(tovik, ev);
		break;
	case TOVIK_CONTEXT_GAME:
		tovik_game_event(tovik, ev);
		break;
	case TOVIK_CONTEXT_CREDITS:
		tovik_credits_event(tovik, ev);
		break;
	default:
		assert(0);
		break;
	}
}

/* Steps the current scene, then draws and presents the frame. */
void tovik_update(tovik_t *tovik)
{
	switch (tovik->context) {
	case TOVIK_CONTEXT_INTRO:
		tovik_intro_update(tovik);
		break;
	case TOVIK_CONTEXT_GAME:
		tovik_game_update(tovik);
		break;
	case TOVIK_CONTEXT_CREDITS:
		tovik_credits_update(tovik);
		break;
	default:
		assert(0);
		break;
	}
	stage_render(tovik->stage);
	SDL_RenderPresent(tovik->sdl.renderer);
}

/* Drains the queue, then runs one frame; the present's vsync paces it.
 * Returns on quit without passing anything queued behind it on. */
void tovik_loop(tovik_t *tovik)
{
	SDL_Event ev;

	for (;;) {
		while (SDL_PollEvent(&ev)) {
			if (ev.type == SDL_QUIT || ev.type == SDL_APP_TERMINATING)
				return;
			tovik_event(tovik, &ev);
		}
		tovik_update(tovik);
	}
}

/* Releases what start-up made, in reverse; the music is left to the exit. */
int tovik_shutdown(tovik_t *tovik)
{
	tovik->stage = stage_free(tovik->stage);
	SDL_DestroyRenderer(tovik->sdl.renderer);
	SDL_DestroyWindow(tovik->sdl.window);
	Mix_CloseAudio();
	return 0;
}

} // namespace

stage_t *tovik_get_stage(const tovik_t *tovik)
{
	return tovik->stage;
}

void tovik_set_music(tovik_t *tovik, const char *file, unsigned int flags)
{
	const int loops = (flags & TOVIK_MUSIC_LOOP) ? -1 : 0;
	const bool fade_in = flags & TOVIK_MUSIC_FADE_IN;

	if (tovik->sdl.music) {
		Mix_HaltMusic();
		Mix_FreeMusic(tovik->sdl.music);
		tovik->sdl.music = nullptr;
	}
	tovik->sdl.music = Mix_LoadMUS(file);
	if (!tovik->sdl.music) {
		SDL_Log("Fatal error: Unable to load music \"%s\"; %s\n", file, SDL_GetError());
		exit(1);
	}
	Mix_VolumeMusic(music_volume);
	const int played = fade_in ? Mix_FadeInMusic(tovik->sdl.music, loops, music_fade_ms)
				   : Mix_PlayMusic(tovik->sdl.music, loops);
	if (played != 0) {
		SDL_Log("Fatal error: Unable to play music; %s\n", SDL_GetError());
		exit(1);
	}
}

void tovik_set_context(tovik_t *tovik, tovik_context_t context)
{
	tovik->context = context;
}

unsigned int tovik_ticks(tovik_t *tovik, tovik_ticks_t type)
{
	return SDL_GetTicks() - tovik->sdl.tick_offsets[type];
}

void tovik_ticks_reset(tovik_t *tovik, tovik_ticks_t type)
{
	tovik->sdl.tick_offsets[type] = SDL_GetTicks();
}

/* SDL2 does not rename main on this platform, so this is the process entry;
 * the command line is not used. */
int main(int argc, char **argv)
{
	(void)argc;
	(void)argv;
	tovik_t tovik = {};

	tovik_startup(&tovik);
	tovik_loop(&tovik);
	return tovik_shutdown(&tovik);
}
