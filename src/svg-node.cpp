#include "svg-node.h"

#include <cstdlib>

#include "tovik-svg.h"

namespace {

/* Leaves a texture of the document at width by height pixels in the slot,
 * unless one is there already (it always fits: the stage drops a texture of
 * another size or picture first). A rectangle with no pixels, as a window
 * shrunk far enough gives, gets no texture: the node is skipped until its
 * size is positive again. Returns 1 when a texture was made, 0 otherwise. */
int svg_node_render(SDL_Renderer *renderer, void *object, int width, int height,
		    SDL_Texture **texture)
{
	if (*texture)
		return 0;
	if (width <= 0 || height <= 0)
		return 0;

	SDL_Surface *surface = tovik_svg_render(static_cast<tovik_svg_t *>(object), width, height);

	*texture = SDL_CreateTextureFromSurface(renderer, surface);
	if (!*texture) {
		SDL_Log("Fatal error: Unable to create texture from svg surface; %s\n",
			SDL_GetError());
		exit(1);
	}
	SDL_FreeSurface(surface);
	return 1;
}

void svg_node_free(void *object)
{
	tovik_svg_free(static_cast<tovik_svg_t *>(object));
}

/* Puts a freshly parsed document on the stage in a node of its own. */
stage_node_t *svg_node_new(stage_t *stage, const char *name, tovik_svg_t *svg, int layer,
			   const aabb_t *aabb)
{
	stage_node_t *node = stage_node_new(stage, layer, name, svg, svg_node_render, svg_node_free);

	if (!node) {
		SDL_OutOfMemory();
		SDL_Log("Fatal error: Unable to create stage node; %s\n", SDL_GetError());
		exit(1);
	}
	stage_node_set_aabb(stage, node, aabb);
	return node;
}

} // namespace

stage_node_t *svg_node_new_file(stage_t *stage, const char *name, const char *file, int layer,
				aabb_t aabb)
{
	return svg_node_new(stage, name, tovik_svg_new_file(file), layer, &aabb);
}

stage_node_t *svg_node_new_buffer(stage_t *stage, const char *name, const char *buf, size_t count,
				  int layer, aabb_t aabb)
{
	return svg_node_new(stage, name, tovik_svg_new_buffer(buf, count), layer, &aabb);
}

void svg_node_replace_buffer(stage_t *stage, stage_node_t *node, const char *name, const char *buf,
			     size_t count)
{
	/* Parsed before the node is touched, so a bad buffer leaves it as it was. */
	tovik_svg_t *svg = tovik_svg_new_buffer(buf, count);

	stage_node_replace(stage, node, name, svg, svg_node_render, svg_node_free);
}
