#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "credits.h"
#include "fake-tovik.h"
#include "scene-story.h"
#include "svg-node.h"

/*
 * The credits on the hand-set clock. They end the process themselves, so
 * every story runs in a fresh process (see scene-story.h); a story that they
 * end checks its last expectations in an exit handler.
 */

namespace {

using ::testing::ExitedWithCode;

/* The clock reading at the credits' first update; the scene must count from here. */
constexpr unsigned int START = 654321;

const char SVG[] = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
		   "<rect width='4' height='4' fill='#fff'/></svg>";

/* The stage as the game leaves it: "bobby" and "crater" from the intro,
 * "planets" behind everything, and the music playing on. The planets stay off
 * the middle of the stage, so that only the credits can be hit there. */
tovik_t *open_after_the_game(const char *missing = "")
{
	struct made {
		const char *name;
		int layer;
		aabb_t box;
	};
	const made nodes[] = {
		{"bobby", 2, {{-1.0f, -0.2f}, {-0.4f, 0.2f}}},
		{"crater", 3, {{0.4f, -0.2f}, {1.0f, 0.2f}}},
		{"planets", 0, {{-1.0f, -1.0f}, {1.0f, -0.9f}}},
	};
	tovik_t *tovik = fake_tovik_open();
	stage_t *stage = tovik_get_stage(tovik);

	for (const made &m : nodes) {
		if (std::string(m.name) == missing)
			continue;
		stage_node_t *node =
			svg_node_new_buffer(stage, m.name, SVG, sizeof(SVG) - 1, m.layer, m.box);
		stage_node_set_alpha(stage, node, 1.0f);
		stage_node_set_active(stage, node);
	}
	tovik_set_music(tovik, "assets/music.ogg", TOVIK_MUSIC_LOOP);
	fake_clock_set(START);
	return tovik;
}

/* The topmost active node at the middle of the stage. */
stage_node_t *node_at_centre(tovik_t *tovik)
{
	stage_t *stage = tovik_get_stage(tovik);
	int w, h;

	stage_get_output_size(stage, &w, &h);
	return stage_node_lookup_cartesian(stage, w / 2, h / 2);
}

/* Updates the credits once at ms after START and draws the frame, as the shell does. */
void update_at(tovik_t *tovik, unsigned int ms)
{
	fake_clock_set(START + ms);
	alpha_log.clear();
	tovik_credits_update(tovik);
	fake_tovik_frame(tovik);
}

/* What the exit handler checks when the credits end the process; until a
 * story expects the end, any end is too early. */
std::function<void()> at_exit_expect = [] {
	ADD_FAILURE() << "the credits ended the process too early";
};

void run_at_exit_expect()
{
	at_exit_expect();
	if (::testing::Test::HasFailure())
		end_story();
}

/* Opens a story on the stage the game leaves, watching for the end. */
tovik_t *open_story()
{
	std::atexit(run_at_exit_expect);
	return open_after_the_game();
}

/* Updates the credits at ms, which must end the process (status 0) after
 * check; the update must not return. */
[[noreturn]] void update_must_end(tovik_t *tovik, unsigned int ms, std::function<void()> check)
{
	if (::testing::Test::HasFailure())
		end_story();
	at_exit_expect = std::move(check);
	fake_clock_set(START + ms);
	alpha_log.clear();
	tovik_credits_update(tovik);
	at_exit_expect = [] { ADD_FAILURE() << "the credits did not end the process"; };
	std::exit(0);
}

/* Whether the last update set name's opacity to alpha. */
bool alpha_was_set(tovik_t *tovik, const char *name, float alpha)
{
	for (const alpha_set &set : alpha_log)
		if (set.node == node(tovik, name) && set.alpha == alpha)
			return true;
	return false;
}

enum credits_shown { HIDDEN, SHOWN };

struct step {
	unsigned int ms;
	std::vector<alpha_expect> alphas;
	std::vector<const char *> freed;
	credits_shown credits; /* whether "credits" is active */
};

struct story {
	const char *name;
	unsigned int load_delay_ms;
	std::vector<step> steps;
	unsigned int end_ms; /* the update that must end the process */

