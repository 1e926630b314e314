#include "svg-node.h"

#include <algorithm>
#include <cstdlib>

#include "tovik-svg.h"

namespace {

/* Shrinks width by height, keeping its proportions, to the largest size that
 * the renderer takes as a texture; a size that fits stays as it is. A limit
 * of 0, or a renderer that cannot tell its limits, means no limit. */
void fit_texture_size(SDL_Renderer *renderer, int *width, int *height)
{
	SDL_RendererInfo info;

	if (SDL_GetRendererInfo(renderer, &info) != 0)
		return;
	const long long w = *width, h = *height;
	const long long max_w = info.max_texture_width > 0 ? info.max_texture_width : w;
	const long long max_h = info.max_texture_height > 0 ? info.max_texture_height : h;
	if (w <= max_w && h <= max_h)
		return;
	/* The side furthest over its limit gets the limit, the other side its
	 * share of it, rounded and never below one pixel. */
	if (w * max_h >= h * max_w) {
		*width = static_cast<int>(max_w);
		*height = static_cast<int>(std::max(1LL, (h * max_w + w / 2) / w));
	} else {
		*height = static_cast<int>(max_h);
		*width = static_cast<int>(std::max(1LL, (w * max_h + h / 2) / h));
	}
}

/* Leaves a texture of the document at width by height pixels in the slot,
 * unless one is there already (it always fits: the stage drops a texture of
 * another size or picture first). A size beyond the renderer's largest
 * texture gets the largest texture of its proportions, which the stage
 * stretches over the node. A rectangle with no pixels, as a window shrunk far
 * enough gives, gets no texture: the node is skipped until its size is
 * positive again. Returns 1 when a texture was made, 0 otherwise. */
int svg_node_render(SDL_Renderer *renderer, void *object, int width, int height,
		    SDL_Texture **texture)
{
	if (*texture)
		return 0;
	if (width <= 0 || height <= 0)
		return 0;
	fit_texture_size(renderer, &width, &height);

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
