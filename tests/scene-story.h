#ifndef TOVIK_SCENE_STORY_H
#define TOVIK_SCENE_STORY_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage.h"
#include "tovik.h"

/*
 * What the intro and credits tests share. A scene keeps its state for the life
 * of the process, so every story runs in a fresh process (a death-test child)
 * that exits 0 when all of its expectations held. The test target wraps two
 * stage calls at link time (TOVIK_SCENE_WRAPS): every opacity the scene sets
 * is recorded, and loading a picture can be made to take time on the
 * hand-set clock.
 */

/* One stage_node_set_alpha call of the scene. */
struct alpha_set {
	stage_node_t *node;
	float alpha;
};

/* Every stage_node_set_alpha the scene made since the log was last cleared. */
extern std::vector<alpha_set> alpha_log;

/* How far the clock moves on while one picture loads. */
extern unsigned int load_delay_ms;

/* An opacity one update is expected to set; a tolerance of 0 asks for the
 * exact single-precision value. */
struct alpha_expect {
	const char *node;
	float alpha;
	float tolerance;
};

/* Checks that the log holds exactly these opacities, in this order; a fatal
 * failure when their number differs. */
void expect_alphas(tovik_t *tovik, const std::vector<alpha_expect> &alphas);

/* The node named name on the stage, or null. */
stage_node_t *node(tovik_t *tovik, const char *name);

/* Ends a story's process: 0 when all its expectations held; otherwise 1, with
 * the failures on stderr, where the parent shows them (a death-test child
 * prints no results of its own). */
[[noreturn]] void end_story();

/* Runs story in a fresh process; the test passes when all its expectations held. */
#define EXPECT_STORY(story)                                                                        \
	EXPECT_EXIT(                                                                               \
		{                                                                                  \
			story;                                                                     \
			end_story();                                                               \
		},                                                                                 \
		::testing::ExitedWithCode(0), "")

/* Moves the process into a new scratch directory whose assets/ holds copies of
 * the named files of the game's assets; the directory goes at exit. */
void enter_scratch_dir(const std::vector<std::string> &assets);

#endif
