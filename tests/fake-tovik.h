#ifndef TOVIK_FAKE_TOVIK_H
#define TOVIK_FAKE_TOVIK_H

#include "tovik.h"

/*
 * A stand-in for the shell, for scene tests: one application state on SDL's
 * dummy drivers (an 800 by 450 window, its renderer and a stage of ratio
 * 1.7777) whose stopwatches read a clock that the test sets by hand.
 */

/* Starts SDL, the audio device, window, renderer and stage; fatal on failure. */
tovik_t *fake_tovik_open(void);

/* Frees the stage, renderer and window and closes audio, in reverse order. */
void fake_tovik_close(tovik_t *tovik);

/* Sets the clock that both stopwatches read, in milliseconds. */
void fake_clock_set(unsigned int ms);

/* Moves the clock on by ms milliseconds. */
void fake_clock_advance(unsigned int ms);

/* The context last given to tovik_set_context (the intro until then). */
tovik_context_t fake_context(const tovik_t *tovik);

/* How often tovik_set_context was called. */
int fake_context_calls(const tovik_t *tovik);

/* How often tovik_set_music was called, and with which file and flags last. */
int fake_music_calls(const tovik_t *tovik);
const char *fake_music_file(const tovik_t *tovik);
unsigned int fake_music_flags(const tovik_t *tovik);

/* Draws one frame of the stage, as the shell does after each update. */
void fake_tovik_frame(tovik_t *tovik);

#endif