	friend void PrintTo(const story &s, std::ostream *os) { *os << s.name; }
};

void run_steps(const story &s)
{
	tovik_t *tovik = open_story();

	load_delay_ms = s.load_delay_ms;
	for (size_t i = 0; i < s.steps.size(); i++) {
		const step &st = s.steps[i];
		SCOPED_TRACE("update " + std::to_string(i) + " at " + std::to_string(st.ms) + " ms");
		std::vector<stage_node_t *> freed_nodes;
		for (const char *name : st.freed)
			freed_nodes.push_back(node(tovik, name));
		update_at(tovik, st.ms);

		ASSERT_NO_FATAL_FAILURE(expect_alphas(tovik, st.alphas));
		for (size_t j = 0; j < st.freed.size(); j++) {
			EXPECT_NE(freed_nodes[j], nullptr) << st.freed[j] << " was gone too early";
			EXPECT_EQ(node(tovik, st.freed[j]), nullptr) << st.freed[j];
		}
		ASSERT_NE(node(tovik, "credits"), nullptr);
		if (st.credits == SHOWN) {
			EXPECT_EQ(node_at_centre(tovik), node(tovik, "credits"));
		} else {
			EXPECT_NE(node_at_centre(tovik), node(tovik, "credits"));
		}
	}
	update_must_end(tovik, s.end_ms, [tovik] {
		EXPECT_EQ(node(tovik, "credits"), nullptr) << "the credits end after freeing their node";
	});
}

class CreditsTimeline : public ::testing::TestWithParam<story> {};

TEST_P(CreditsTimeline, FadesOneStatePerUpdateThenEnds)
{
	EXPECT_EXIT(run_steps(GetParam()), ExitedWithCode(0), "");
}

/* Counted from the set-up: the game's pictures fade out over 2 s; the credits
 * fade in over 2 s while the planets fade out over 15 s; the credits fade out
 * over 3 s; the end. */
const story NOMINAL = {
	"nominal",
	0,
	{
		{0, {{"bobby", 1.0f, 0}, {"crater", 1.0f, 0}}, {}, HIDDEN}, /* set-up */
		{1000, {{"bobby", 0.5f, 1e-6f}, {"crater", 0.5f, 1e-6f}}, {}, HIDDEN},
		{1999, {{"bobby", 0.0005f, 1e-6f}, {"crater", 0.0005f, 1e-6f}}, {}, HIDDEN},
		{2000, {}, {"bobby", "crater"}, SHOWN},
		{2000, {{"planets", 1.0f, 0}, {"credits", 0.0f, 0}}, {}, SHOWN},
		{3999, {{"planets", 0.86673f, 1e-5f}, {"credits", 0.9995f, 1e-6f}}, {}, SHOWN},
		{4000, {{"credits", 1.0f, 0}}, {}, SHOWN},
		{4000, {{"planets", 0.86667f, 1e-5f}}, {}, SHOWN},
		{16999, {{"planets", 0.0000667f, 1e-6f}}, {}, SHOWN},
		{17000, {}, {"planets"}, SHOWN},
		{17000, {{"credits", 1.0f, 0}}, {}, SHOWN},
		{19999, {{"credits", 0.00033f, 1e-5f}}, {}, SHOWN},
	},
	20000,
};

/* Loading the credits picture takes 2.5 s: the game's pictures go at once. */
const story SLOW_SET_UP = {
	"slow_set_up",
	2500,
	{
		{0, {}, {"bobby", "crater"}, SHOWN}, /* the clock ends at 2500 */
		{2500, {{"planets", 0.96667f, 1e-5f}, {"credits", 0.25f, 0}}, {}, SHOWN},
		{4000, {{"credits", 1.0f, 0}}, {}, SHOWN},
		{17000, {}, {"planets"}, SHOWN},
		{17000, {{"credits", 1.0f, 0}}, {}, SHOWN},
	},
	20000,
};

INSTANTIATE_TEST_SUITE_P(Stories, CreditsTimeline, ::testing::Values(NOMINAL, SLOW_SET_UP),
			 [](const auto &info) { return std::string(info.param.name); });

/* An update that ends the process early: after the steps before it (and with
 * the music halted first, if so), the update at end_ms ends it, once its
 * state's own step has run. */
struct early_end {
	const char *name;
	std::vector<unsigned int> before;
	bool music_halted;
	unsigned int end_ms;
	std::function<void(tovik_t *)> check;

