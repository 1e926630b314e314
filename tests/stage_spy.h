#ifndef TOVIK_STAGE_SPY_H
#define TOVIK_STAGE_SPY_H

/*
 * Watches what the stage asks of SDL. The test binary is linked with
 * --wrap for the SDL calls the stage makes, so each one is recorded here, in
 * order, before it is passed on to SDL; the output-size query and the clear
 * can be made to fail. The render and free callbacks of the tests record
 * themselves into the same log.
 */

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "stage.h"

enum class spy_kind { clear, render, alpha_mod, copy, copy_ex, destroy, free_object };

struct spy_call {
	spy_kind kind;
	void *object = nullptr;          /* render, free_object */
	SDL_Texture *texture = nullptr;  /* alpha_mod, copy, copy_ex, destroy; render: slot on entry */
	SDL_Texture *made = nullptr;     /* render: slot on return */
	SDL_Rect rect = {0, 0, 0, 0};    /* copy, copy_ex: destination; render: {0, 0, w, h} */
	double value = 0.0;              /* alpha_mod: modulation; copy_ex: angle;
					    render: 0 from spy_render, 1 from spy_render_nothing */
	bool centre_null = false;        /* copy_ex */
	SDL_RendererFlip flip = SDL_FLIP_NONE; /* copy_ex */
};

/* Every recorded call since the last spy_reset, oldest first. */
extern std::vector<spy_call> spy_log;

/* Empties the log and lets every call through to SDL again. */
void spy_reset();

/* The recorded calls of one kind, oldest first. */
std::vector<spy_call> spy_calls(spy_kind kind);

/* The objects of the recorded calls of one kind (render or free_object), oldest first. */
std::vector<void *> spy_objects(spy_kind kind);

/* Makes the output-size query report w by h without asking SDL. */
void spy_set_output_size(int w, int h);

/* Makes the output-size query fail, after writing junk into its results. */
void spy_fail_output_size();

/* Makes SDL_RenderClear fail with the given error text. */
void spy_fail_clear(const char *error);

/* A small number as a picture object that nobody dereferences. */
inline void *spy_object(std::uintptr_t n)
{
	return reinterpret_cast<void *>(n);
}

/* A render callback: records the call and, when the slot is empty and the
 * size positive, leaves a new texture of that size in it. */
int spy_render(SDL_Renderer *renderer, void *object, int width, int height, SDL_Texture **texture);

/* Another render callback: records the call (with value 1) and leaves the
 * slot as it is. */
int spy_render_nothing(SDL_Renderer *renderer, void *object, int width, int height,
		       SDL_Texture **texture);

/* A free callback: records the object it releases. */
void spy_free(void *object);

/* A software renderer drawing into a surface of the given size, and a
 * stage of ratio 1.7777 on it; all released in reverse order. */
struct spy_output {
	SDL_Surface *surface;
	SDL_Renderer *renderer;
	stage_t *stage;

	spy_output(int width, int height);
	~spy_output();
	spy_output(const spy_output &) = delete;
	spy_output &operator=(const spy_output &) = delete;
};

/* The aspect ratio the game gives its stage. */
constexpr float SPY_ASPECT_RATIO = 1.7777f;

#endif
