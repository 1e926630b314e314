#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "stage.h"

/*
 * What the stage adds to a frame: stage_render of eight active nodes whose
 * textures are cached, against the bare SDL calls that draw the same
 * textures on the same renderer (a clear and one copy each).
 */

namespace {

constexpr int OUTPUT_WIDTH = 1280;
constexpr int OUTPUT_HEIGHT = 720;
constexpr int NODES = 8;

/* One node's picture: a translucent texture, made once at its first draw. */
struct picture {
	SDL_Texture *texture;
	int width, height;
};

int picture_render(SDL_Renderer *renderer, void *object, int width, int height,
		   SDL_Texture **texture)
{
	picture *p = static_cast<picture *>(object);
	if (!*texture) {
		*texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
					     SDL_TEXTUREACCESS_STATIC, width, height);
		std::vector<Uint32> pixels(size_t(width) * height, 0x80336699u);
		SDL_UpdateTexture(*texture, nullptr, pixels.data(), width * 4);
		SDL_SetTextureBlendMode(*texture, SDL_BLENDMODE_BLEND);
	}
	p->texture = *texture;
	p->width = width;
	p->height = height;
	return 0;
}

/* A software renderer on a 1280 by 720 surface and a stage of eight nodes in
 * two rows of four, all drawn once so their textures are cached. */
struct scene {
	SDL_Surface *surface;
	SDL_Renderer *renderer;
	stage_t *stage;
	picture pictures[NODES] = {};

	scene()
	{
		surface = SDL_CreateRGBSurfaceWithFormat(0, OUTPUT_WIDTH, OUTPUT_HEIGHT, 32,
							 SDL_PIXELFORMAT_ARGB8888);
		renderer = SDL_CreateSoftwareRenderer(surface);
		stage = stage_new(renderer, 1.7777f);
		for (int i = 0; i < NODES; i++) {
			const float x = -0.95f + 0.5f * (i % 4), y = -0.9f + 1.0f * (i / 4);
			const aabb_t box = {{x, y}, {x + 0.4f, y + 0.8f}};
			stage_node_t *node = stage_node_new(stage, i % 3, "picture", &pictures[i],
							    picture_render, nullptr);
			stage_node_set_aabb(stage, node, &box);
			stage_node_set_alpha(stage, node, 1.0f);
			stage_node_set_active(stage, node);
		}
		stage_render(stage);
		SDL_RenderFlush(renderer);
	}

	~scene()
	{
		stage_free(stage);
		SDL_DestroyRenderer(renderer);
		SDL_FreeSurface(surface);
	}

	void stage_frame()
	{
		stage_render(stage);
		SDL_RenderFlush(renderer);
	}

	/* The same textures at the same sizes, laid out on the same grid. */
	void bare_frame()
	{
		SDL_RenderClear(renderer);
		for (int i = 0; i < NODES; i++) {
			const picture &p = pictures[i];
			const SDL_Rect rect = {16 + 320 * (i % 4), 36 + 360 * (1 - i / 4), p.width, p.height};
			SDL_RenderCopy(renderer, p.texture, nullptr, &rect);
		}
		SDL_RenderFlush(renderer);
	}
};

void BM_stage_render(benchmark::State &state)
{
	scene s;
	for (auto _ : state)
		s.stage_frame();
	state.SetItemsProcessed(state.iterations() * NODES);
}
BENCHMARK(BM_stage_render);

void BM_bare_clear_and_copies(benchmark::State &state)
{
	scene s;
	for (auto _ : state)
		s.bare_frame();
	state.SetItemsProcessed(state.iterations() * NODES);
}
BENCHMARK(BM_bare_clear_and_copies);

/* Both frames in turn, timed apart: the counter ratio is stage over bare. */
void BM_stage_over_bare(benchmark::State &state)
{
	using clock = std::chrono::steady_clock;
	scene s;
	clock::duration staged{}, bare{};
	for (auto _ : state) {
		const auto t0 = clock::now();
		s.stage_frame();
		const auto t1 = clock::now();
		s.bare_frame();
		const auto t2 = clock::now();
		staged += t1 - t0;
		bare += t2 - t1;
	}
	state.counters["stage_us"] = benchmark::Counter(
		std::chrono::duration<double, std::micro>(staged).count() / double(state.iterations()));
	state.counters["bare_us"] = benchmark::Counter(
		std::chrono::duration<double, std::micro>(bare).count() / double(state.iterations()));
	state.counters["ratio"] = double(staged.count()) / double(bare.count());
}
BENCHMARK(BM_stage_over_bare);

} // namespace

BENCHMARK_MAIN();