	friend void PrintTo(const early_end &e, std::ostream *os) { *os << e.name; }
};

void run_early_end(const early_end &e)
{
	tovik_t *tovik = open_story();

	for (unsigned int ms : e.before)
		update_at(tovik, ms);
	if (e.music_halted) {
		Mix_HaltMusic();
		ASSERT_EQ(Mix_PlayingMusic(), 0);
	}
	auto check = e.check;
	update_must_end(tovik, e.end_ms, [tovik, check] { check(tovik); });
}

class CreditsEarlyEnd : public ::testing::TestWithParam<early_end> {};

TEST_P(CreditsEarlyEnd, RunsTheStateThenEnds)
{
	EXPECT_EXIT(run_early_end(GetParam()), ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
	Ends, CreditsEarlyEnd,
	::testing::Values(
		/* The clock passes 20 s in each of the early states. */
		early_end{"late_in_fadeout", {0}, false, 20001,
			  [](tovik_t *tovik) {
				  EXPECT_EQ(node(tovik, "bobby"), nullptr);
				  EXPECT_EQ(node(tovik, "crater"), nullptr);
				  EXPECT_EQ(node_at_centre(tovik), node(tovik, "credits"));
			  }},
		early_end{"late_in_fadein", {0, 2000}, false, 20001,
			  [](tovik_t *tovik) {
				  EXPECT_TRUE(alpha_was_set(tovik, "credits", 1.0f));
				  EXPECT_NE(node(tovik, "planets"), nullptr);
			  }},
		early_end{"late_in_planets_fadeout", {0, 2000, 4000}, false, 20001,
			  [](tovik_t *tovik) {
				  EXPECT_EQ(node(tovik, "planets"), nullptr);
				  EXPECT_NE(node(tovik, "credits"), nullptr);
			  }},
		/* The track was over before the credits began: no frame is drawn. */
		early_end{"music_over_at_start", {}, true, 0,
			  [](tovik_t *tovik) {
				  EXPECT_NE(node(tovik, "credits"), nullptr);
				  EXPECT_TRUE(alpha_was_set(tovik, "bobby", 1.0f));
				  EXPECT_TRUE(alpha_was_set(tovik, "crater", 1.0f));
			  }},
		/* The track stops during the credits. */
		early_end{"music_over_later", {0, 2000, 4000}, true, 5000,
			  [](tovik_t *tovik) {
				  EXPECT_EQ(alpha_log.size(), 1u);
				  EXPECT_NE(node(tovik, "planets"), nullptr);
			  }}),
	[](const auto &info) { return std::string(info.param.name); });

void twenty_seconds_are_not_over_yet()
{
	tovik_t *tovik = open_story();

	/* The end test waits past 20000, one millisecond after the last fade's end. */
	update_at(tovik, 0);
	update_at(tovik, 20000);
	EXPECT_EQ(node(tovik, "bobby"), nullptr);
}

TEST(Credits, EndTestWaitsPastTwentySeconds)
{
	EXPECT_STORY(twenty_seconds_are_not_over_yet());
}

void events_are_ignored()
{
	tovik_t *tovik = open_story();

	update_at(tovik, 0);
	update_at(tovik, 1000);
	alpha_log.clear();
	for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP, SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION}) {
		SDL_Event ev{};
		ev.type = type;
		tovik_credits_event(tovik, &ev);
	}
	EXPECT_EQ(fake_context_calls(tovik), 0);
	EXPECT_TRUE(alpha_log.empty());
	EXPECT_NE(node(tovik, "bobby"), nullptr);
}

TEST(Credits, EventsAreIgnored)
{
	EXPECT_STORY(events_are_ignored());
}

struct missing_node {
	const char *name;
	const char *line;
};

class CreditsMissingNode : public ::testing::TestWithParam<missing_node> {};

TEST_P(CreditsMissingNode, IsFatal)
{
	EXPECT_EXIT(
		{
			tovik_t *tovik = open_after_the_game(GetParam().name);
			tovik_credits_update(tovik);
			std::exit(2);
		},
		ExitedWithCode(1), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
	Nodes, CreditsMissingNode,
	::testing::Values(
		missing_node{"bobby", "Fatal error: Unable to lookup tovik node; "},
		missing_node{"crater", "Fatal error: Unable to lookup crater node; "},
		missing_node{"planets", "Fatal error: Unable to lookup planets node; "}),
	[](const auto &info) { return std::string(info.param.name); });

/* A missing picture is fatal: run in a scratch directory with only the music. */

[[noreturn]] void set_up_without_picture()
{
	tovik_t *tovik = open_after_the_game();

	enter_scratch_dir({});

	tovik_credits_update(tovik);
	std::fprintf(stderr, "the set-up went on without its picture\n");
	std::exit(2);
}

TEST(Credits, MissingPictureIsFatal)
{
	EXPECT_EXIT(set_up_without_picture(), ExitedWithCode(1),
		    "Fatal error: Unable to parse \"assets/credits\\.svg\"; ");
}

} // namespace
