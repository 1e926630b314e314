#include "game.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "aabb.h"
#include "stage.h"
#include "svg-node.h"
#include "tovik-svg.h"
#include "tovik.h"
#include "v2f.h"

/*
 * The game scene: bobby is aimed from the bottom-left corner, charged and
 * launched on a spinning, falling arc at a crater placed anew at random for
 * every attempt. The update steps the attempt; the event handler turns single
 * key presses and mouse events into changes of the same state.
 */

namespace {

/* The attempt's states. */
typedef enum tovik_game_fsm {
	TOVIK_GAME_SETTING_UP = 0, /* a new attempt is set up; one update */
	TOVIK_GAME_STARTING = 1,   /* bobby and the crater slide into place */
	TOVIK_GAME_TARGETING = 2,  /* the player aims and charges */
	TOVIK_GAME_LAUNCHING = 3,  /* the launch velocity is worked out; one update */
	TOVIK_GAME_FLYING = 4,	   /* bobby flies until it wins or is lost */
	TOVIK_GAME_INSIDE = 5,	   /* won: bobby rocks in the crater */
	TOVIK_GAME_OUTSIDE = 6,	   /* lost: bobby lies where it fell, dead */
	TOVIK_GAME_LEAVE = 7,	   /* leaving for the credits */
} tovik_game_fsm_t;

/* Scene state shared by the update and the event handler. */
tovik_game_fsm_t state;
unsigned int bobby_armed; /* scene time at which the charge began; 0: not armed */
stage_node_t *bobby;
stage_node_t *crater;
stage_node_t *astro; /* null once freed at the end of the first slide */
stage_node_t *planets;
Mix_Chunk *winner_sfx;
Mix_Chunk *crash_sfx;
Mix_Chunk *launch_sfx;

/* The move to the credits, on the music stopwatch. */
constexpr unsigned int music_limit_ms = 206000;

/* The slide into place: its length and its ease-in rate per millisecond. */
constexpr unsigned int slide_last_ms = 499;
constexpr float slide_rate = 0.002f;

/* One unit of the frame step t per 20 ms. */
constexpr float step_rate = 0.05f;

/* Keyboard turning, degrees per unit of t. */
constexpr float turn_rate = 3.0f;

/* Launch speed per millisecond of charge, in stage units per unit of t. */
constexpr float power_rate = 0.0002f;

/* Degrees to launch radians: the stage's clockwise degrees turned to
 * counter-clockwise radians with y upwards. */
constexpr double degrees_to_launch_radians = -0.017453292519943295;

/* Flight: spin in degrees and gravity in stage units per unit of t. */
constexpr float spin_rate = 4.0f;
constexpr float gravity = -0.01f;

/* The win window: margins inside the crater box. */
constexpr float win_margin_x = 0.08f;
constexpr float win_margin_y = 0.06f;

/* bobby in the crater: inset from the crater's sides, height, and rocking. */
constexpr float inside_inset = 0.1f;
constexpr float inside_height = 0.2f;
constexpr double rock_rate = 0.001;
constexpr float rock_degrees = 10.0f;

/* The crater's place: its centre from 0 to crater_range, half its width. */
constexpr int crater_draws = 32768;
constexpr float crater_draw_max = 32767.0f;
constexpr float crater_range = 0.6f;
constexpr float crater_half_width = 0.2f;

/* Scancodes of the held keys. */
constexpr SDL_Scancode key_left = SDL_SCANCODE_LEFT;
constexpr SDL_Scancode key_a = SDL_SCANCODE_A;
constexpr SDL_Scancode key_right = SDL_SCANCODE_RIGHT;
constexpr SDL_Scancode key_d = SDL_SCANCODE_D;
constexpr SDL_Scancode key_space = SDL_SCANCODE_SPACE;

/* Radians of atan2f to the stage's degrees. */
constexpr double radians_to_degrees = 57.29578;

/* What a failed sound load says when the mixer gives no reason. */
constexpr const char *sfx_no_reason = "not a sound that the mixer can load";

/* Plays chunk once on the first free channel; a failure is passed over. */
void play_once(Mix_Chunk *chunk)
{
	Mix_PlayChannelTimed(-1, chunk, 0, -1);
}

/* The node named name, or a fatal error naming what for. */
stage_node_t *lookup_node(stage_t *stage, const char *name, const char *what)
{
	stage_node_t *node = stage_node_lookup_name(stage, name);
	if (!node) {
		SDL_Log("Fatal error: Unable to lookup %s node; %s\n", what, SDL_GetError());
		exit(1);
	}
	return node;
}

/* The sound effect at file, or a fatal error naming what for, whose reason
 * names the file: SDL's own when the file cannot be opened, else the mixer's. */
Mix_Chunk *load_sfx(const char *file, const char *what)
{
	SDL_RWops *src = SDL_RWFromFile(file, "rb");
	if (!src) {
		SDL_Log("Fatal error: Unable to load %s sfx; %s\n", what, SDL_GetError());
		exit(1);
	}
	/* A reason left over from earlier is not this load's. */
	SDL_ClearError();
	Mix_Chunk *chunk = Mix_LoadWAV_RW(src, 1);
	if (!chunk) {
		const char *error = SDL_GetError();
		char reason[512];
		SDL_snprintf(reason, sizeof(reason), "%s: %s", file, *error ? error : sfx_no_reason);
		SDL_Log("Fatal error: Unable to load %s sfx; %s\n", what, reason);
		exit(1);
	}
	return chunk;
}

/* The frame step: one unit per 20 ms since prev, never negative. */
float frame_step(unsigned int now, int prev)
{
	return static_cast<float>(now - static_cast<unsigned int>(prev)) * step_rate;
}

/* Ends the first slide's hand-over from the intro, at the slide's end or when
 * the scene is left before it: astro goes and the planets are fully in. Once
 * astro has gone it does nothing. */
void end_first_slide(stage_t *stage)
{
	if (!astro)
		return;
	astro = stage_node_free(stage, astro);
	stage_node_set_alpha(stage, planets, 1.0f);
}

/* Adds delta degrees to the node's angle. */
void turn_node(stage_t *stage, stage_node_t *node, double delta)
{
	double angle;
	stage_node_get_angle(stage, node, &angle);
	stage_node_set_angle(stage, node, angle + delta);
}

} // namespace

