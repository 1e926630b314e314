#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fake-tovik.h"
#include "intro.h"
#include "scene-story.h"
#include "svg-node.h"

/*
 * The intro on the hand-set clock; each story runs in a fresh process (see
 * scene-story.h).
 */

namespace {

using ::testing::ExitedWithCode;

/* The clock at the intro's first update, soon after start-up as in the game;
 * the scene must count from here. */
constexpr unsigned int START = 200;

constexpr const char *NODE_NAMES[] = {"bobby", "astro", "crater"};

/* Updates the intro once at ms after START and draws the frame, as the shell does. */
void update_at(tovik_t *tovik, unsigned int ms)
{
	fake_clock_set(START + ms);
	alpha_log.clear();
	tovik_intro_update(tovik);
	fake_tovik_frame(tovik);
}

/* The output pixel at stage point (x, y) on the fake's 800 by 450 window. */
void stage_to_pixel(tovik_t *tovik, float x, float y, int *res_x, int *res_y)
{
	stage_t *stage = tovik_get_stage(tovik);
	int out_w, out_h, w, h;

	stage_get_output_size(stage, &out_w, &out_h);
	stage_fit(stage, out_w, out_h, &w, &h);
	*res_x = (out_w - w) / 2 + static_cast<int>((x + 1.0f) / 2.0f * w);
	*res_y = (out_h - h) / 2 + static_cast<int>((1.0f - y) / 2.0f * h);
}

/* The topmost active node at stage point (x, y). */
stage_node_t *node_at(tovik_t *tovik, float x, float y)
{
	int px, py;

	stage_to_pixel(tovik, x, y, &px, &py);
	return stage_node_lookup_cartesian(tovik_get_stage(tovik), px, py);
}

SDL_Event event_of_type(Uint32 type)
{
	SDL_Event ev{};
	ev.type = type;
	return ev;
}

struct step {
	unsigned int ms;
	std::vector<alpha_expect> alphas;
	int context_calls; /* switches to the game made so far */
};

struct story {
	const char *name;
	unsigned int load_delay_ms;
	std::vector<step> steps;

