#ifndef TOVIK_TOVIK_H
#define TOVIK_TOVIK_H

#include "stage.h"

/*
 * The application shell: the one application state, the stopwatches and the
 * music, as the scenes see them.
 */

typedef struct tovik tovik_t;

/* The scene that receives events and updates. */
typedef enum tovik_context {
	TOVIK_CONTEXT_INTRO = 0,
	TOVIK_CONTEXT_GAME = 1,
	TOVIK_CONTEXT_CREDITS = 2,
} tovik_context_t;

/* The two stopwatches. */
typedef enum tovik_ticks {
	TOVIK_TICKS_TIMER = 0, /* restarted by each scene for its own timing */
	TOVIK_TICKS_MUSIC = 1, /* restarted when the music starts */
} tovik_ticks_t;

/* Flags of tovik_set_music. */
enum {
	TOVIK_MUSIC_LOOP = 1,	 /* repeat without end instead of playing once */
	TOVIK_MUSIC_FADE_IN = 2, /* fade in over a second instead of starting at once */
};

/* The stage. */
stage_t *tovik_get_stage(const tovik_t *tovik);

/* Stops and frees the current track, then loads file and starts it at volume
 * 32 of 128; a failure is fatal. */
void tovik_set_music(tovik_t *tovik, const char *file, unsigned int flags);

/* Makes context the scene that receives the next event or update. */
void tovik_set_context(tovik_t *tovik, tovik_context_t context);

/* Milliseconds since the stopwatch type was last reset. */
unsigned int tovik_ticks(tovik_t *tovik, tovik_ticks_t type);

/* Restarts the stopwatch type at 0. */
void tovik_ticks_reset(tovik_t *tovik, tovik_ticks_t type);

#endif