void tovik_game_update(tovik_t *tovik)
{
	static int initialized;
	static tovik_svg_t *bobby_svg;
	static tovik_svg_t *dead_svg;
	static aabb_t bobby_start_aabb;
	static aabb_t crater_start_aabb;
	static const aabb_t bobby_end_aabb = {{-1.0f, -1.0f}, {-0.8f, -0.8f}};
	static aabb_t crater_end_aabb = {{0.0f, -1.0f}, {0.0f, -0.7f}};
	static int bobby_keyboard_armed;
	static int prev;
	static v2f_t bobby_vector;

	stage_t *stage = tovik_get_stage(tovik);
	unsigned int now = tovik_ticks(tovik, TOVIK_TICKS_TIMER);

	if (!initialized) {
		void *object;

		bobby = lookup_node(stage, "bobby", "tovik");
		stage_node_get_object(stage, bobby, &object);
		bobby_svg = static_cast<tovik_svg_t *>(object);
		dead_svg = tovik_svg_new_file("assets/dead.svg");
		crater = lookup_node(stage, "crater", "crater");
		astro = lookup_node(stage, "astro", "astro");
		planets = svg_node_new_file(stage, "planets", "assets/planets.svg", 0,
					    aabb_t{{-1.0f, -0.7f}, {1.0f, 1.0f}});
		stage_node_set_active(stage, planets);
		stage_node_set_alpha(stage, bobby, 1.0f);
		stage_node_set_alpha(stage, crater, 1.0f);
		winner_sfx = load_sfx("assets/winner.wav", "winner");
		launch_sfx = load_sfx("assets/launch.wav", "launch");
		crash_sfx = load_sfx("assets/crash.wav", "crash");
		/* The crater's places differ from run to run. */
		srand(static_cast<unsigned int>(time(nullptr)));
		initialized = 1;
	}

	switch (state) {
	case TOVIK_GAME_SETTING_UP: {
		stage_node_set_angle(stage, bobby, 0.0);
		stage_node_get_aabb(stage, bobby, &bobby_start_aabb);
		stage_node_get_aabb(stage, crater, &crater_start_aabb);
		stage_node_set_object(stage, bobby, bobby_svg);
		/* rand() % 32768 is uniform: RAND_MAX + 1 is a multiple of it. */
		const int r = rand() % crater_draws;
		bobby_armed = 0;
		bobby_keyboard_armed = 0;
		const float crater_x = static_cast<float>(r) / crater_draw_max * crater_range;
		crater_end_aabb.min.x = crater_x - crater_half_width;
		crater_end_aabb.max.x = crater_x + crater_half_width;
		tovik_ticks_reset(tovik, TOVIK_TICKS_TIMER);
		now = tovik_ticks(tovik, TOVIK_TICKS_TIMER);
		state = TOVIK_GAME_STARTING;
		break;
	}
	case TOVIK_GAME_STARTING:
		if (now <= slide_last_ms) {
			float t = static_cast<float>(now) * slide_rate;
			t = t * t;
			aabb_t aabb = aabb_lerp(&bobby_start_aabb, &bobby_end_aabb, t);
			stage_node_set_aabb(stage, bobby, &aabb);
			aabb = aabb_lerp(&crater_start_aabb, &crater_end_aabb, t);
			stage_node_set_aabb(stage, crater, &aabb);
			if (astro) {
				stage_node_set_alpha(stage, astro, 1.0f - t);
				stage_node_set_alpha(stage, planets, t);
			}
		} else {
			stage_node_set_aabb(stage, bobby, &bobby_end_aabb);
			stage_node_set_aabb(stage, crater, &crater_end_aabb);
			end_first_slide(stage);
			state = TOVIK_GAME_TARGETING;
		}
		break;
	case TOVIK_GAME_TARGETING: {
		const Uint8 *key_state = SDL_GetKeyboardState(nullptr);
		const float t = frame_step(now, prev);

		if (key_state[key_left] || key_state[key_a])
			turn_node(stage, bobby, t * -turn_rate);
		if (key_state[key_right] || key_state[key_d])
			turn_node(stage, bobby, t * turn_rate);
		if (key_state[key_space]) {
			if (!bobby_keyboard_armed) {
				bobby_keyboard_armed = 1;
				bobby_armed = now;
			}
		} else if (bobby_keyboard_armed) {
			play_once(launch_sfx);
			state = TOVIK_GAME_LAUNCHING;
		}
		break;
	}
	case TOVIK_GAME_LAUNCHING: {
		/* Held in double: a float product would round the speed. */
		const double power = static_cast<double>(now - bobby_armed) * power_rate;
		double angle;
		stage_node_get_angle(stage, bobby, &angle);
		const double radians = angle * degrees_to_launch_radians;
		bobby_vector.x = static_cast<float>(cos(radians) * power);
		bobby_vector.y = static_cast<float>(sin(radians) * power);
		state = TOVIK_GAME_FLYING;
		break;
	}
	case TOVIK_GAME_FLYING: {
		const float t = frame_step(now, prev);
		const v2f_t move = v2f_mult_scalar(&bobby_vector, t);
		aabb_t aabb;

		turn_node(stage, bobby, t * spin_rate);
		stage_node_get_aabb(stage, bobby, &aabb);
		aabb.min = v2f_add(&aabb.min, &move);
		aabb.max = v2f_add(&aabb.max, &move);
		stage_node_set_aabb(stage, bobby, &aabb);

		const aabb_t &ce = crater_end_aabb;
		if (aabb.min.x > ce.min.x + win_margin_x && aabb.max.x < ce.max.x - win_margin_x &&
		    aabb.min.y < ce.max.y - win_margin_y) {
			state = TOVIK_GAME_INSIDE;
			play_once(winner_sfx);
		} else if (aabb.min.y < -1.0f) {
			state = TOVIK_GAME_OUTSIDE;
			play_once(crash_sfx);
			stage_node_set_object(stage, bobby, dead_svg);
		}
		/* Gravity acts after the move. */
		bobby_vector.y = bobby_vector.y + t * gravity;
		break;
	}
	case TOVIK_GAME_INSIDE: {
		const aabb_t &ce = crater_end_aabb;
		const aabb_t aabb = {{ce.min.x + inside_inset, ce.max.y - inside_height},
				     {ce.max.x - inside_inset, ce.max.y}};
		stage_node_set_aabb(stage, bobby, &aabb);
		stage_node_set_angle(stage, bobby, cos(now * rock_rate) * rock_degrees);
		break;
	}
	case TOVIK_GAME_OUTSIDE:
		break;
	case TOVIK_GAME_LEAVE:
		end_first_slide(stage);
		tovik_set_context(tovik, TOVIK_CONTEXT_CREDITS);
		break;
	}

	if (tovik_ticks(tovik, TOVIK_TICKS_MUSIC) > music_limit_ms) {
		end_first_slide(stage);
		tovik_set_context(tovik, TOVIK_CONTEXT_CREDITS);
	}

	prev = static_cast<int>(now);
}

