// Rasterizing the game's pictures at the pixel sizes of their nodes on a
// 1920 by 1080 output: tovik_svg_render (straight into an SDL surface, with
// the fit-and-centre transformation) against librsvg alone drawing the same
// document at the same size into a plain cairo image surface.
//
// Run from the repository root; pictures missing from assets/ are skipped.
// After the runs it prints the ratio of the two for each picture and the
// time of one full re-raster of the game scene's nodes.

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include "aabb.h"
#include "heap.h"
#include "tovik-svg.h"
#include "rsvg-alone.h"

namespace {

/* The stage rectangle on a 1920 by 1080 output at the game's ratio. */
constexpr int stage_width = 1919;
constexpr int stage_height = 1080;

struct picture {
	const char *label;
	const char *file;
	aabb_t box;
	bool in_game_scene; /* one of the nodes that a resize re-rasterizes in the game */
};

const picture pictures[] = {
	{"bobby/intro", "assets/tovik.svg", {{-1.0f, -0.2f}, {-0.4f, 0.2f}}, false},
	{"bobby/game", "assets/tovik.svg", {{-1.0f, -1.0f}, {-0.8f, -0.8f}}, true},
	{"dead/game", "assets/dead.svg", {{-1.0f, -1.0f}, {-0.8f, -0.8f}}, false},
	{"astro/intro", "assets/astro.svg", {{-0.3f, -0.2f}, {0.3f, 0.2f}}, false},
	{"crater/intro", "assets/crater.svg", {{0.4f, -0.2f}, {1.0f, 0.2f}}, false},
	{"crater/game", "assets/crater.svg", {{0.0f, -1.0f}, {0.4f, -0.7f}}, true},
	{"planets/game", "assets/planets.svg", {{-1.0f, -0.7f}, {1.0f, 1.0f}}, true},
	{"credits/credits", "assets/credits.svg", {{-0.8f, -0.8f}, {0.8f, 0.8f}}, false},
};

/* A node's pixel size, as the stage maps a box: each product in double
 * precision from the float corners, truncated. */
void node_size(const aabb_t &box, int *res_width, int *res_height)
{
	const double half_w = stage_width * 0.5;
	const double half_h = stage_height * 0.5;

	*res_width = static_cast<int>(half_w * (static_cast<double>(box.max.x) - box.min.x));
	*res_height = static_cast<int>(half_h * (static_cast<double>(box.max.y) - box.min.y));
}

bool file_exists(const char *file)
{
	struct stat st;
	return stat(file, &st) == 0;
}

void bm_tovik_svg(benchmark::State &state, const picture *pic)
{
	int width, height;
	node_size(pic->box, &width, &height);
	tovik_svg_t *svg = tovik_svg_new_file(pic->file);

	for (auto _ : state) {
		SDL_Surface *surface = tovik_svg_render(svg, width, height);
		benchmark::DoNotOptimize(surface->pixels);
		SDL_FreeSurface(surface);
	}
	state.counters["pixels"] = width * height;
	tovik_svg_free(svg);
}

void bm_librsvg(benchmark::State &state, const picture *pic)
{
	int width, height;
	node_size(pic->box, &width, &height);
	RsvgHandle *handle = rsvg_handle_new_from_file(pic->file, nullptr);
	rsvg_handle_set_dpi(handle, 100.0);

	for (auto _ : state)
		rsvg_alone_render(handle, width, height);
	state.counters["pixels"] = width * height;
	g_object_unref(handle);
}

/* Every node of the game scene re-rasterized once, as after a resize. */
void bm_game_scene(benchmark::State &state, std::vector<const picture *> scene)
{
	std::vector<tovik_svg_t *> svgs;
	std::vector<std::pair<int, int>> sizes;
	for (const picture *pic : scene) {
		svgs.push_back(tovik_svg_new_file(pic->file));
		sizes.emplace_back();
		node_size(pic->box, &sizes.back().first, &sizes.back().second);
	}

	for (auto _ : state) {
		for (size_t i = 0; i < svgs.size(); i++) {
			SDL_Surface *surface =
				tovik_svg_render(svgs[i], sizes[i].first, sizes[i].second);
			benchmark::DoNotOptimize(surface->pixels);
			SDL_FreeSurface(surface);
		}
	}
	for (tovik_svg_t *svg : svgs)
		tovik_svg_free(svg);
}

/* Prints as usual and keeps each run's time per iteration for the summary. */
class summary_reporter : public benchmark::ConsoleReporter {
public:
	void ReportRuns(const std::vector<Run> &runs) override
	{
		ConsoleReporter::ReportRuns(runs);
		for (const Run &run : runs)
			if (run.run_type == Run::RT_Iteration && !run.error_occurred)
				times[run.benchmark_name()] = run.GetAdjustedRealTime();
	}

	std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
	heap_keep_freed_memory(); // the heap as the game sets it up, first thing
	benchmark::Initialize(&argc, argv);

	std::vector<const picture *> scene;
	bool whole_scene = true;
	for (const picture &pic : pictures) {
		if (!file_exists(pic.file)) {
			fprintf(stderr, "skipping %s: %s not found\n", pic.label, pic.file);
			whole_scene = whole_scene && !pic.in_game_scene;
			continue;
		}
		benchmark::RegisterBenchmark((std::string("tovik_svg_render/") + pic.label).c_str(),
					     bm_tovik_svg, &pic)
			->Unit(benchmark::kMillisecond);
		benchmark::RegisterBenchmark((std::string("librsvg_alone/") + pic.label).c_str(),
					     bm_librsvg, &pic)
			->Unit(benchmark::kMillisecond);
		if (pic.in_game_scene)
			scene.push_back(&pic);
	}
	if (whole_scene && !scene.empty())
		benchmark::RegisterBenchmark("game_scene_reraster", bm_game_scene, scene)
			->Unit(benchmark::kMillisecond);
	else
		fprintf(stderr, "skipping game_scene_reraster: a picture of the game scene is missing\n");

	summary_reporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);

	printf("\n%-18s %10s %10s %8s\n", "picture", "tovik ms", "librsvg ms", "ratio");
	for (const picture &pic : pictures) {
		const auto ours = reporter.times.find(std::string("tovik_svg_render/") + pic.label);
		const auto theirs = reporter.times.find(std::string("librsvg_alone/") + pic.label);
		if (ours == reporter.times.end() || theirs == reporter.times.end())
			continue;
		int width, height;
		node_size(pic.box, &width, &height);
		printf("%-18s %10.3f %10.3f %8.2f   (%d x %d)\n", pic.label, ours->second,
		       theirs->second, ours->second / theirs->second, width, height);
	}
	const auto total = reporter.times.find("game_scene_reraster");
	if (total != reporter.times.end())
		printf("one full re-raster of the game scene's nodes: %.3f ms\n", total->second);
	benchmark::Shutdown();
	return 0;
}
