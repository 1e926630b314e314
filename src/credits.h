#ifndef TOVIK_CREDITS_H
#define TOVIK_CREDITS_H

#include <SDL.h>

#include "tovik.h"

/* The credits scene's event handler: gets every event but quit while it is current. */
void tovik_credits_event(tovik_t *tovik, SDL_Event *ev);

/* The credits scene's step, once per frame while it is current. */
void tovik_credits_update(tovik_t *tovik);

#endif
