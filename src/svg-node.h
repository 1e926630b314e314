#ifndef TOVIK_SVG_NODE_H
#define TOVIK_SVG_NODE_H

#include <stddef.h>

#include "aabb.h"
#include "stage.h"

/*
 * Stage nodes whose picture is an SVG document, rasterized to the node's
 * pixel size whenever the stage needs a new texture (past the renderer's
 * largest texture, to the largest size of the same proportions, stretched
 * over the node when drawn). Failures are fatal; a
 * node whose pixel rectangle is empty (width or height 0 or less, as a window
 * shrunk far enough gives) is not a failure: it gets no texture and is not
 * shown until it has pixels again.
 */

/* A new inactive, transparent node on layer showing the SVG file at file. */
stage_node_t *svg_node_new_file(stage_t *stage, const char *name, const char *file, int layer,
				aabb_t aabb);

/* A new inactive, transparent node on layer showing count bytes of SVG at buf. */
stage_node_t *svg_node_new_buffer(stage_t *stage, const char *name, const char *buf, size_t count,
				  int layer, aabb_t aabb);

/* Turns node into an SVG node named name showing count bytes of SVG at buf,
 * releasing its previous object; box, opacity, angle, flags and layer stay. */
void svg_node_replace_buffer(stage_t *stage, stage_node_t *node, const char *name, const char *buf,
			     size_t count);

#endif
