/*
 * A probe for the shell: linked with src/tovik.cpp in place of the real
 * scenes and stage, it follows the script named by TOVIK_PROBE_SCRIPT and
 * prints one line to stdout for every call the shell makes into a scene, the
 * stage, the renderer's present, the music or the shutdown. Linked with
 * --wrap for the SDL and mixer calls it watches; TOVIK_PROBE_FAIL names one
 * of them to fail instead (atexit, audio, window, renderer, stage, play), and
 * TOVIK_PROBE_VIDEO_DRIVER names the video driver that SDL is said to have
 * picked (the real one still runs underneath).
 */

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "credits.h"
#include "game.h"
#include "intro.h"
#include "stage.h"
#include "tovik.h"

namespace {

/* User event codes that the probe's event handlers act on. */
constexpr Sint32 code_to_game = 10;
constexpr Sint32 code_to_credits = 20;
constexpr Sint32 code_to_nowhere = 99;

/* A context that no scene answers to; still a value the enumeration can hold
 * (0 to 3), so that holding it is defined. */
constexpr tovik_context_t context_nowhere = static_cast<tovik_context_t>(3);

void say(const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	vfprintf(stdout, fmt, ap);
	va_end(ap);
	fputc('\n', stdout);
	fflush(stdout);
}

bool env_is(const char *name, const char *value)
{
	const char *v = getenv(name);
	return v && strcmp(v, value) == 0;
}

bool script_is(const char *name) { return env_is("TOVIK_PROBE_SCRIPT", name); }

bool failing(const char *what) { return env_is("TOVIK_PROBE_FAIL", what); }

void push_user(Sint32 code)
{
	SDL_Event ev = {};
	ev.type = SDL_USEREVENT;
	ev.user.code = code;
	SDL_PushEvent(&ev);
}

void push_type(Uint32 type)
{
	SDL_Event ev = {};
	ev.type = type;
	SDL_PushEvent(&ev);
}

/* The clock that the shell's stopwatches read in the "ticks" script. */
Uint32 probe_clock;

void say_ticks(tovik_t *tovik, const char *what)
{
	say("%s timer %u music %u", what, tovik_ticks(tovik, TOVIK_TICKS_TIMER),
	    tovik_ticks(tovik, TOVIK_TICKS_MUSIC));
}

void run_ticks_script(tovik_t *tovik)
{
	probe_clock = 5000;
	say_ticks(tovik, "never reset");
	tovik_ticks_reset(tovik, TOVIK_TICKS_TIMER);
	say_ticks(tovik, "timer reset");
	probe_clock = 5040;
	say_ticks(tovik, "40 ms on");
	probe_clock = 0xffffff00u;
	tovik_ticks_reset(tovik, TOVIK_TICKS_MUSIC);
	say_ticks(tovik, "music reset before the wrap");
	probe_clock = 0x100;
	say_ticks(tovik, "after the wrap");
}

void run_music_script(tovik_t *tovik)
{
	const char *file = getenv("TOVIK_PROBE_MUSIC");
	const char *flags = getenv("TOVIK_PROBE_MUSIC_FLAGS");
	const char *end = flags;

	/* Each flag word in turn, e.g. "0 3 5". */
	for (;;) {
		char *next;
		unsigned long f = strtoul(end, &next, 10);
		if (next == end)
			break;
		say("set music %lu", f);
		tovik_set_music(tovik, file, static_cast<unsigned int>(f));
		end = next;
	}
}

/* More updates than any script needs: the shell is not ending the run. */
constexpr int updates_max = 100;

int updates;

/* The scripted part of a scene's update; each script ends with a quit. */
void step(tovik_t *tovik)
{
	if (++updates > updates_max) {
		say("too many updates");
		exit(3);
	}
	if (script_is("drain")) {
		if (updates == 1) {
			push_user(1);
			push_user(2);
			push_user(3);
		} else {
			push_type(SDL_QUIT);
		}
	} else if (script_is("quit") || script_is("terminating")) {
		push_user(1);
		push_type(script_is("quit") ? SDL_QUIT : SDL_APP_TERMINATING);
		push_user(2);
	} else if (script_is("switch")) {
		if (updates == 1) {
			push_user(code_to_game);
			push_user(2);
		} else if (updates == 2) {
			tovik_set_context(tovik, TOVIK_CONTEXT_CREDITS);
			push_user(3);
		} else {
			push_type(SDL_QUIT);
		}
	} else if (script_is("nowhere-event")) {
		push_user(code_to_nowhere);
		push_user(1);
	} else if (script_is("nowhere-update")) {
		if (updates == 1)
			tovik_set_context(tovik, context_nowhere);
		else
			push_type(SDL_QUIT);
	} else if (script_is("stage")) {
		say("stage %s", tovik_get_stage(tovik) ? "set" : "null");
		push_type(SDL_QUIT);
	} else if (script_is("ticks")) {
		run_ticks_script(tovik);
		push_type(SDL_QUIT);
	} else if (script_is("music")) {
		run_music_script(tovik);
		push_type(SDL_QUIT);
	} else {
		say("no such script");
		exit(2);
	}
}

void event(const char *scene, tovik_t *tovik, SDL_Event *ev)
{
	if (ev->type == SDL_QUIT || ev->type == SDL_APP_TERMINATING) {
		say("event %s %s", scene, ev->type == SDL_QUIT ? "quit" : "terminating");
		return;
	}
	if (ev->type != SDL_USEREVENT) {
		say("event %s sys", scene); /* queued by SDL itself */
		return;
	}
	say("event %s %d", scene, ev->user.code);
	if (ev->user.code == code_to_game)
		tovik_set_context(tovik, TOVIK_CONTEXT_GAME);
	else if (ev->user.code == code_to_credits)
		tovik_set_context(tovik, TOVIK_CONTEXT_CREDITS);
	else if (ev->user.code == code_to_nowhere)
		tovik_set_context(tovik, context_nowhere);
}

void update(const char *scene, tovik_t *tovik)
{
	say("update %s", scene);
	step(tovik);
}

/* A loaded track's number, counting from 1 in load order. */
std::vector<Mix_Music *> tracks;

size_t track_number(Mix_Music *music)
{
	for (size_t i = 0; i < tracks.size(); i++)
		if (tracks[i] == music)
			return i + 1;
	return 0;
}

int refuse(const char *what)
{
	SDL_SetError("probe refuses %s", what);
	return -1;
}

} // namespace

