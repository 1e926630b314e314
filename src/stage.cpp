#include "stage.h"

#include <cstdlib>
#include <cstring>

#include "list.h"

/* The number of layers, drawn from 0 (bottom) up. */
constexpr int stage_layers = 10;

/* How many characters of a node's name are kept and compared. */
constexpr size_t stage_name_length = 16;

/* A node's texture and the pixel size it was made for. */
typedef struct stage_cached {
	int width;
	int height;
	SDL_Texture *texture;
} stage_cached_t;

struct stage {
	list_head_t layers[stage_layers];
	SDL_Renderer *renderer;
	float aspect_ratio;
};

struct stage_node {
	list_head_t nodes; /* first, so a node's link is the node */
	[[gnu::nonstring]] char name[stage_name_length]; /* no terminating zero at full length */
	stage_cached_t cached;
	aabb_t aabb;
	float alpha;
	double angle;
	unsigned active : 1;
	unsigned locked : 1;
	stage_render_func_t render;
	stage_free_func_t free;
	void *object;
};

namespace {

/* The node whose link is entry. */
stage_node_t *node_of(list_head_t *entry)
{
	return reinterpret_cast<stage_node_t *>(entry);
}

/* Drops the node's texture, if it has one; the recorded size stays. */
void node_drop_texture(stage_node_t *node)
{
	if (node->cached.texture) {
		SDL_DestroyTexture(node->cached.texture);
		node->cached.texture = nullptr;
	}
}

/* Names the node and hands it its object and callbacks. */
void node_init(stage_node_t *node, const char *name, void *object, stage_render_func_t render_func,
	       stage_free_func_t free_func)
{
	strncpy(node->name, name, stage_name_length);
	node->render = render_func;
	node->free = free_func;
	node->object = object;
}

/* A zero-filled node set up by node_init, or null when out of memory. */
stage_node_t *node_new(const char *name, void *object, stage_render_func_t render_func,
		       stage_free_func_t free_func)
{
	stage_node_t *node = static_cast<stage_node_t *>(calloc(1, sizeof(*node)));
	if (!node)
		return nullptr;
	node_init(node, name, object, render_func, free_func);
	return node;
}

/* Releases an unlinked node: its object, its texture, then itself. */
void node_free(stage_node_t *node)
{
	if (node->free)
		node->free(node->object);
	node_drop_texture(node);
	::free(node);
}

/* Frees every node, in drawing order, that is unlocked or, with force, every one. */
void stage_clear_nodes(stage_t *stage, bool force)
{
	for (int layer = 0; layer < stage_layers; layer++) {
		list_head_t *pos, *n;
		list_for_each_safe(pos, n, &stage->layers[layer]) {
			stage_node_t *node = node_of(pos);
			if (force || !node->locked) {
				list_del(&node->nodes);
				node_free(node);
			}
		}
	}
}

/* The renderer's output size, or 0 by 0 when it cannot tell. */
void output_size(SDL_Renderer *renderer, int *res_width, int *res_height)
{
	if (SDL_GetRendererOutputSize(renderer, res_width, res_height) != 0) {
		*res_width = 0;
		*res_height = 0;
	}
}

/* The stage rectangle on the renderer's current output: fitted, then centred. */
SDL_Rect stage_rect_now(const stage_t *stage)
{
	int width, height;
	output_size(stage->renderer, &width, &height);

	SDL_Rect rect;
	stage_fit(stage, width, height, &rect.w, &rect.h);
	rect.x = (width - rect.w) / 2;
	rect.y = (height - rect.h) / 2;
	return rect;
}

/* Maps a box in stage units to output pixels; each field is truncated on its own. */
void aabb_to_rect(const aabb_t *aabb, const SDL_Rect *stage_rect, SDL_Rect *res_rect)
{
	const double half_w = stage_rect->w * 0.5;
	const double half_h = stage_rect->h * 0.5;
	const double min_x = aabb->min.x, min_y = aabb->min.y;
	const double max_x = aabb->max.x, max_y = aabb->max.y;

	res_rect->x = static_cast<int>(stage_rect->x + (half_w * min_x + half_w));
	/* stage y grows upwards, pixel rows downwards: the top row comes from max.y */
	res_rect->y = static_cast<int>((stage_rect->h - (half_h * max_y + half_h)) + stage_rect->y);
	res_rect->w = static_cast<int>(half_w * (max_x - min_x));
	res_rect->h = static_cast<int>(half_h * (max_y - min_y));
}

/* The texture alpha modulation for an opacity: trunc(255 * alpha), held to 0..255
 * (NaN gives 0). */
Uint8 alpha_mod(float alpha)
{
	constexpr double alpha_opaque = 255.0;
	const double m = alpha_opaque * alpha;
	if (!(m > 0.0))
		return 0;
	if (m >= alpha_opaque)
		return 255;
	return static_cast<Uint8>(m);
}

/* Draws the active nodes of one layer, oldest first, each from its cached
 * texture, which is dropped first when the node's pixel size has changed. */
void render_nodes(list_head_t *head, SDL_Renderer *renderer, const SDL_Rect *dest_rect)
{
	list_head_t *pos;
	list_for_each(pos, head) {
		stage_node_t *node = node_of(pos);
		if (!node->active)
			continue;

		SDL_Rect node_rect;
		aabb_to_rect(&node->aabb, dest_rect, &node_rect);

		if (node->cached.texture &&
		    (node_rect.w != node->cached.width || node_rect.h != node->cached.height))
			node_drop_texture(node);

		node->render(renderer, node->object, node_rect.w, node_rect.h, &node->cached.texture);
		node->cached.width = node_rect.w;
		node->cached.height = node_rect.h;

		/* A failure here only leaves the node out of this frame. */
		SDL_SetTextureAlphaMod(node->cached.texture, alpha_mod(node->alpha));
		if (node->angle == 0.0)
			SDL_RenderCopy(renderer, node->cached.texture, nullptr, &node_rect);
		else
			SDL_RenderCopyEx(renderer, node->cached.texture, nullptr, &node_rect, node->angle,
					 nullptr, SDL_FLIP_NONE);
	}
}

} // namespace

