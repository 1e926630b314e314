// The game scene's cost per frame, as the player sees it.
//
//  - steady frame: stage_render of the game scene's nodes (planets, bobby and
//    the crater at their boxes during play) against a bare loop that clears
//    and copies the same textures to the same rectangles;
//  - re-raster: the frame after a resize, where every active node is
//    rasterized anew at its new pixel size, against one vsync interval;
//  - rasterizer: tovik_svg_render against librsvg alone, on the same
//    documents at the same pixel sizes.
//
// Frames are timed on the wall clock, since a renderer may draw on threads
// of its own (llvmpipe does). Every frame is finished before the clock stops: the renderer is flushed
// and one pixel read back, so a renderer that queues its work (OpenGL) pays
// for it inside the frame. Both sides of a comparison pay the same.
//
// Run from anywhere; the assets are read from the source tree. It runs on
// whatever video driver SDL picks: SDL_VIDEODRIVER=dummy for the software
// renderer, or an X display (Xvfb) for the renderer the game gets there.
// tools/perf/bench.sh runs it and prints the ratios.

#include <benchmark/benchmark.h>

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "aabb.h"
#include "heap.h"
#include "stage.h"
#include "svg-node.h"
#include "tovik-svg.h"
#include "rsvg-alone.h"

namespace {

constexpr float stage_aspect = 1.7777f; // the game's stage, as the shell makes it

// One of the game scene's nodes during play: its picture, layer and box.
struct game_node {
	const char *name;
	const char *file;
	int layer;
	aabb_t aabb;
};

// The crater sits at its middle place (crater_x = 0.3); bobby in its corner.
constexpr game_node game_nodes[] = {
	{"planets", "assets/planets.svg", 0, {{-1.0f, -0.7f}, {1.0f, 1.0f}}},
	{"bobby", "assets/tovik.svg", 2, {{-1.0f, -1.0f}, {-0.8f, -0.8f}}},
	{"crater", "assets/crater.svg", 3, {{0.1f, -1.0f}, {0.5f, -0.7f}}},
};
constexpr int game_node_count = sizeof(game_nodes) / sizeof(game_nodes[0]);

// The pictures of the attempt's bobby, rotated (aiming, rocking, flying) or not.
constexpr double bobby_angles[] = {0.0, -45.0};

void fail(const char *what)
{
	std::fprintf(stderr, "game_bench: Unable to %s; %s\n", what, SDL_GetError());
	std::exit(1);
}

// The window, renderer and two render targets shared by all benchmarks; the
// targets stand for the window before and after a resize.
struct video {
	SDL_Window *window = nullptr;
	SDL_Renderer *renderer = nullptr;
	SDL_Texture *small = nullptr; // 800 by 450, the window's first size
	SDL_Texture *large = nullptr; // 1920 by 1080

	video()
	{
		if (SDL_Init(SDL_INIT_VIDEO) != 0)
			fail("initialize SDL");
		window = SDL_CreateWindow("tovik", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
					  800, 450, SDL_WINDOW_RESIZABLE);
		if (!window)
			fail("create SDL window");
		renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
		if (!renderer)
			fail("create SDL renderer");
		small = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
					  800, 450);
		large = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
					  1920, 1080);
		if (!small || !large)
			fail("create render targets");
		SDL_RendererInfo info;
		SDL_GetRendererInfo(renderer, &info);
		std::fprintf(stderr, "game_bench: video driver %s, renderer %s\n",
			     SDL_GetCurrentVideoDriver(), info.name);
	}
};

video &shared_video()
{
	static video v;
	return v;
}

// Draws into target from now on; stage_render asks the renderer for the
// target's size, so this is a resize as the stage sees it.
void use_target(SDL_Renderer *renderer, SDL_Texture *target)
{
	if (SDL_SetRenderTarget(renderer, target) != 0)
		fail("set the render target");
}

// Waits until the renderer has done everything asked of it.
void finish_frame(SDL_Renderer *renderer)
{
	Uint32 pixel;
	const SDL_Rect one = {0, 0, 1, 1};
	SDL_RenderFlush(renderer);
	SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof(pixel));
	benchmark::DoNotOptimize(pixel);
}