void tovik_game_event(tovik_t *tovik, SDL_Event *ev)
{
	stage_t *stage = tovik_get_stage(tovik);

	switch (ev->type) {
	case SDL_KEYDOWN:
		if (ev->key.keysym.sym == SDLK_ESCAPE)
			state = TOVIK_GAME_LEAVE;
		else if (ev->key.keysym.sym == SDLK_SPACE &&
			 (state == TOVIK_GAME_INSIDE || state == TOVIK_GAME_OUTSIDE))
			state = TOVIK_GAME_SETTING_UP;
		break;
	case SDL_MOUSEBUTTONDOWN:
		if (state == TOVIK_GAME_TARGETING) {
			/* A second press keeps the first arming. */
			if (!bobby_armed)
				bobby_armed = tovik_ticks(tovik, TOVIK_TICKS_TIMER);
		} else if (state == TOVIK_GAME_INSIDE || state == TOVIK_GAME_OUTSIDE) {
			state = TOVIK_GAME_SETTING_UP;
		}
		break;
	case SDL_MOUSEBUTTONUP:
		if (state == TOVIK_GAME_TARGETING && bobby_armed) {
			play_once(launch_sfx);
			state = TOVIK_GAME_LAUNCHING;
		}
		break;
	case SDL_MOUSEMOTION: {
		if (state != TOVIK_GAME_TARGETING)
			break;
		int width, height;
		stage_get_output_size(stage, &width, &height);
		/* The pointer as seen from the output's bottom-left corner, y up. */
		v2f_t v = {static_cast<float>(ev->motion.x), static_cast<float>(height - ev->motion.y)};
		/* At the corner itself there is no direction: keep the aim. */
		if (v.x == 0.0f && v.y == 0.0f)
			break;
		v = v2f_normalize(&v);
		const double angle = -atan2f(v.y, v.x) * radians_to_degrees;
		stage_node_set_angle(stage, bobby, angle);
		break;
	}
	default:
		break;
	}
}

stage_node_t *meter_node(stage_t *stage, const aabb_t aabb, float level)
{
	(void)stage;
	(void)aabb;
	(void)level;
	return nullptr;
}