	friend void PrintTo(const story &s, std::ostream *os) { *os << s.name; }
};

void run_steps(const story &s)
{
	tovik_t *tovik = fake_tovik_open();

	load_delay_ms = s.load_delay_ms;
	for (size_t i = 0; i < s.steps.size(); i++) {
		const step &st = s.steps[i];
		SCOPED_TRACE("update " + std::to_string(i) + " at " + std::to_string(st.ms) + " ms");
		update_at(tovik, st.ms);

		ASSERT_NO_FATAL_FAILURE(expect_alphas(tovik, st.alphas));
		EXPECT_EQ(fake_context_calls(tovik), st.context_calls);
		if (st.context_calls > 0) {
			EXPECT_EQ(fake_context(tovik), TOVIK_CONTEXT_GAME);
		}
	}
}

class IntroTimeline : public ::testing::TestWithParam<story> {};

TEST_P(IntroTimeline, FadesOneStatePerUpdateThenLeaves)
{
	EXPECT_STORY(run_steps(GetParam()));
}

/* After the pictures are loaded: 0.5 s black, then each picture fades in over
 * 1.5 s, one after another; then the game. */
const story NOMINAL = {
	"nominal",
	0,
	{
		{0, {}, 0}, /* set-up */
		{500, {}, 0},
		{501, {}, 0}, /* enters the first fade, still black */
		{501, {{"bobby", 0.00066666666f, 0}}, 0},
		{1999, {{"bobby", 0.99933f, 1e-5f}}, 0},
		{2000, {{"bobby", 1.0f, 0}}, 0},
		{2000, {{"astro", 0.0f, 0}}, 0},
		{2750, {{"astro", 0.5f, 0}}, 0},
		{3499, {{"astro", 0.99933f, 1e-5f}}, 0},
		{3500, {{"astro", 1.0f, 0}}, 0},
		{3500, {{"crater", 0.0f, 0}}, 0},
		{4999, {{"crater", 0.99933f, 1e-5f}}, 0},
		{5000, {{"crater", 1.0f, 0}}, 0},
		{5000, {}, 1}, /* the game, */
		{5016, {}, 2}, /* and again on every update until the shell switches */
	},
};

/* Loading the three pictures takes 6 s: it counts towards the timeline, so each
 * fade becomes one jump to 1.0. */
const story SLOW_SET_UP = {
	"slow_set_up",
	2000,
	{
		{0, {}, 0}, /* set-up; the clock ends at 6000 and the black is over */
		{6000, {{"bobby", 1.0f, 0}}, 0},
		{6000, {{"astro", 1.0f, 0}}, 0},
		{6000, {{"crater", 1.0f, 0}}, 0},
		{6000, {}, 1},
	},
};

/* A stall: the clock jumps past every fade between two updates. */
const story STALL = {
	"stall",
	0,
	{
		{0, {}, 0},
		{7000, {}, 0},
		{7000, {{"bobby", 1.0f, 0}}, 0},
		{7001, {{"astro", 1.0f, 0}}, 0},
		{7002, {{"crater", 1.0f, 0}}, 0},
		{7003, {}, 1},
	},
};

INSTANTIATE_TEST_SUITE_P(Stories, IntroTimeline, ::testing::Values(NOMINAL, SLOW_SET_UP, STALL),
			 [](const auto &info) { return std::string(info.param.name); });

void expect_box(tovik_t *tovik, const char *name, aabb_t want)
{
	aabb_t got;

	stage_node_get_aabb(tovik_get_stage(tovik), node(tovik, name), &got);
	EXPECT_EQ(got.min.x, want.min.x) << name;
	EXPECT_EQ(got.min.y, want.min.y) << name;
	EXPECT_EQ(got.max.x, want.max.x) << name;
	EXPECT_EQ(got.max.y, want.max.y) << name;
}

void set_up_makes_the_nodes()
{
	tovik_t *tovik = fake_tovik_open();
	stage_t *stage = tovik_get_stage(tovik);

	fake_clock_set(START);
	ASSERT_EQ(tovik_ticks(tovik, TOVIK_TICKS_MUSIC), START);
	update_at(tovik, 0);

	/* The track plays once, and the game's time limit counts from here. */
	EXPECT_EQ(fake_music_calls(tovik), 1);
	EXPECT_STREQ(fake_music_file(tovik), "assets/music.ogg");
	EXPECT_EQ(fake_music_flags(tovik), 0u);
	fake_clock_advance(700);
	EXPECT_EQ(tovik_ticks(tovik, TOVIK_TICKS_MUSIC), 700u);

	for (const char *name : NODE_NAMES)
		ASSERT_NE(node(tovik, name), nullptr) << name;
	expect_box(tovik, "bobby", {{-1.0f, -0.2f}, {-0.4f, 0.2f}});
	expect_box(tovik, "astro", {{-0.3f, -0.2f}, {0.3f, 0.2f}});
	expect_box(tovik, "crater", {{0.4f, -0.2f}, {1.0f, 0.2f}});

	/* Each is active: hit at the middle of its own box. */
	EXPECT_EQ(node_at(tovik, -0.7f, 0.0f), node(tovik, "bobby"));
	EXPECT_EQ(node_at(tovik, 0.0f, 0.0f), node(tovik, "astro"));
	EXPECT_EQ(node_at(tovik, 0.7f, 0.0f), node(tovik, "crater"));
	for (const char *name : NODE_NAMES) {
		double angle = -1.0;
		stage_node_get_angle(stage, node(tovik, name), &angle);
		EXPECT_EQ(angle, 0.0) << name;
	}

	/* Layers and creation order: stack everything on one spot with probes
	 * added later on layers 1 to 4, then peel it in hit-test order (top layer
	 * first, oldest first within a layer). */
	const char probe_svg[] = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>";
	const aabb_t spot = {{-0.1f, -0.1f}, {0.1f, 0.1f}};
	for (int layer : {1, 2, 3, 4}) {
		std::string name = "probe" + std::to_string(layer);
		stage_node_t *probe = svg_node_new_buffer(stage, name.c_str(), probe_svg,
							  sizeof(probe_svg) - 1, layer, spot);
		stage_node_set_active(stage, probe);
	}
	for (const char *name : NODE_NAMES)
		stage_node_set_aabb(stage, node(tovik, name), &spot);
	for (const char *name : {"probe4", "crater", "probe3", "bobby", "astro", "probe2", "probe1"}) {
		stage_node_t *top = node_at(tovik, 0.0f, 0.0f);
		EXPECT_EQ(top, node(tovik, name)) << "expected " << name << " on top";
		if (!top)
			break;
		stage_node_set_inactive(stage, top);
	}

	/* "bobby" and "crater" outlive the game's clearing of the stage. */
	stage_clear(stage);
	EXPECT_NE(node(tovik, "bobby"), nullptr);
	EXPECT_NE(node(tovik, "crater"), nullptr);
	EXPECT_EQ(node(tovik, "astro"), nullptr);
}

TEST(Intro, SetUpStartsTheMusicAndMakesTheNodes)
{
	EXPECT_STORY(set_up_makes_the_nodes());
}

void presses_skip_to_the_game()
{
	tovik_t *tovik = fake_tovik_open();

	update_at(tovik, 0);
	update_at(tovik, 1000);
	update_at(tovik, 1200); /* "bobby" is part-way in */
	alpha_log.clear();

	for (Uint32 type : {SDL_KEYUP, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
			    SDL_TEXTINPUT, SDL_WINDOWEVENT}) {
		SDL_Event ev = event_of_type(type);
		tovik_intro_event(tovik, &ev);
	}
	EXPECT_EQ(fake_context_calls(tovik), 0);

	int calls = 0;
	for (Uint32 type : {SDL_KEYDOWN, SDL_MOUSEBUTTONDOWN}) {
		SDL_Event ev = event_of_type(type);
		tovik_intro_event(tovik, &ev);
		EXPECT_EQ(fake_context_calls(tovik), ++calls) << type;
		EXPECT_EQ(fake_context(tovik), TOVIK_CONTEXT_GAME);
	}
	SDL_Event repeat = event_of_type(SDL_KEYDOWN);
	repeat.key.repeat = 1;
	tovik_intro_event(tovik, &repeat);
	EXPECT_EQ(fake_context_calls(tovik), ++calls);

	/* The pictures stay where their fades were. */
	EXPECT_TRUE(alpha_log.empty());
}

TEST(Intro, KeyOrButtonPressSkipsToTheGame)
{
	EXPECT_STORY(presses_skip_to_the_game());
}

/* A press already queued when the window opens reaches the intro before its
 * first update; the game would then find no "bobby". */
void press_before_set_up_is_ignored()
{
	tovik_t *tovik = fake_tovik_open();

	for (Uint32 type : {SDL_KEYDOWN, SDL_MOUSEBUTTONDOWN}) {
		SDL_Event ev = event_of_type(type);
		tovik_intro_event(tovik, &ev);
	}
	EXPECT_EQ(fake_context_calls(tovik), 0);
	EXPECT_EQ(fake_context(tovik), TOVIK_CONTEXT_INTRO);

	update_at(tovik, 0);
	EXPECT_NE(node(tovik, "bobby"), nullptr);
	EXPECT_EQ(fake_music_calls(tovik), 1);

	SDL_Event ev = event_of_type(SDL_KEYDOWN);
	tovik_intro_event(tovik, &ev);
	EXPECT_EQ(fake_context_calls(tovik), 1);
	EXPECT_EQ(fake_context(tovik), TOVIK_CONTEXT_GAME);
}

TEST(Intro, PressBeforeTheFirstUpdateIsIgnored)
{
	EXPECT_STORY(press_before_set_up_is_ignored());
}

/* Fatal paths run in a scratch directory holding the assets but one. */

const char *const INTRO_ASSETS[] = {"music.ogg", "tovik.svg", "astro.svg", "crater.svg"};

[[noreturn]] void set_up_without(const char *missing)
{
	tovik_t *tovik = fake_tovik_open();
	std::vector<std::string> assets;

	for (const char *file : INTRO_ASSETS)
		if (std::string(file) != missing)
			assets.push_back(file);
	enter_scratch_dir(assets);

	tovik_intro_update(tovik);
	std::fprintf(stderr, "the set-up went on without %s\n", missing);
	std::exit(2);
}

struct missing_asset {
	const char *file;
	const char *line;
};

class IntroMissingAsset : public ::testing::TestWithParam<missing_asset> {};

TEST_P(IntroMissingAsset, IsFatal)
{
	EXPECT_EXIT(set_up_without(GetParam().file), ExitedWithCode(1), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
	Assets, IntroMissingAsset,
	::testing::Values(
		missing_asset{"music.ogg",
			      "Fatal error: Unable to load music \"assets/music\\.ogg\"; "},
		missing_asset{"tovik.svg", "Fatal error: Unable to parse \"assets/tovik\\.svg\"; "},
		missing_asset{"astro.svg", "Fatal error: Unable to parse \"assets/astro\\.svg\"; "},
		missing_asset{"crater.svg",
			      "Fatal error: Unable to parse \"assets/crater\\.svg\"; "}),
	[](const auto &info) {
		std::string name = info.param.file;
		return name.substr(0, name.find('.'));
	});

} // namespace