// The game scene on a stage of its own, as it stands during play.
struct game_stage {
	stage_t *stage;
	stage_node_t *nodes[game_node_count];

	game_stage(SDL_Renderer *renderer, double bobby_angle)
	{
		stage = stage_new(renderer, stage_aspect);
		if (!stage)
			fail("create new stage");
		for (int i = 0; i < game_node_count; i++) {
			const game_node &n = game_nodes[i];
			nodes[i] = svg_node_new_file(stage, n.name, n.file, n.layer, n.aabb);
			stage_node_set_active(stage, nodes[i]);
			stage_node_set_alpha(stage, nodes[i], 1.0f);
		}
		stage_node_set_angle(stage, nodes[1], bobby_angle);
	}
	~game_stage() { stage_free(stage); }
};

// The stage rectangle and a node's pixel rectangle, for the bare loop; the
// same letterboxing as the stage's, taken from its own fit.
SDL_Rect stage_rect(const stage_t *stage, int width, int height)
{
	SDL_Rect r;
	stage_fit(stage, width, height, &r.w, &r.h);
	r.x = (width - r.w) / 2;
	r.y = (height - r.h) / 2;
	return r;
}

SDL_Rect node_rect(const aabb_t &box, const SDL_Rect &s)
{
	const double half_w = s.w * 0.5;
	const double half_h = s.h * 0.5;
	return SDL_Rect{static_cast<int>(s.x + (half_w * box.min.x + half_w)),
			static_cast<int>((s.h - (half_h * box.max.y + half_h)) + s.y),
			static_cast<int>(half_w * (static_cast<double>(box.max.x) - box.min.x)),
			static_cast<int>(half_h * (static_cast<double>(box.max.y) - box.min.y))};
}

SDL_Texture *target_of_size(video &v, int width)
{
	return width == 800 ? v.small : v.large;
}

// stage_render of the game scene, every texture already made.
void BM_game_frame_stage(benchmark::State &state)
{
	video &v = shared_video();
	SDL_Texture *target = target_of_size(v, static_cast<int>(state.range(0)));
	game_stage game(v.renderer, bobby_angles[state.range(1)]);

	use_target(v.renderer, target);
	stage_render(game.stage); // makes the textures
	finish_frame(v.renderer);
	for (auto _ : state) {
		stage_render(game.stage);
		finish_frame(v.renderer);
	}
	use_target(v.renderer, nullptr);
}

// The least any renderer of these pictures must do: clear, then set the
// opacity of and copy each of the same textures to the same rectangles.
void BM_game_frame_bare(benchmark::State &state)
{
	video &v = shared_video();
	const int width = static_cast<int>(state.range(0));
	const int height = width == 800 ? 450 : 1080;
	const double bobby_angle = bobby_angles[state.range(1)];
	SDL_Texture *target = target_of_size(v, width);
	stage_t *fit = stage_new(v.renderer, stage_aspect);
	const SDL_Rect s = stage_rect(fit, width, height);
	stage_free(fit);

	SDL_Texture *textures[game_node_count];
	SDL_Rect rects[game_node_count];
	for (int i = 0; i < game_node_count; i++) {
		rects[i] = node_rect(game_nodes[i].aabb, s);
		tovik_svg_t *svg = tovik_svg_new_file(game_nodes[i].file);
		SDL_Surface *surface = tovik_svg_render(svg, rects[i].w, rects[i].h);
		textures[i] = SDL_CreateTextureFromSurface(v.renderer, surface);
		if (!textures[i])
			fail("create texture");
		SDL_FreeSurface(surface);
		tovik_svg_free(svg);
	}

	use_target(v.renderer, target);
	for (auto _ : state) {
		SDL_RenderClear(v.renderer);
		for (int i = 0; i < game_node_count; i++) {
			SDL_SetTextureAlphaMod(textures[i], 255);
			if (i == 1 && bobby_angle != 0.0)
				SDL_RenderCopyEx(v.renderer, textures[i], nullptr, &rects[i], bobby_angle,
						 nullptr, SDL_FLIP_NONE);
			else
				SDL_RenderCopy(v.renderer, textures[i], nullptr, &rects[i]);
		}
		finish_frame(v.renderer);
	}
	use_target(v.renderer, nullptr);
	for (SDL_Texture *texture : textures)
		SDL_DestroyTexture(texture);
}