/* The scenes. */

void tovik_intro_event(tovik_t *tovik, SDL_Event *ev) { event("intro", tovik, ev); }
void tovik_intro_update(tovik_t *tovik) { update("intro", tovik); }
void tovik_game_event(tovik_t *tovik, SDL_Event *ev) { event("game", tovik, ev); }
void tovik_game_update(tovik_t *tovik) { update("game", tovik); }
void tovik_credits_event(tovik_t *tovik, SDL_Event *ev) { event("credits", tovik, ev); }
void tovik_credits_update(tovik_t *tovik) { update("credits", tovik); }

/* The stage, as far as the shell uses it. */

struct stage {
	SDL_Renderer *renderer;
};

namespace {
stage the_stage;
}

stage_t *stage_new(SDL_Renderer *renderer, float aspect_ratio)
{
	if (failing("stage"))
		return nullptr;
	say("stage new %.8f", aspect_ratio);
	the_stage.renderer = renderer;
	return &the_stage;
}

stage_t *stage_free(stage_t *stage)
{
	say("stage free %s", stage == &the_stage ? "the stage" : "another");
	return nullptr;
}

void stage_render(stage_t *stage)
{
	say("render");
	SDL_RenderClear(stage->renderer);
}

/* The SDL and mixer calls that the shell makes, watched or failed. */

extern "C" {

int __real_SDL_Init(Uint32 flags);
int __real_atexit(void (*func)(void));
Uint32 __real_SDL_GetTicks(void);
const char *__real_SDL_GetCurrentVideoDriver(void);
int __real_Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize);
SDL_Window *__real_SDL_CreateWindow(const char *title, int x, int y, int w, int h, Uint32 flags);
SDL_Renderer *__real_SDL_CreateRenderer(SDL_Window *window, int index, Uint32 flags);
void __real_SDL_RenderPresent(SDL_Renderer *renderer);
void __real_SDL_DestroyRenderer(SDL_Renderer *renderer);
void __real_SDL_DestroyWindow(SDL_Window *window);
void __real_Mix_CloseAudio(void);
Mix_Music *__real_Mix_LoadMUS(const char *file);
int __real_Mix_HaltMusic(void);
void __real_Mix_FreeMusic(Mix_Music *music);
int __real_Mix_VolumeMusic(int volume);
int __real_Mix_PlayMusic(Mix_Music *music, int loops);
int __real_Mix_FadeInMusic(Mix_Music *music, int loops, int ms);

