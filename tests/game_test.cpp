// The game scene on a hand-set clock: its set-up, the attempt from the slide
// to the win or the loss, the held keys, the input events and its fatal
// errors. The scene's state lives in static storage and its set-up runs once
// per process, so every scenario runs in a process of its own.

#include "../src/game.cpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fake-tovik.h"

// Seams, linked in with -Wl,--wrap: the opacity of every node drawn, the
// sounds played, and the crater's random draw and its seeding.
namespace {

std::vector<int> drawn_alphas;
std::vector<Mix_Chunk *> played;
std::optional<int> forced_draw;
int draws;
int seeds;
unsigned int seed_value;
int draws_before_seed = -1;

} // namespace

extern "C" {
int __real_SDL_SetTextureAlphaMod(SDL_Texture *texture, Uint8 alpha);
int __wrap_SDL_SetTextureAlphaMod(SDL_Texture *texture, Uint8 alpha)
{
	drawn_alphas.push_back(alpha);
	return __real_SDL_SetTextureAlphaMod(texture, alpha);
}

int __real_Mix_PlayChannelTimed(int channel, Mix_Chunk *chunk, int loops, int ticks);
int __wrap_Mix_PlayChannelTimed(int channel, Mix_Chunk *chunk, int loops, int ticks)
{
	EXPECT_EQ(channel, -1);
	EXPECT_EQ(loops, 0);
	EXPECT_EQ(ticks, -1);
	played.push_back(chunk);
	return __real_Mix_PlayChannelTimed(channel, chunk, loops, ticks);
}

int __real_rand(void);
int __wrap_rand(void)
{
	draws++;
	return forced_draw ? *forced_draw : __real_rand();
}

void __real_srand(unsigned int seed);
void __wrap_srand(unsigned int seed)
{
	if (!seeds++)
		draws_before_seed = draws;
	seed_value = seed;
	__real_srand(seed);
}
}