// The frame after a resize: every node of the game scene rasterized anew at
// its pixel size on the new output, made into a texture and drawn. Between
// two frames (not timed) the stage is drawn once at the other size.
void BM_game_frame_after_resize(benchmark::State &state)
{
	video &v = shared_video();
	const int width = static_cast<int>(state.range(0));
	SDL_Texture *target = target_of_size(v, width);
	SDL_Texture *other = width == 800 ? v.large : v.small;
	game_stage game(v.renderer, bobby_angles[state.range(1)]);

	for (auto _ : state) {
		state.PauseTiming();
		use_target(v.renderer, other);
		stage_render(game.stage);
		finish_frame(v.renderer);
		use_target(v.renderer, target);
		state.ResumeTiming();

		stage_render(game.stage);
		finish_frame(v.renderer);
	}
	use_target(v.renderer, nullptr);
}

// A game node's pixel size on an output of 1920 by 1080.
void node_size_1080p(int node, int *res_width, int *res_height)
{
	stage_t *fit = stage_new(shared_video().renderer, stage_aspect);
	const SDL_Rect r = node_rect(game_nodes[node].aabb, stage_rect(fit, 1920, 1080));
	stage_free(fit);
	*res_width = r.w;
	*res_height = r.h;
}

// The game's rasterizer: a document to a new SDL surface at a node's size.
void BM_game_raster_tovik(benchmark::State &state)
{
	const int node = static_cast<int>(state.range(0));
	int width, height;
	node_size_1080p(node, &width, &height);
	tovik_svg_t *svg = tovik_svg_new_file(game_nodes[node].file);

	for (auto _ : state) {
		SDL_Surface *surface = tovik_svg_render(svg, width, height);
		benchmark::DoNotOptimize(surface->pixels);
		SDL_FreeSurface(surface);
	}
	tovik_svg_free(svg);
	state.SetLabel(game_nodes[node].name);
}

// librsvg alone: the same document into a new cairo image surface of the
// same size, fitted to it by librsvg itself.
void BM_game_raster_rsvg(benchmark::State &state)
{
	const int node = static_cast<int>(state.range(0));
	int width, height;
	node_size_1080p(node, &width, &height);
	GError *error = nullptr;
	RsvgHandle *handle = rsvg_handle_new_from_file(game_nodes[node].file, &error);
	if (!handle)
		fail("parse a document with librsvg");

	for (auto _ : state)
		rsvg_alone_render(handle, width, height);
	g_object_unref(handle);
	state.SetLabel(game_nodes[node].name);
}

// Arguments: output width (800 or 1920), then bobby's angle (index into bobby_angles).
void frame_args(benchmark::internal::Benchmark *b)
{
	b->ArgNames({"width", "rotated"});
	for (int width : {800, 1920})
		for (int rotated : {0, 1})
			b->Args({width, rotated});
	b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BM_game_frame_stage)->Apply(frame_args);
BENCHMARK(BM_game_frame_bare)->Apply(frame_args);
// One frame per repetition, so that the repetitions give the distribution.
BENCHMARK(BM_game_frame_after_resize)
	->ArgNames({"width", "rotated"})
	->Args({1920, 0})
	->Args({800, 0})
	->Unit(benchmark::kMillisecond)
	->UseRealTime()
	->Iterations(1)
	->Repetitions(20);
BENCHMARK(BM_game_raster_tovik)->ArgName("node")->DenseRange(0, game_node_count - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_game_raster_rsvg)->ArgName("node")->DenseRange(0, game_node_count - 1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
	heap_keep_freed_memory(); // the heap as the game sets it up, first thing
	// The game reads its assets by relative path from the source tree.
	if (chdir(TOVIK_SOURCE_DIR) != 0) {
		std::perror("game_bench: chdir " TOVIK_SOURCE_DIR);
		return 1;
	}
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	SDL_Quit();
	return 0;
}
