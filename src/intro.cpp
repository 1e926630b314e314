#include "intro.h"

/* Assertions stay on in every build type: an impossible state stops the program. */
#undef NDEBUG
#include <cassert>

#include "svg-node.h"

/*
 * The intro: starts the music, makes "bobby", "astro" and "crater" and fades
 * them in one after another over five seconds, then hands over to the game.
 * Any key or mouse-button press skips to the game once the nodes exist.
 */

namespace {

/* The steps of the fade machine, in the order they run. */
enum intro_fsm_t : unsigned int {
	INTRO_FSM_BLACK = 0,
	INTRO_FSM_TOVIK = 1,
	INTRO_FSM_ASTRO = 2,
	INTRO_FSM_CRATER = 3,
	INTRO_FSM_LEAVE = 4,
};

/* Side by side across the middle of the stage, each 0.6 by 0.4, 0.1 apart. */
constexpr aabb_t bobby_box = {{-1.0f, -0.2f}, {-0.4f, 0.2f}};
constexpr aabb_t astro_box = {{-0.3f, -0.2f}, {0.3f, 0.2f}};
constexpr aabb_t crater_box = {{0.4f, -0.2f}, {1.0f, 0.2f}};

/* Milliseconds after the set-up: the screen stays black up to black_end, then
 * each picture fades in from its start to the next one's. */
constexpr unsigned int black_end = 500;
constexpr unsigned int tovik_fade_start = 500;
constexpr unsigned int astro_fade_start = 2000;
constexpr unsigned int crater_fade_start = 3500;
constexpr unsigned int fade_end = 5000;

/* Opacity gained per millisecond of a fade: 0 to 1 over 1500 ms. */
constexpr float fade_rate = 1.0f / 1500.0f;

/*
 * Set once the music plays and the nodes exist. File-wide so that the event
 * handler can tell: a press already queued before the first update must not
 * start the game on a stage that has no "bobby" yet.
 */
unsigned int initialized;

/* The fade's opacity at now, counted from start (which has passed): the
 * unsigned difference, scaled in double and narrowed once. */
inline float fade_in(unsigned int now, unsigned int start)
{
	return static_cast<float>(static_cast<double>(now - start) * fade_rate);
}

} // namespace

void tovik_intro_event(tovik_t *tovik, SDL_Event *ev)
{
	if (!initialized)
		return;
	if (ev->type == SDL_KEYDOWN || ev->type == SDL_MOUSEBUTTONDOWN)
		tovik_set_context(tovik, TOVIK_CONTEXT_GAME);
}

void tovik_intro_update(tovik_t *tovik)
{
	static stage_node_t *bobby;
	static stage_node_t *astro;
	static stage_node_t *crater;
	static intro_fsm_t state = INTRO_FSM_BLACK;

	unsigned int now = tovik_ticks(tovik, TOVIK_TICKS_TIMER);
	stage_t *stage = tovik_get_stage(tovik);

	if (!initialized) {
		tovik_set_music(tovik, "assets/music.ogg", 0);
		tovik_ticks_reset(tovik, TOVIK_TICKS_MUSIC);
		tovik_ticks_reset(tovik, TOVIK_TICKS_TIMER);

		bobby = svg_node_new_file(stage, "bobby", "assets/tovik.svg", 2, bobby_box);
		astro = svg_node_new_file(stage, "astro", "assets/astro.svg", 2, astro_box);
		crater = svg_node_new_file(stage, "crater", "assets/crater.svg", 3, crater_box);

		/* The game and the credits keep using these two; the game frees "astro". */
		stage_node_set_locked(stage, bobby);
		stage_node_set_locked(stage, crater);

		stage_node_set_active(stage, bobby);
		stage_node_set_active(stage, astro);
		stage_node_set_active(stage, crater);

		/* Loading the pictures counts towards the timeline. */
		now = tovik_ticks(tovik, TOVIK_TICKS_TIMER);
		initialized = 1;
	}

	switch (state) {
	case INTRO_FSM_BLACK:
		if (now > black_end)
			state = INTRO_FSM_TOVIK;
		break;
	case INTRO_FSM_TOVIK:
		if (now >= astro_fade_start) {
			stage_node_set_alpha(stage, bobby, 1.0f);
			state = INTRO_FSM_ASTRO;
		} else {
			stage_node_set_alpha(stage, bobby, fade_in(now, tovik_fade_start));
		}
		break;
	case INTRO_FSM_ASTRO:
		if (now >= crater_fade_start) {
			stage_node_set_alpha(stage, astro, 1.0f);
			state = INTRO_FSM_CRATER;
		} else {
			stage_node_set_alpha(stage, astro, fade_in(now, astro_fade_start));
		}
		break;
	case INTRO_FSM_CRATER:
		if (now >= fade_end) {
			stage_node_set_alpha(stage, crater, 1.0f);
			state = INTRO_FSM_LEAVE;
		} else {
			stage_node_set_alpha(stage, crater, fade_in(now, crater_fade_start));
		}
		break;
	case INTRO_FSM_LEAVE:
		tovik_set_context(tovik, TOVIK_CONTEXT_GAME);
		break;
	default:
		/* The state only counts up to INTRO_FSM_LEAVE and stays there. */
		assert(0);
		return;
	}
}