stage_t *stage_new(SDL_Renderer *renderer, float aspect_ratio)
{
	stage_t *stage = static_cast<stage_t *>(calloc(1, sizeof(*stage)));
	if (!stage)
		return nullptr;
	for (list_head_t &layer : stage->layers)
		list_init(&layer);
	stage->aspect_ratio = aspect_ratio;
	stage->renderer = renderer;
	return stage;
}

void stage_clear(stage_t *stage)
{
	stage_clear_nodes(stage, false);
}

stage_t *stage_free(stage_t *stage)
{
	if (!stage)
		return nullptr;
	stage_clear_nodes(stage, true);
	free(stage);
	return nullptr;
}

void stage_render(stage_t *stage)
{
	const SDL_Rect rect = stage_rect_now(stage);

	if (SDL_RenderClear(stage->renderer) < 0) {
		SDL_Log("Fatal error: Unable to clear renderer; %s\n", SDL_GetError());
		exit(1);
	}

	for (list_head_t &layer : stage->layers)
		render_nodes(&layer, stage->renderer, &rect);
}

void stage_get_output_size(stage_t *stage, int *res_width, int *res_height)
{
	output_size(stage->renderer, res_width, res_height);
}

void stage_fit(const stage_t *stage, int width, int height, int *res_width, int *res_height)
{
	const double aspect_ratio = stage->aspect_ratio;
	const double full_width = aspect_ratio * height;

	if (full_width == width) {
		*res_width = width;
		*res_height = height;
	} else if (full_width > width) {
		/* relatively taller than the stage: bars at top and bottom */
		*res_width = width;
		*res_height = static_cast<int>(width * (1.0 / aspect_ratio));
	} else {
		/* relatively wider: bars at left and right */
		*res_width = static_cast<int>(full_width);
		*res_height = height;
	}
}

stage_node_t *stage_node_lookup_cartesian(const stage_t *stage, int x, int y)
{
	const SDL_Rect rect = stage_rect_now(stage);

	for (int layer = stage_layers - 1; layer >= 0; layer--) {
		list_head_t *pos;
		list_for_each(pos, &stage->layers[layer]) {
			stage_node_t *node = node_of(pos);
			if (!node->active)
				continue;

			SDL_Rect r;
			aabb_to_rect(&node->aabb, &rect, &r);
			if (r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h)
				return node;
		}
	}
	return nullptr;
}

stage_node_t *stage_node_new(stage_t *stage, int layer, const char *name, void *object,
			     stage_render_func_t render_func, stage_free_func_t free_func)
{
	stage_node_t *node = node_new(name, object, render_func, free_func);
	if (!node)
		return nullptr;
	list_add_tail(&node->nodes, &stage->layers[layer]);
	return node;
}

stage_node_t *stage_node_free(stage_t *, stage_node_t *node)
{
	if (!node)
		return nullptr;
	list_del(&node->nodes);
	node_free(node);
	return nullptr;
}

void stage_node_set_object(const stage_t *, stage_node_t *node, void *object)
{
	node_drop_texture(node);
	node->object = object;
}

void stage_node_get_object(const stage_t *, stage_node_t *node, void **res_object)
{
	*res_object = node->object;
}

void stage_node_replace(const stage_t *, stage_node_t *node, const char *name, void *object,
			stage_render_func_t render_func, stage_free_func_t free_func)
{
	if (node->free)
		node->free(node->object);
	node_drop_texture(node);
	node_init(node, name, object, render_func, free_func);
}

void stage_node_set_layer(stage_t *stage, stage_node_t *node, int layer)
{
	list_del(&node->nodes);
	list_add_tail(&node->nodes, &stage->layers[layer]);
}

stage_node_t *stage_node_lookup_name(const stage_t *stage, const char *name)
{
	for (const list_head_t &layer : stage->layers) {
		list_head_t *pos;
		list_for_each(pos, &layer) {
			stage_node_t *node = node_of(pos);
			if (strncmp(node->name, name, stage_name_length) == 0)
				return node;
		}
	}
	return nullptr;
}

void stage_node_set_alpha(const stage_t *, stage_node_t *node, float alpha)
{
	node->alpha = alpha;
}

void stage_node_set_aabb(const stage_t *, stage_node_t *node, const aabb_t *aabb)
{
	node->aabb = *aabb;
}

void stage_node_get_aabb(const stage_t *, stage_node_t *node, aabb_t *res_aabb)
{
	*res_aabb = node->aabb;
}

void stage_node_set_active(const stage_t *, stage_node_t *node)
{
	node->active = 1;
}

void stage_node_set_inactive(const stage_t *, stage_node_t *node)
{
	node->active = 0;
}

void stage_node_set_locked(const stage_t *, stage_node_t *node)
{
	node->locked = 1;
}

void stage_node_set_unlocked(const stage_t *, stage_node_t *node)
{
	node->locked = 0;
}

void stage_node_set_angle(const stage_t *, stage_node_t *node, double angle)
{
	node->angle = angle;
}

void stage_node_get_angle(const stage_t *, stage_node_t *node, double *res_angle)
{
	*res_angle = node->angle;
}