int __wrap_SDL_Init(Uint32 flags)
{
	say("init 0x%x", flags);
	return __real_SDL_Init(flags);
}

int __wrap_atexit(void (*func)(void))
{
	if (failing("atexit"))
		return -1;
	say("atexit %s", func == SDL_Quit ? "SDL_Quit" : "another");
	return __real_atexit(func);
}

Uint32 __wrap_SDL_GetTicks(void)
{
	return script_is("ticks") ? probe_clock : __real_SDL_GetTicks();
}

const char *__wrap_SDL_GetCurrentVideoDriver(void)
{
	const char *driver = getenv("TOVIK_PROBE_VIDEO_DRIVER");
	return driver ? driver : __real_SDL_GetCurrentVideoDriver();
}

int __wrap_Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize)
{
	if (failing("audio"))
		return refuse("audio");
	say("open audio %d 0x%x %d %d", frequency, format, channels, chunksize);
	return __real_Mix_OpenAudio(frequency, format, channels, chunksize);
}

SDL_Window *__wrap_SDL_CreateWindow(const char *title, int x, int y, int w, int h, Uint32 flags)
{
	if (failing("window")) {
		refuse("window");
		return nullptr;
	}
	say("create window \"%s\" 0x%x 0x%x %d %d 0x%x", title, x, y, w, h, flags);
	return __real_SDL_CreateWindow(title, x, y, w, h, flags);
}

SDL_Renderer *__wrap_SDL_CreateRenderer(SDL_Window *window, int index, Uint32 flags)
{
	if (failing("renderer")) {
		refuse("renderer");
		return nullptr;
	}
	say("create renderer %d 0x%x", index, flags);
	return __real_SDL_CreateRenderer(window, index, flags);
}

void __wrap_SDL_RenderPresent(SDL_Renderer *renderer)
{
	say("present");
	__real_SDL_RenderPresent(renderer);
}

void __wrap_SDL_DestroyRenderer(SDL_Renderer *renderer)
{
	say("destroy renderer");
	__real_SDL_DestroyRenderer(renderer);
}

void __wrap_SDL_DestroyWindow(SDL_Window *window)
{
	say("destroy window");
	__real_SDL_DestroyWindow(window);
}

void __wrap_Mix_CloseAudio(void)
{
	say("close audio");
	__real_Mix_CloseAudio();
}

Mix_Music *__wrap_Mix_LoadMUS(const char *file)
{
	Mix_Music *music = __real_Mix_LoadMUS(file);
	if (music)
		tracks.push_back(music);
	say("load music %s: %s", file, music ? "loaded" : "failed");
	return music;
}

int __wrap_Mix_HaltMusic(void)
{
	say("halt music");
	return __real_Mix_HaltMusic();
}

void __wrap_Mix_FreeMusic(Mix_Music *music)
{
	const size_t number = track_number(music);
	say("free music %zu", number);
	if (number)
		tracks[number - 1] = nullptr; /* its address may come back */
	__real_Mix_FreeMusic(music);
}

int __wrap_Mix_VolumeMusic(int volume)
{
	say("volume %d", volume);
	return __real_Mix_VolumeMusic(volume);
}

int __wrap_Mix_PlayMusic(Mix_Music *music, int loops)
{
	say("play music %zu loops %d", track_number(music), loops);
	if (failing("play"))
		return refuse("play");
	return __real_Mix_PlayMusic(music, loops);
}

int __wrap_Mix_FadeInMusic(Mix_Music *music, int loops, int ms)
{
	say("fade in music %zu loops %d over %d ms", track_number(music), loops, ms);
	if (failing("play"))
		return refuse("play");
	return __real_Mix_FadeInMusic(music, loops, ms);
}

} // extern "C"
