#ifndef TOVIK_GAME_H
#define TOVIK_GAME_H

#include <SDL.h>

#include "aabb.h"
#include "stage.h"
#include "tovik.h"

/* The game scene's event handler: gets every event but quit while it is current. */
void tovik_game_event(tovik_t *tovik, SDL_Event *ev);

/* The game scene's step, once per frame while it is current. */
void tovik_game_update(tovik_t *tovik);

/* A level meter node; not drawn by this game, so it makes nothing and returns null. */
stage_node_t *meter_node(stage_t *stage, const aabb_t aabb, float level);

#endif
