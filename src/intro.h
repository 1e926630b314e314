#ifndef TOVIK_INTRO_H
#define TOVIK_INTRO_H

#include <SDL.h>

#include "tovik.h"

/* The intro scene's event handler: gets every event but quit while it is current. */
void tovik_intro_event(tovik_t *tovik, SDL_Event *ev);

/* The intro scene's step, once per frame while it is current. */
void tovik_intro_update(tovik_t *tovik);

#endif
