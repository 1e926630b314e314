#include "credits.h"

#include <SDL_mixer.h>
/* Assertions stay on in every build type: an impossible state stops the program. */
#undef NDEBUG
#include <cassert>
#include <cstdlib>

#include "svg-node.h"

/*
 * The credits: "bobby" and "crater" fade out, the credits picture fades in
 * over the slowly fading planets and out again, and the process ends. It
 * ends earlier, at the first update after the music has stopped.
 */

namespace {

/* The steps of the fade machine, in the order they run. */
enum credits_fsm_t : unsigned int {
	CREDITS_FSM_FADEOUT = 0,
	CREDITS_FSM_FADEIN = 1,
	CREDITS_FSM_PLANETS_FADEOUT = 2,
	CREDITS_FSM_CREDITS_FADEOUT = 3,
};

/* 80% of the stage, centred. */
constexpr aabb_t credits_box = {{-0.8f, -0.8f}, {0.8f, 0.8f}};

/* Milliseconds after the set-up. The game's pictures fade out up to
 * fadeout_end; the credits fade in up to fadein_end while the planets fade out
 * up to planets_end; then the credits fade out up to credits_end. */
constexpr unsigned int fadeout_end = 2000;
constexpr unsigned int fadein_end = 4000;
constexpr unsigned int planets_end = 17000;
constexpr unsigned int credits_end = 20000;

/* Opacity per millisecond of the fades over 2 s, 15 s and 3 s. */
constexpr float rate_2s = 1.0f / 2000.0f;
constexpr float rate_15s = 1.0f / 15000.0f;
constexpr float rate_3s = 1.0f / 3000.0f;

/* Opacity rising from 0 at start (which has passed): the unsigned difference,
 * scaled in double and narrowed once. */
inline float fade_in(unsigned int now, unsigned int start, float rate)
{
	return static_cast<float>(static_cast<double>(now - start) * rate);
}

/* Opacity falling from 1 at start (which has passed), computed the same way. */
inline float fade_out(unsigned int now, unsigned int start, float rate)
{
	return static_cast<float>(1.0 - static_cast<double>(now - start) * rate);
}

/* The node named name, which an earlier scene made; fatal when there is none. */
stage_node_t *credits_lookup(stage_t *stage, const char *name, const char *what)
{
	stage_node_t *node = stage_node_lookup_name(stage, name);

	if (!node) {
		SDL_Log("Fatal error: Unable to lookup %s node; %s\n", what, SDL_GetError());
		exit(1);
	}
	return node;
}

} // namespace

void tovik_credits_event(tovik_t *, SDL_Event *)
{
	/* The credits take no input; closing the window is the shell's business. */
}

void tovik_credits_update(tovik_t *tovik)
{
	static stage_node_t *bobby;
	static stage_node_t *crater;
	static stage_node_t *planets;
	static stage_node_t *credits;
	static unsigned int initialized;
	static credits_fsm_t state = CREDITS_FSM_FADEOUT;

	unsigned int now = tovik_ticks(tovik, TOVIK_TICKS_TIMER);
	stage_t *stage = tovik_get_stage(tovik);

	if (!initialized) {
		tovik_ticks_reset(tovik, TOVIK_TICKS_TIMER);
		bobby = credits_lookup(stage, "bobby", "tovik");
		crater = credits_lookup(stage, "crater", "crater");
		planets = credits_lookup(stage, "planets", "planets");
		credits = svg_node_new_file(stage, "credits", "assets/credits.svg", 0, credits_box);
		now = tovik_ticks(tovik, TOVIK_TICKS_TIMER);
		initialized = 1;
	}

	switch (state) {
	case CREDITS_FSM_FADEOUT:
		if (now >= fadeout_end) {
			bobby = stage_node_free(stage, bobby);
			crater = stage_node_free(stage, crater);
			stage_node_set_active(stage, credits);
			state = CREDITS_FSM_FADEIN;
		} else {
			const float t = fade_out(now, 0, rate_2s);
			stage_node_set_alpha(stage, bobby, t);
			stage_node_set_alpha(stage, crater, t);
		}
		break;
	case CREDITS_FSM_FADEIN:
		if (now >= fadein_end) {
			stage_node_set_alpha(stage, credits, 1.0f);
			state = CREDITS_FSM_PLANETS_FADEOUT;
		} else {
			stage_node_set_alpha(stage, planets, fade_out(now, fadeout_end, rate_15s));
			stage_node_set_alpha(stage, credits, fade_in(now, fadeout_end, rate_2s));
		}
		break;
	case CREDITS_FSM_PLANETS_FADEOUT:
		if (now >= planets_end) {
			planets = stage_node_free(stage, planets);
			state = CREDITS_FSM_CREDITS_FADEOUT;
		} else {
			stage_node_set_alpha(stage, planets, fade_out(now, fadeout_end, rate_15s));
		}
		break;
	case CREDITS_FSM_CREDITS_FADEOUT:
		if (now >= credits_end) {
			credits = stage_node_free(stage, credits);
			exit(0);
		}
		stage_node_set_alpha(stage, credits, fade_out(now, planets_end, rate_3s));
		break;
	default:
		/* The state only counts up to CREDITS_FSM_CREDITS_FADEOUT. */
		assert(0);
		break;
	}

	/* The end comes with the music's, or after twenty seconds at the latest. */
	if (Mix_PlayingMusic() == 0)
		exit(0);
	if (now > credits_end)
		exit(0);
}