namespace {

// The intro's boxes, in which the game finds its nodes.
constexpr aabb_t intro_bobby_aabb = {{-1.0f, -0.2f}, {-0.4f, 0.2f}};
constexpr aabb_t intro_astro_aabb = {{-0.3f, -0.2f}, {0.3f, 0.2f}};
constexpr aabb_t intro_crater_aabb = {{0.4f, -0.2f}, {1.0f, 0.2f}};

// The draws that put the crater's centre at 0, about 0.3 and 0.6.
constexpr int draw_left = 0;
constexpr int draw_middle = 16384;
constexpr int draw_right = 32767;

// One update every 20 ms: one unit of the frame step.
constexpr unsigned int frame_ms = 20;

// Leaves the stage as the intro leaves it when it hands over.
void make_intro_nodes(stage_t *stage, float alpha)
{
	stage_node_t *bobby = svg_node_new_file(stage, "bobby", "assets/tovik.svg", 2, intro_bobby_aabb);
	stage_node_t *astro = svg_node_new_file(stage, "astro", "assets/astro.svg", 2, intro_astro_aabb);
	stage_node_t *crater =
		svg_node_new_file(stage, "crater", "assets/crater.svg", 3, intro_crater_aabb);
	stage_node_set_locked(stage, bobby);
	stage_node_set_locked(stage, crater);
	stage_node_set_active(stage, bobby);
	stage_node_set_active(stage, astro);
	stage_node_set_active(stage, crater);
	stage_node_set_alpha(stage, bobby, alpha);
	stage_node_set_alpha(stage, astro, alpha);
	stage_node_set_alpha(stage, crater, alpha);
}

// Runs scenario in a child process on a fresh fake shell whose stage holds
// the intro's nodes, music stopwatch started at 0; fails if the child does.
void in_fresh_scene(const std::function<void(tovik_t *)> &scenario, float intro_alpha = 1.0f)
{
	fflush(nullptr);
	const pid_t pid = fork();
	ASSERT_NE(pid, -1);
	if (pid == 0) {
		fake_clock_set(0);
		tovik_t *tovik = fake_tovik_open();
		tovik_ticks_reset(tovik, TOVIK_TICKS_MUSIC);
		tovik_ticks_reset(tovik, TOVIK_TICKS_TIMER);
		make_intro_nodes(tovik_get_stage(tovik), intro_alpha);
		scenario(tovik);
		fake_tovik_close(tovik);
		fflush(nullptr);
		_exit(testing::Test::HasFailure() ? 1 : 0);
	}
	int status = 0;
	ASSERT_EQ(waitpid(pid, &status, 0), pid);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
		<< "the scenario failed in its process (see above)";
}

// Moves the clock on by ms and runs one update.
void update_after(tovik_t *tovik, unsigned int ms)
{
	fake_clock_advance(ms);
	tovik_game_update(tovik);
}

// Runs updates 20 ms apart until the scene stopwatch reaches scene_ms.
void update_until(tovik_t *tovik, unsigned int scene_ms)
{
	while (tovik_ticks(tovik, TOVIK_TICKS_TIMER) < scene_ms)
		update_after(tovik, frame_ms);
}

// Sets up an attempt with the crater drawn at draw and slides it into place
// in 20 ms steps; returns with the scene aiming at scene time 500.
void start_attempt(tovik_t *tovik, int draw)
{
	forced_draw = draw;
	state = TOVIK_GAME_SETTING_UP;
	tovik_game_update(tovik);
	update_until(tovik, 500);
	ASSERT_EQ(state, TOVIK_GAME_TARGETING);
}

// The opacities of the drawn nodes, in drawing order, as 0 to 255.
std::vector<int> frame_alphas(tovik_t *tovik)
{
	drawn_alphas.clear();
	fake_tovik_frame(tovik);
	return drawn_alphas;
}

aabb_t node_aabb(tovik_t *tovik, stage_node_t *node)
{
	aabb_t aabb;
	stage_node_get_aabb(tovik_get_stage(tovik), node, &aabb);
	return aabb;
}

double node_angle(tovik_t *tovik, stage_node_t *node)
{
	double angle;
	stage_node_get_angle(tovik_get_stage(tovik), node, &angle);
	return angle;
}

void *node_object(tovik_t *tovik, stage_node_t *node)
{
	void *object;
	stage_node_get_object(tovik_get_stage(tovik), node, &object);
	return object;
}

void expect_aabb_near(const aabb_t &got, const aabb_t &want, float tolerance = 1e-5f)
{
	EXPECT_NEAR(got.min.x, want.min.x, tolerance);
	EXPECT_NEAR(got.min.y, want.min.y, tolerance);
	EXPECT_NEAR(got.max.x, want.max.x, tolerance);
	EXPECT_NEAR(got.max.y, want.max.y, tolerance);
}

// Holds or lets go of a key in SDL's own keyboard state, which the update reads.
void hold_key(SDL_Scancode key, bool held)
{
	const_cast<Uint8 *>(SDL_GetKeyboardState(nullptr))[key] = held ? 1 : 0;
}

void send(tovik_t *tovik, SDL_Event ev) { tovik_game_event(tovik, &ev); }

SDL_Event key_down(SDL_Keycode sym)
{
	SDL_Event ev = {};
	ev.type = SDL_KEYDOWN;
	ev.key.keysym.sym = sym;
	return ev;
}

SDL_Event key_up(SDL_Keycode sym)
{
	SDL_Event ev = key_down(sym);
	ev.type = SDL_KEYUP;
	return ev;
}

SDL_Event button(Uint32 type, Uint8 which = SDL_BUTTON_LEFT)
{
	SDL_Event ev = {};
	ev.type = type;
	ev.button.button = which;
	return ev;
}

SDL_Event motion(Sint32 x, Sint32 y)
{
	SDL_Event ev = {};
	ev.type = SDL_MOUSEMOTION;
	ev.motion.x = x;
	ev.motion.y = y;
	return ev;
}

int output_height(tovik_t *tovik)
{
	int width, height;
	stage_get_output_size(tovik_get_stage(tovik), &width, &height);
	return height;
}

// Aims at angle, arms by a mouse press at the current scene time and lets go
// after charge_ms (in 20 ms updates), then runs the launching update.
void launch(tovik_t *tovik, double angle, unsigned int charge_ms)
{
	stage_node_set_angle(tovik_get_stage(tovik), bobby, angle);
	const unsigned int armed_at = tovik_ticks(tovik, TOVIK_TICKS_TIMER);
	send(tovik, button(SDL_MOUSEBUTTONDOWN));
	ASSERT_EQ(bobby_armed, armed_at);
	update_until(tovik, armed_at + charge_ms - frame_ms);
	send(tovik, button(SDL_MOUSEBUTTONUP));
	ASSERT_EQ(state, TOVIK_GAME_LAUNCHING);
	update_after(tovik, frame_ms);
	ASSERT_EQ(state, TOVIK_GAME_FLYING);
}

// Flies in 20 ms updates until the attempt ends; returns the number of
// flight updates it took.
int fly(tovik_t *tovik)
{
	int updates = 0;
	while (state == TOVIK_GAME_FLYING && updates < 1000) {
		update_after(tovik, frame_ms);
		updates++;
	}
	return updates;
}

// ---- Set-up and the first slide ------------------------------------------

TEST(GameSetUp, TakesOverTheIntroNodesAndAddsThePlanetsBehindThem)
{
	in_fresh_scene(
		[](tovik_t *tovik) {
			stage_t *stage = tovik_get_stage(tovik);
			stage_node_t *intro_bobby = stage_node_lookup_name(stage, "bobby");
			void *bobby_picture = node_object(tovik, intro_bobby);

			forced_draw = draw_left;
			tovik_game_update(tovik);

			EXPECT_EQ(bobby, intro_bobby);
			EXPECT_EQ(crater, stage_node_lookup_name(stage, "crater"));
			EXPECT_EQ(astro, stage_node_lookup_name(stage, "astro"));
			ASSERT_NE(planets, nullptr);
			EXPECT_EQ(planets, stage_node_lookup_name(stage, "planets"));
			expect_aabb_near(node_aabb(tovik, planets), {{-1.0f, -0.7f}, {1.0f, 1.0f}}, 0);
			EXPECT_NE(winner_sfx, nullptr);
			EXPECT_NE(launch_sfx, nullptr);
			EXPECT_NE(crash_sfx, nullptr);
			EXPECT_NE(winner_sfx, launch_sfx);
			EXPECT_NE(launch_sfx, crash_sfx);
			EXPECT_EQ(node_object(tovik, bobby), bobby_picture);

			// The same update set up the first attempt.
			EXPECT_EQ(state, TOVIK_GAME_STARTING);
			EXPECT_EQ(node_angle(tovik, bobby), 0.0);

			// Planets drawn first, invisible; bobby and the crater fully
			// visible whatever the intro left; astro as the intro left it.
			EXPECT_EQ(frame_alphas(tovik), (std::vector<int>{0, 255, 63, 255}));
			EXPECT_TRUE(played.empty());
		},
		0.25f);
}

TEST(GameSetUp, SeedsTheDrawOnceBeforeTheFirstAttempt)
{
	in_fresh_scene([](tovik_t *tovik) {
		const unsigned int before = static_cast<unsigned int>(time(nullptr));
		tovik_game_update(tovik);
		const unsigned int after = static_cast<unsigned int>(time(nullptr));
		start_attempt(tovik, draw_middle);
		start_attempt(tovik, draw_middle);

		EXPECT_EQ(seeds, 1);
		EXPECT_EQ(draws_before_seed, 0);
		EXPECT_GE(seed_value, before);
		EXPECT_LE(seed_value, after);
		EXPECT_EQ(draws, 3);
	});
}

TEST(GameSetUp, FirstSlideMovesBoxesFadesAstroOutAndPlanetsIn)
{
	in_fresh_scene([](tovik_t *tovik) {
		stage_t *stage = tovik_get_stage(tovik);
		forced_draw = draw_left;
		tovik_game_update(tovik);

		// t = 0.25 at 250 ms: a quarter of the way, eased in.
		update_after(tovik, 250);
		EXPECT_EQ(state, TOVIK_GAME_STARTING);
		expect_aabb_near(node_aabb(tovik, bobby), {{-1.0f, -0.4f}, {-0.5f, -0.05f}});
		const aabb_t crater_end = {{-0.2f, -1.0f}, {0.2f, -0.7f}};
		expect_aabb_near(node_aabb(tovik, crater), aabb_lerp(&intro_crater_aabb, &crater_end, 0.25f));
		EXPECT_EQ(frame_alphas(tovik), (std::vector<int>{63, 255, 191, 255}));

		// 499 ms is still the slide; t has not reached 1.
		update_after(tovik, 249);
		EXPECT_EQ(state, TOVIK_GAME_STARTING);
		EXPECT_NE(astro, nullptr);
		EXPECT_GT(node_aabb(tovik, bobby).max.x, -0.8f);

		// 500 ms ends it: exact places, astro gone, planets fully in.
		update_after(tovik, 1);
		EXPECT_EQ(state, TOVIK_GAME_TARGETING);
		expect_aabb_near(node_aabb(tovik, bobby), {{-1.0f, -1.0f}, {-0.8f, -0.8f}}, 0);
		expect_aabb_near(node_aabb(tovik, crater), crater_end, 0);
		EXPECT_EQ(astro, nullptr);
		EXPECT_EQ(stage_node_lookup_name(stage, "astro"), nullptr);
		EXPECT_EQ(frame_alphas(tovik), (std::vector<int>{255, 255, 255}));

		// Later slides start where the last attempt left things; the
		// planets stay and nothing else is freed.
		stage_node_set_aabb(stage, bobby, &intro_astro_aabb);
		forced_draw = draw_right;
		state = TOVIK_GAME_SETTING_UP;
		update_after(tovik, frame_ms);
		update_after(tovik, 250);
		expect_aabb_near(node_aabb(tovik, bobby),
				 {{-0.475f, -0.4f}, {0.025f, -0.05f}});
		EXPECT_EQ(frame_alphas(tovik), (std::vector<int>{255, 255, 255}));
		update_after(tovik, 250);
		EXPECT_EQ(state, TOVIK_GAME_TARGETING);
		EXPECT_NE(stage_node_lookup_name(stage, "bobby"), nullptr);
		EXPECT_NE(stage_node_lookup_name(stage, "crater"), nullptr);
		EXPECT_NE(stage_node_lookup_name(stage, "planets"), nullptr);
	});
}

TEST(GameSetUp, AFrameOfHalfASecondSkipsTheSlide)
{
	in_fresh_scene([](tovik_t *tovik) {
		forced_draw = draw_left;
		tovik_game_update(tovik);
		update_after(tovik, 500);
		EXPECT_EQ(state, TOVIK_GAME_TARGETING);
		expect_aabb_near(node_aabb(tovik, bobby), {{-1.0f, -1.0f}, {-0.8f, -0.8f}}, 0);
		EXPECT_EQ(astro, nullptr);
	});
}

TEST(GameSetUp, CraterPlaceFollowsTheDraw)
{
	struct draw_case {
		int draw;
		float min_x;
	};
	// Only the low 15 bits count: the draw is uniform over 0..32767.
	const draw_case cases[] = {
		{0, -0.2f},
		{32767, 0.4f},
		{16384, 16384.0f / 32767.0f * 0.6f - 0.2f},
		{32768, -0.2f},
		{RAND_MAX, 0.4f},
	};
	in_fresh_scene([&](tovik_t *tovik) {
		tovik_game_update(tovik);
		for (const draw_case &c : cases) {
			SCOPED_TRACE(c.draw);
			start_attempt(tovik, c.draw);
			const aabb_t aabb = node_aabb(tovik, crater);
			EXPECT_FLOAT_EQ(aabb.min.x, c.min_x);
			EXPECT_FLOAT_EQ(aabb.max.x, c.min_x + 0.4f);
			EXPECT_EQ(aabb.min.y, -1.0f);
			EXPECT_EQ(aabb.max.y, -0.7f);
		}
	});
}

// ---- Attempts: launch, flight, win and loss ------------------------------

TEST(GameAttempt, OverchargedLaunchIsLostThenNextAttemptShowsBobbyAgain)
{
	in_fresh_scene([](tovik_t *tovik) {
		tovik_game_update(tovik);
		void *bobby_picture = node_object(tovik, bobby);
		start_attempt(tovik, draw_middle);

		// Aiming with nothing held changes nothing.
		update_after(tovik, frame_ms);
		EXPECT_EQ(state, TOVIK_GAME_TARGETING);
		EXPECT_EQ(node_angle(tovik, bobby), 0.0);

		launch(tovik, -45.0, 1000);
		ASSERT_EQ(played, (std::vector<Mix_Chunk *>{launch_sfx}));

		update_after(tovik, frame_ms);
		expect_aabb_near(node_aabb(tovik, bobby),
				 {{-0.858579f, -0.858579f}, {-0.658579f, -0.658579f}});
		EXPECT_DOUBLE_EQ(node_angle(tovik, bobby), -41.0);
		EXPECT_EQ(state, TOVIK_GAME_FLYING);

		// Gravity acted after the move: the second one rises by 0.131421.
		update_after(tovik, frame_ms);
		expect_aabb_near(node_aabb(tovik, bobby),
				 {{-0.717158f, -0.727158f}, {-0.517158f, -0.527158f}});

		EXPECT_EQ(fly(tovik), 28); // the 30th flight update
		EXPECT_EQ(state, TOVIK_GAME_OUTSIDE);
		const aabb_t fell = node_aabb(tovik, bobby);
		EXPECT_LT(fell.min.y, -1.0f);
		EXPECT_GT(fell.min.x, 1.0f); // far right of the stage
		EXPECT_EQ(played, (std::vector<Mix_Chunk *>{launch_sfx, crash_sfx}));
		void *dead_picture = node_object(tovik, bobby);
		EXPECT_NE(dead_picture, bobby_picture);
		EXPECT_NE(dead_picture, nullptr);

		// Lost: bobby lies still.
		const double angle = node_angle(tovik, bobby);
		update_after(tovik, 1000);
		expect_aabb_near(node_aabb(tovik, bobby), fell, 0);
		EXPECT_EQ(node_angle(tovik, bobby), angle);
		EXPECT_EQ(state, TOVIK_GAME_OUTSIDE);

		// Space asks for a new attempt: bobby's own picture from its
		// first update on, angle 0, nothing armed.
		send(tovik, key_down(SDLK_SPACE));
		EXPECT_EQ(state, TOVIK_GAME_SETTING_UP);
		update_after(tovik, frame_ms);
		EXPECT_EQ(node_object(tovik, bobby), bobby_picture);
		EXPECT_EQ(node_angle(tovik, bobby), 0.0);
		EXPECT_EQ(bobby_armed, 0u);
		EXPECT_EQ(state, TOVIK_GAME_STARTING);
	});
}

TEST(GameAttempt, ChargeOf560msWinsAndBobbyRocksInTheCrater)
{
	in_fresh_scene([](tovik_t *tovik) {
		tovik_game_update(tovik);
		start_attempt(tovik, draw_middle);
		launch(tovik, -45.0, 560);

		for (int i = 0; i < 14; i++)
			update_after(tovik, frame_ms);
		EXPECT_EQ(state, TOVIK_GAME_FLYING);
		EXPECT_NEAR(node_aabb(tovik, bobby).min.x, 0.10874f, 1e-5f);

		update_after(tovik, frame_ms);
		EXPECT_EQ(state, TOVIK_GAME_INSIDE);
		EXPECT_NEAR(node_aabb(tovik, bobby).min.x, 0.18794f, 1e-5f);
		EXPECT_NEAR(node_aabb(tovik, bobby).min.y, -0.86206f, 1e-5f);
		EXPECT_EQ(played, (std::vector<Mix_Chunk *>{launch_sfx, winner_sfx}));

		// Inside: in the top middle of the crater, rocking on the
		// attempt's stopwatch.
		const float cx = draw_middle / 32767.0f * 0.6f;
		for (unsigned int ms : {20u, 1000u, 1571u}) {
			update_after(tovik, ms);
			expect_aabb_near(node_aabb(tovik, bobby), {{cx - 0.1f, -0.9f}, {cx + 0.1f, -0.7f}});
			const unsigned int now = tovik_ticks(tovik, TOVIK_TICKS_TIMER);
			EXPECT_DOUBLE_EQ(node_angle(tovik, bobby), cos(now * 0.001) * 10.0);
		}
		EXPECT_EQ(state, TOVIK_GAME_INSIDE);

		// A mouse press asks for a new attempt.
		send(tovik, button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
		EXPECT_EQ(state, TOVIK_GAME_SETTING_UP);
	});
}

TEST(GameAttempt, LaunchPowerKeepsDoublePrecision)
{
	// The charge times 0.0002 is held as a double: rounded to a float on
	// the way, a charge of 1260 ms at -45 degrees puts bobby one float
	// step off after the first flight update.
	in_fresh_scene([](tovik_t *tovik) {
		tovik_game_update(tovik);
		start_attempt(tovik, draw_middle);
		launch(tovik, -45.0, 1260);
		update_after(tovik, frame_ms);

		const double power = 1260.0 * 0.0002f;
		const double radians = -45.0 * -0.017453292519943295;
		const aabb_t aabb = node_aabb(tovik, bobby);
		EXPECT_EQ(aabb.min.x, -1.0f + static_cast<float>(cos(radians) * power));
		EXPECT_EQ(aabb.min.y, -1.0f + static_cast<float>(sin(radians) * power));
		EXPECT_NE(aabb.min.x, -1.0f + static_cast<float>(cos(radians) * (1260.0f * 0.0002f)));
	});
}

TEST(GameAttempt, LevelLaunchTouchesTheBottomThenFallsBelowIt)
{
	in_fresh_scene([](tovik_t *tovik) {
		tovik_game_update(tovik);
		start_attempt(tovik, draw_right);
		launch(tovik, 0.0, 100);

		update_after(tovik, frame_ms);
		EXPECT_EQ(node_aabb(tovik, bobby).min.y, -1.0f);
		EXPECT_EQ(state, TOVIK_GAME_FLYING);

		update_after(tovik, frame_ms);
		EXPECT_EQ(state, TOVIK_GAME_OUTSIDE);
		EXPECT_NEAR(node_aabb(tovik, bobby).min.y, -1.01f, 1e-6f);
	});
}

TEST(GameAttempt, WinTestComesBeforeTheLossTest)
{
	// Aimed below the horizontal, hard enough that the first flight update
	// lands in the win window of a crater centred at 0, already below -1.
	in_fresh_scene([](tovik_t *tovik) {
		tovik_game_update(tovik);
		start_attempt(tovik, draw_left);
		launch(tovik, 45.0, 6400);

		update_after(tovik, frame_ms);
		const aabb_t aabb = node_aabb(tovik, bobby);
		EXPECT_LT(aabb.min.y, -1.0f);
		EXPECT_GT(aabb.min.x, -0.12f);
		EXPECT_LT(aabb.min.x, -0.08f);
		EXPECT_EQ(state, TOVIK_GAME_INSIDE);
		EXPECT_EQ(played, (std::vector<Mix_Chunk *>{launch_sfx, winner_sfx}));
	});
}

TEST(GameAttempt, PressAndReleaseInOneDrainLaunchAtTheNextUpdate)
{
	in_fresh_scene([](tovik_t *tovik) {
		tovik_game_update(tovik);
		start_attempt(tovik, draw_middle);
		update_after(tovik, frame_ms);

		send(tovik, button(SDL_MOUSEBUTTONDOWN));
		send(tovik, button(SDL_MOUSEBUTTONUP));
		send(tovik, motion(100, output_height(tovik) - 100)); // too late to aim
		EXPECT_EQ(state, TOVIK_GAME_LAUNCHING);
		EXPECT_EQ(bobby_armed, 520u);
		EXPECT_EQ(node_angle(tovik, bobby), 0.0);

		// The charge runs to the launching update: 20 ms, a crawl.
		update_after(tovik, frame_ms);
		EXPECT_EQ(state, TOVIK_GAME_FLYING);
		update_after(tovik, frame_ms);
		EXPECT_NEAR(node_aabb(tovik, bobby).min.x, -1.0f + 0.004f, 1e-6f);
		EXPECT_EQ(played, (std::vector<Mix_Chunk *>{launch_sfx}));
	});
}

// ---- Held keys -----------------------------------------------------------

TEST(GameKeys, LeftAndRightTurnByThreeDegreesPerStepAndCancelTogether)
{
	struct keys_case {
		std::vector<SDL_Scancode> held;
		double turn; // degrees per 20 ms
	};
	const keys_case cases[] = {
		{{}, 0.0},
		{{SDL_SCANCODE_LEFT}, -3.0},
		{{SDL_SCANCODE_A}, -3.0},
		{{SDL_SCANCODE_RIGHT}, 3.0},
		{{SDL_SCANCODE_D}, 3.0},
		{{SDL_SCANCODE_LEFT, SDL_SCANCODE_A}, -3.0},
		{{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 0.0},
		{{SDL_SCANCODE_A, SDL_SCANCODE_D}, 0.0},
		{{SDL_SCANCODE_LEFT, SDL_SCANCODE_D}, 0.0},
	};
	in_fresh_scene([&](tovik_t *tovik) {
		tovik_game_update(tovik);
		start_attempt(tovik, draw_middle);
		for (const keys_case &c : cases) {
			SCOPED_TRACE(testing::PrintToString(c.held.size()) + " keys, turn " +
				     testing::PrintToString(c.turn));
			stage_node_set_angle(tovik_get_stage(tovik), bobby, -30.0);
			for (SDL_Scancode key : c.held)
				hold_key(key, true);
			update_after(tovik, frame_ms);
			EXPECT_NEAR(node_angle(tovik, bobby), -30.0 + c.turn, 1e-9);
			// A longer frame turns further: 0.15 degrees per ms.
			update_after(tovik, 50);
			EXPECT_NEAR(node_angle(tovik, bobby), -30.0 + c.turn * 3.5, 1e-5);
			for (SDL_Scancode key : c.held)
				hold_key(key, false);
			EXPECT_EQ(state, TOVIK_GAME_TARGETING);
		}
	});
}

TEST(GameKeys, SpaceChargesWhileHeldAndLaunchesWhenLetGo)
{
	in_fresh_scene([](tovik_t *tovik) {
		tovik_game_update(tovik);
		start_attempt(tovik, draw_middle);

		// A mouse arming is replaced by the first update that sees Space.
		send(tovik, button(SDL_MOUSEBUTTONDOWN));
		EXPECT_EQ(bobby_armed, 500u);
		hold_key(SDL_SCANCODE_SPACE, true);
		update_after(tovik, frame_ms);
		EXPECT_EQ(bobby_armed, 520u);
		update_after(tovik, frame_ms);
		EXPECT_EQ(bobby_armed, 520u);
		EXPECT_EQ(state, TOVIK_GAME_TARGETING);
		EXPECT_TRUE(played.empty());

		hold_key(SDL_SCANCODE_SPACE, false);
		update_after(tovik, 960);
		EXPECT_EQ(state, TOVIK_GAME_LAUNCHING);
		EXPECT_EQ(played, (std::vector<Mix_Chunk *>{launch_sfx}));

		// The charge runs to the launching update: 1000 ms, straight right.
		update_after(tovik, frame_ms);
		EXPECT_EQ(state, TOVIK_GAME_FLYING);
		update_after(tovik, frame_ms);
		EXPECT_NEAR(node_aabb(tovik, bobby).min.x, -1.0f + 0.2f, 1e-6f);
	});
}

TEST(GameKeys, SpaceHeldThroughARestartArmsWhenAimingBegins)
{
	in_fresh_scene([](tovik_t *tovik) {
		tovik_game_update(tovik);
		start_attempt(tovik, draw_middle);
		state = TOVIK_GAME_OUTSIDE;

		hold_key(SDL_SCANCODE_SPACE, true);
		send(tovik, key_down(SDLK_SPACE));
		EXPECT_EQ(state, TOVIK_GAME_SETTING_UP);
		update_after(tovik, frame_ms);
		update_until(tovik, 500);
		EXPECT_EQ(state, TOVIK_GAME_TARGETING);
		EXPECT_EQ(bobby_armed, 0u); // the slide arms nothing

		update_after(tovik, frame_ms);
		EXPECT_EQ(bobby_armed, 520u);
		// A mouse release launches a keyboard charge too.
		send(tovik, button(SDL_MOUSEBUTTONUP));
		EXPECT_EQ(state, TOVIK_GAME_LAUNCHING);
		hold_key(SDL_SCANCODE_SPACE, false);
	});
}

// ---- Leaving for the credits ---------------------------------------------

TEST(GameLeave, MusicPastItsLimitMovesOnToTheCreditsInAnyState)
{
	const tovik_game_fsm_t states[] = {
		TOVIK_GAME_SETTING_UP, TOVIK_GAME_STARTING, TOVIK_GAME_TARGETING,
		TOVIK_GAME_LAUNCHING,  TOVIK_GAME_FLYING,   TOVIK_GAME_INSIDE,
		TOVIK_GAME_OUTSIDE,
	};
	for (tovik_game_fsm_t s : states) {
		SCOPED_TRACE(s);
		in_fresh_scene([s](tovik_t *tovik) {
			tovik_game_update(tovik);
			state = s;
			fake_clock_set(206000);
			tovik_game_update(tovik);
			EXPECT_EQ(fake_context_calls(tovik), 0);
			fake_clock_set(206001);
			tovik_game_update(tovik);
			EXPECT_EQ(fake_context(tovik), TOVIK_CONTEXT_CREDITS);
			EXPECT_EQ(fake_context_calls(tovik), 1);
		});
	}
}

TEST(GameLeave, EscapeBeforeTheFirstUpdateStillSetsTheSceneUp)
{
	in_fresh_scene([](tovik_t *tovik) {
		send(tovik, key_down(SDLK_ESCAPE));
		EXPECT_EQ(state, TOVIK_GAME_LEAVE);
		EXPECT_EQ(fake_context_calls(tovik), 0);

		tovik_game_update(tovik);
		EXPECT_NE(stage_node_lookup_name(tovik_get_stage(tovik), "planets"), nullptr);
		EXPECT_NE(crash_sfx, nullptr);
		EXPECT_EQ(fake_context(tovik), TOVIK_CONTEXT_CREDITS);

		// Every update asks again until the switch takes effect.
		tovik_game_update(tovik);
		EXPECT_EQ(fake_context_calls(tovik), 2);
		// The hand-over from the intro ended as the slide's end ends it.
		EXPECT_EQ(astro, nullptr);
		EXPECT_EQ(frame_alphas(tovik), (std::vector<int>{255, 255, 255}));
	});
}

TEST(GameLeave, LeavingDuringTheFirstSlideEndsItsHandOverAndNothingElse)
{
	struct leave_case {
		const char *what;
		unsigned int music_at_start; // the music stopwatch at the scene's start
		unsigned int leave_at;       // scene time of the update that leaves
		bool escape;                 // Escape before that update, else the music limit
	};
	// Mid-slide astro is mostly shown and the planets mostly not.
	const leave_case cases[] = {
		{"escape mid-slide", 0, 250, true},
		{"escape at the slide's last update", 0, 499, true},
		{"music limit mid-slide", 205760, 250, false},
		{"escape after the slide", 0, 520, true},
	};
	for (const leave_case &c : cases) {
		SCOPED_TRACE(c.what);
		in_fresh_scene([&c](tovik_t *tovik) {
			stage_t *stage = tovik_get_stage(tovik);
			fake_clock_set(c.music_at_start);
			tovik_game_update(tovik);
			update_until(tovik, c.leave_at - frame_ms);
			const aabb_t bobby_before = node_aabb(tovik, bobby);
			const aabb_t crater_before = node_aabb(tovik, crater);
			const tovik_game_fsm_t state_before = state;

			if (c.escape)
				send(tovik, key_down(SDLK_ESCAPE));
			fake_clock_set(c.music_at_start + c.leave_at);
			tovik_game_update(tovik);
			EXPECT_EQ(fake_context(tovik), TOVIK_CONTEXT_CREDITS);
			EXPECT_EQ(fake_context_calls(tovik), 1);

			// astro is gone and the planets are fully in: the credits
			// show the same picture however early the player left.
			EXPECT_EQ(astro, nullptr);
			EXPECT_EQ(stage_node_lookup_name(stage, "astro"), nullptr);
			EXPECT_EQ(frame_alphas(tovik), (std::vector<int>{255, 255, 255}));

			// Escape moves nothing; the music limit leaves the state be.
			if (c.escape) {
				EXPECT_EQ(state, TOVIK_GAME_LEAVE);
				expect_aabb_near(node_aabb(tovik, bobby), bobby_before, 0);
				expect_aabb_near(node_aabb(tovik, crater), crater_before, 0);
			} else {
				EXPECT_EQ(state, state_before);
			}
			EXPECT_TRUE(played.empty());
		});
	}
}

// ---- Input events --------------------------------------------------------

TEST(GameEvents, EventTable)
{
	constexpr double untouched = 12.5;
	constexpr unsigned int scene_ms = 777;
	constexpr unsigned int armed_earlier = 600;
	struct event_case {
		const char *what;
		tovik_game_fsm_t from;
		unsigned int armed;
		SDL_Event ev;
		tovik_game_fsm_t to;
		unsigned int armed_after;
		bool launch_sound;
	};
	const SDL_Event down = button(SDL_MOUSEBUTTONDOWN);
	const SDL_Event middle_down = button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
	const SDL_Event up = button(SDL_MOUSEBUTTONUP);
	SDL_Event wheel = {};
	wheel.type = SDL_MOUSEWHEEL;
	SDL_Event window = {};
	window.type = SDL_WINDOWEVENT;
	const event_case cases[] = {
		{"escape while aiming", TOVIK_GAME_TARGETING, 0, key_down(SDLK_ESCAPE), TOVIK_GAME_LEAVE, 0, false},
		{"escape mid-slide", TOVIK_GAME_STARTING, 0, key_down(SDLK_ESCAPE), TOVIK_GAME_LEAVE, 0, false},
		{"escape in flight", TOVIK_GAME_FLYING, 0, key_down(SDLK_ESCAPE), TOVIK_GAME_LEAVE, 0, false},
		{"escape when won", TOVIK_GAME_INSIDE, 0, key_down(SDLK_ESCAPE), TOVIK_GAME_LEAVE, 0, false},
		{"escape while leaving", TOVIK_GAME_LEAVE, 0, key_down(SDLK_ESCAPE), TOVIK_GAME_LEAVE, 0, false},
		{"escape released", TOVIK_GAME_TARGETING, 0, key_up(SDLK_ESCAPE), TOVIK_GAME_TARGETING, 0, false},
		{"space when won", TOVIK_GAME_INSIDE, 0, key_down(SDLK_SPACE), TOVIK_GAME_SETTING_UP, 0, false},
		{"space when lost", TOVIK_GAME_OUTSIDE, 0, key_down(SDLK_SPACE), TOVIK_GAME_SETTING_UP, 0, false},
		{"space while aiming", TOVIK_GAME_TARGETING, 0, key_down(SDLK_SPACE), TOVIK_GAME_TARGETING, 0, false},
		{"space in flight", TOVIK_GAME_FLYING, 0, key_down(SDLK_SPACE), TOVIK_GAME_FLYING, 0, false},
		{"space mid-slide", TOVIK_GAME_STARTING, 0, key_down(SDLK_SPACE), TOVIK_GAME_STARTING, 0, false},
		{"space released when lost", TOVIK_GAME_OUTSIDE, 0, key_up(SDLK_SPACE), TOVIK_GAME_OUTSIDE, 0, false},
		{"other key when lost", TOVIK_GAME_OUTSIDE, 0, key_down(SDLK_RETURN), TOVIK_GAME_OUTSIDE, 0, false},
		{"press arms", TOVIK_GAME_TARGETING, 0, down, TOVIK_GAME_TARGETING, scene_ms, false},
		{"second press keeps the arming", TOVIK_GAME_TARGETING, armed_earlier, middle_down, TOVIK_GAME_TARGETING, armed_earlier, false},
		{"press when won", TOVIK_GAME_INSIDE, 0, middle_down, TOVIK_GAME_SETTING_UP, 0, false},
		{"press when lost", TOVIK_GAME_OUTSIDE, 0, down, TOVIK_GAME_SETTING_UP, 0, false},
		{"press mid-slide", TOVIK_GAME_STARTING, 0, down, TOVIK_GAME_STARTING, 0, false},
		{"press in flight", TOVIK_GAME_FLYING, 0, down, TOVIK_GAME_FLYING, 0, false},
		{"press while launching", TOVIK_GAME_LAUNCHING, armed_earlier, down, TOVIK_GAME_LAUNCHING, armed_earlier, false},
		{"press while leaving", TOVIK_GAME_LEAVE, 0, down, TOVIK_GAME_LEAVE, 0, false},
		{"release launches", TOVIK_GAME_TARGETING, armed_earlier, up, TOVIK_GAME_LAUNCHING, armed_earlier, true},
		{"release with nothing armed", TOVIK_GAME_TARGETING, 0, up, TOVIK_GAME_TARGETING, 0, false},
		{"release in flight", TOVIK_GAME_FLYING, armed_earlier, up, TOVIK_GAME_FLYING, armed_earlier, false},
		{"release when won", TOVIK_GAME_INSIDE, 0, up, TOVIK_GAME_INSIDE, 0, false},
		{"wheel while aiming", TOVIK_GAME_TARGETING, 0, wheel, TOVIK_GAME_TARGETING, 0, false},
		{"window event when lost", TOVIK_GAME_OUTSIDE, 0, window, TOVIK_GAME_OUTSIDE, 0, false},
		{"motion in flight", TOVIK_GAME_FLYING, 0, motion(100, 100), TOVIK_GAME_FLYING, 0, false},
		{"motion mid-slide", TOVIK_GAME_STARTING, 0, motion(100, 100), TOVIK_GAME_STARTING, 0, false},
		{"motion when won", TOVIK_GAME_INSIDE, 0, motion(100, 100), TOVIK_GAME_INSIDE, 0, false},
	};
	in_fresh_scene([&](tovik_t *tovik) {
		tovik_game_update(tovik);
		for (const event_case &c : cases) {
			SCOPED_TRACE(c.what);
			tovik_ticks_reset(tovik, TOVIK_TICKS_TIMER);
			fake_clock_advance(scene_ms);
			state = c.from;
			bobby_armed = c.armed;
			stage_node_set_angle(tovik_get_stage(tovik), bobby, untouched);
			played.clear();
			SDL_Event ev = c.ev;
			tovik_game_event(tovik, &ev);
			EXPECT_EQ(state, c.to);
			EXPECT_EQ(bobby_armed, c.armed_after);
			EXPECT_EQ(node_angle(tovik, bobby), untouched);
			EXPECT_EQ(played, c.launch_sound ? std::vector<Mix_Chunk *>{launch_sfx}
							 : std::vector<Mix_Chunk *>{});
		}
		EXPECT_EQ(fake_context_calls(tovik), 0);
	});
}

TEST(GameEvents, MotionAimsFromTheOutputsBottomLeftCorner)
{
	constexpr double previous = 12.5;
	struct aim_case {
		int x;
		int up; // rows above the output's bottom edge
		double angle;
		double tolerance;
	};
	const aim_case cases[] = {
		{100, 100, -45.0, 1e-4},
		{0, 200, -90.0, 1e-4},
		{500, 1, -0.11459, 1e-4},
		{100, -100, 45.0, 1e-4},  // below the output
		{-100, 100, -135.0, 1e-4}, // left of the window
		{0, 0, previous, 0},       // at the corner: no direction, aim kept
	};
	in_fresh_scene([&](tovik_t *tovik) {
		tovik_game_update(tovik);
		start_attempt(tovik, draw_middle);
		const int height = output_height(tovik);
		EXPECT_EQ(height, 450);
		for (const aim_case &c : cases) {
			SCOPED_TRACE(testing::PrintToString(c.x) + ", height - " + testing::PrintToString(c.up));
			stage_node_set_angle(tovik_get_stage(tovik), bobby, previous);
			send(tovik, motion(c.x, height - c.up));
			EXPECT_NEAR(node_angle(tovik, bobby), c.angle, c.tolerance);
			EXPECT_EQ(state, TOVIK_GAME_TARGETING);
		}

		// The launch flies along the aim: up and to the right at 45.
		send(tovik, motion(100, height - 100));
		send(tovik, button(SDL_MOUSEBUTTONDOWN));
		update_after(tovik, 1000);
		send(tovik, button(SDL_MOUSEBUTTONUP));
		update_after(tovik, frame_ms);
		update_after(tovik, frame_ms);
		const aabb_t aabb = node_aabb(tovik, bobby);
		EXPECT_NEAR(aabb.min.x + 1.0f, aabb.min.y + 1.0f, 1e-5f);
		EXPECT_GT(aabb.min.y, -1.0f);
	});
}

// ---- Fatal errors --------------------------------------------------------

// A scratch working directory holding a copy of the game's assets minus
// those named; the real assets are only read.
class GameFatal : public testing::Test {
protected:
	void SetUp() override
	{
		// The child is forked right here, so it finds the scratch
		// directory that this process made and removes afterwards.
		GTEST_FLAG_SET(death_test_style, "fast");
		char path[] = "/tmp/tovik-game-test-XXXXXX";
		ASSERT_NE(mkdtemp(path), nullptr);
		scratch = path;
		std::filesystem::create_directory(scratch / "assets");
	}

	void TearDown() override { std::filesystem::remove_all(scratch); }

	void copy_assets_except(std::initializer_list<const char *> missing)
	{
		for (const char *name : {"tovik.svg", "astro.svg", "crater.svg", "planets.svg",
					 "dead.svg", "winner.wav", "launch.wav", "crash.wav"}) {
			if (std::find_if(missing.begin(), missing.end(), [&](const char *m) {
				    return std::string(m) == name;
			    }) != missing.end())
				continue;
			std::filesystem::copy_file(std::filesystem::path("assets") / name,
						   scratch / "assets" / name);
		}
	}

	// Runs the scene's first update in the scratch directory on a stage
	// holding the intro's nodes but the one named skip.
	[[noreturn]] void first_update(const char *skip = "")
	{
		if (chdir(scratch.c_str()) != 0)
			_exit(2);
		tovik_t *tovik = fake_tovik_open();
		stage_t *stage = tovik_get_stage(tovik);
		make_intro_nodes(stage, 1.0f);
		if (*skip)
			stage_node_free(stage, stage_node_lookup_name(stage, skip));
		tovik_game_update(tovik);
		_exit(0);
	}

	std::filesystem::path scratch;
};

TEST_F(GameFatal, MissingOrBrokenSoundEffect)
{
	struct breakage {
		const char *what;
		std::optional<std::string> content; // none: the file is missing
		std::string reason;                 // a regex; @ stands for the file
	};
	// The reason names the file: SDL's own when it cannot be opened, else
	// the mixer's, never empty nor one left over from before.
	const breakage breakages[] = {
		{"missing", std::nullopt, "Couldn't open @"},
		{"not a sound", "not a sound at all", "@: [^\n]+"},
		// A cut Creative Voice header: the mixer fails without a reason.
		{"reasonless", "Creative Voice File\x1a", "@: not a sound that the mixer can load"},
	};
	for (const std::string sfx : {"winner", "launch", "crash"}) {
		const std::string file = sfx + ".wav";
		for (const breakage &b : breakages) {
			SCOPED_TRACE(file + " " + b.what);
			std::filesystem::remove_all(scratch / "assets");
			std::filesystem::create_directory(scratch / "assets");
			copy_assets_except({file.c_str()});
			if (b.content) {
				FILE *f = fopen((scratch / "assets" / file).c_str(), "wb");
				ASSERT_NE(f, nullptr);
				fputs(b.content->c_str(), f);
				fclose(f);
			}
			std::string reason = b.reason;
			reason.replace(reason.find('@'), 1, "assets/" + sfx + "\\.wav");
			EXPECT_EXIT(first_update(), testing::ExitedWithCode(1),
				    "Fatal error: Unable to load " + sfx + " sfx; " + reason + "\n");
		}
	}
}

TEST_F(GameFatal, MissingPicture)
{
	copy_assets_except({"dead.svg"});
	EXPECT_EXIT(first_update(), testing::ExitedWithCode(1),
		    "Fatal error: Unable to parse \"assets/dead.svg\"; ");
	std::filesystem::copy_file("assets/dead.svg", scratch / "assets" / "dead.svg");
	std::filesystem::remove(scratch / "assets" / "planets.svg");
	EXPECT_EXIT(first_update(), testing::ExitedWithCode(1),
		    "Fatal error: Unable to parse \"assets/planets.svg\"; ");
}

TEST_F(GameFatal, MissingIntroNode)
{
	copy_assets_except({});
	EXPECT_EXIT(first_update("bobby"), testing::ExitedWithCode(1),
		    "Fatal error: Unable to lookup tovik node; [^\n]*\n");
	EXPECT_EXIT(first_update("crater"), testing::ExitedWithCode(1),
		    "Fatal error: Unable to lookup crater node; [^\n]*\n");
	EXPECT_EXIT(first_update("astro"), testing::ExitedWithCode(1),
		    "Fatal error: Unable to lookup astro node; [^\n]*\n");
}

} // namespace
