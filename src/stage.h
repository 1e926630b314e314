#ifndef TOVIK_STAGE_H
#define TOVIK_STAGE_H

#include <SDL.h>

#include "aabb.h"

/*
 * The stage: ten layers of named picture nodes, placed by boxes in stage
 * units (x from -1 at the left to 1 at the right of the letterboxed stage
 * rectangle, y from -1 at the bottom to 1 at the top) and drawn every frame
 * through an SDL renderer, one cached texture per node.
 */

typedef struct stage stage_t;
typedef struct stage_node stage_node_t;

/* Leaves a texture of width by height pixels in *texture for object, or keeps
 * the one already there; the stage ignores the result. */
typedef int (*stage_render_func_t)(SDL_Renderer *renderer, void *object, int width, int height,
				   SDL_Texture **texture);

/* Releases a node's object. */
typedef void (*stage_free_func_t)(void *object);

/* Creates an empty stage drawing through renderer, which it does not own;
 * returns null when out of memory. */
stage_t *stage_new(SDL_Renderer *renderer, float aspect_ratio);

/* Frees every node that is not locked, in drawing order. */
void stage_clear(stage_t *stage);

/* Frees every node, locked ones too, then the stage; accepts null; returns null. */
stage_t *stage_free(stage_t *stage);

/* Draws one frame of the active nodes, letterboxed; does not present. */
void stage_render(stage_t *stage);

/* The renderer's output size in pixels. */
void stage_get_output_size(stage_t *stage, int *res_width, int *res_height);

/* The size of the stage rectangle on an output of width by height pixels. */
void stage_fit(const stage_t *stage, int width, int height, int *res_width, int *res_height);

/* The topmost active node under output pixel (x, y), or null. */
stage_node_t *stage_node_lookup_cartesian(const stage_t *stage, int x, int y);

/* Appends a new inactive, transparent node to layer (0 to 9), named by the
 * first 16 characters of name; returns null when out of memory. */
stage_node_t *stage_node_new(stage_t *stage, int layer, const char *name, void *object,
			     stage_render_func_t render_func, stage_free_func_t free_func);

/* Unlinks and frees node (its object through its free callback, and its
 * texture); accepts null; returns null. */
stage_node_t *stage_node_free(stage_t *stage, stage_node_t *node);

/* Swaps in object without releasing the old one, and drops the texture. */
void stage_node_set_object(const stage_t *stage, stage_node_t *node, void *object);

/* Stores the node's object in *res_object. */
void stage_node_get_object(const stage_t *stage, stage_node_t *node, void **res_object);

/* Releases the old object through the old free callback, drops the texture,
 * then stores the new name, object and callbacks. */
void stage_node_replace(const stage_t *stage, stage_node_t *node, const char *name, void *object,
			stage_render_func_t render_func, stage_free_func_t free_func);

/* Moves node to the end of layer (0 to 9), its own layer included. */
void stage_node_set_layer(stage_t *stage, stage_node_t *node, int layer);

/* The first node named name (over 16 characters), layer 0 up, oldest first;
 * inactive nodes included; null when none. */
stage_node_t *stage_node_lookup_name(const stage_t *stage, const char *name);

/* Sets the node's opacity, 0 (transparent) to 1 (opaque). */
void stage_node_set_alpha(const stage_t *stage, stage_node_t *node, float alpha);

/* Sets the node's box in stage units. */
void stage_node_set_aabb(const stage_t *stage, stage_node_t *node, const aabb_t *aabb);

/* Copies the node's box into *res_aabb. */
void stage_node_get_aabb(const stage_t *stage, stage_node_t *node, aabb_t *res_aabb);

/* Makes the node drawn and hit-testable. */
void stage_node_set_active(const stage_t *stage, stage_node_t *node);

/* Makes the node neither drawn nor hit-testable; its texture is kept. */
void stage_node_set_inactive(const stage_t *stage, stage_node_t *node);

/* Makes stage_clear leave the node alone. */
void stage_node_set_locked(const stage_t *stage, stage_node_t *node);

/* Lets stage_clear free the node. */
void stage_node_set_unlocked(const stage_t *stage, stage_node_t *node);

/* Sets the node's rotation in degrees, clockwise on screen about its centre. */
void stage_node_set_angle(const stage_t *stage, stage_node_t *node, double angle);

/* Stores the node's rotation in *res_angle. */
void stage_node_get_angle(const stage_t *stage, stage_node_t *node, double *res_angle);

#endif
