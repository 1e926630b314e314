/*
 * Records every opacity the scene sets and lets each picture load move the fake clock on, through
 * linker-wrapped stage calls; then checks the recorded opacities and ends a story's process with a
 * status its parent reads. A story enters its scratch directory, runs, and calls end_story last.
 */
#include "scene-story.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "fake-tovik.h"
#include "svg-node.h"

std::vector<alpha_set> alpha_log;
unsigned int load_delay_ms;

/* The linker sends the scene's calls here (--wrap); the real ones do the work. */
extern "C" void real_stage_node_set_alpha(const stage_t *stage, stage_node_t *node, float alpha)
	__asm__("__real__Z20stage_node_set_alphaPK5stageP10stage_nodef");
// The asm labels give these extern "C" declarations the mangled C++ names with the __real_/__wrap_
// prefixes that --wrap expects.
extern "C" void wrap_stage_node_set_alpha(const stage_t *stage, stage_node_t *node, float alpha)
	__asm__("__wrap__Z20stage_node_set_alphaPK5stageP10stage_nodef");
extern "C" stage_node_t *real_svg_node_new_file(stage_t *stage, const char *name, const char *file,
						int layer, aabb_t aabb)
	__asm__("__real__Z17svg_node_new_fileP5stagePKcS2_i4aabb");
extern "C" stage_node_t *wrap_svg_node_new_file(stage_t *stage, const char *name, const char *file,
						int layer, aabb_t aabb)
	__asm__("__wrap__Z17svg_node_new_fileP5stagePKcS2_i4aabb");

void wrap_stage_node_set_alpha(const stage_t *stage, stage_node_t *node, float alpha)
{
	alpha_log.push_back({node, alpha});
	real_stage_node_set_alpha(stage, node, alpha);
}

stage_node_t *wrap_svg_node_new_file(stage_t *stage, const char *name, const char *file, int layer,
				     aabb_t aabb)
{
	stage_node_t *node = real_svg_node_new_file(stage, name, file, layer, aabb);
	// The clock moves only once the picture has loaded, so the scene's next reading shows
	// load_delay_ms gone; at 0 nothing changes.
	fake_clock_advance(load_delay_ms);
	return node;
}

void expect_alphas(tovik_t *tovik, const std::vector<alpha_expect> &alphas)
{
	// Being fatal, a count mismatch returns here, so the loop never indexes past alpha_log's end.
	ASSERT_EQ(alpha_log.size(), alphas.size());
	for (size_t j = 0; j < alphas.size(); j++) {
		const alpha_expect &want = alphas[j];
		EXPECT_EQ(alpha_log[j].node, node(tovik, want.node)) << want.node;
		if (want.tolerance == 0.0f) {
			EXPECT_EQ(alpha_log[j].alpha, want.alpha) << want.node;
		} else {
			EXPECT_NEAR(alpha_log[j].alpha, want.alpha, want.tolerance) << want.node;
		}
	}
}

stage_node_t *node(tovik_t *tovik, const char *name)
{
	return stage_node_lookup_name(tovik_get_stage(tovik), name);
}

void end_story()
{
	const ::testing::TestResult *result =
		::testing::UnitTest::GetInstance()->current_test_info()->result();

	for (int i = 0; i < result->total_part_count(); i++) {
		const ::testing::TestPartResult &part = result->GetTestPartResult(i);
		if (part.failed())
			std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "?",
				     part.line_number(), part.message());
	}
	std::fflush(stderr);
	// _exit skips atexit handlers and static destructors, so remove_scratch_dir does not run in
	// this process.
	_exit(result->Failed() ? 1 : 0);
}

namespace {

char scratch_dir[] = "/tmp/tovik-scene-XXXXXX";

void remove_scratch_dir()
{
	std::error_code ignored;
	std::filesystem::remove_all(scratch_dir, ignored);
}

} // namespace

void enter_scratch_dir(const std::vector<std::string> &assets)
{
	namespace fs = std::filesystem;
	// Resolved before the working directory changes, so copies come from the starting directory's
	// assets.
	const fs::path game_assets = fs::absolute("assets");

	// mkdtemp fills the X's in place, leaving the real path in scratch_dir for remove_scratch_dir.
	if (!mkdtemp(scratch_dir)) {
		std::perror("mkdtemp");
		std::exit(2);
	}
	std::atexit(remove_scratch_dir);
	fs::create_directory(fs::path(scratch_dir) / "assets");
	for (const std::string &file : assets)
		fs::copy_file(game_assets / file, fs::path(scratch_dir) / "assets" / file);
	// Done last, so relative asset paths resolve to the copies.
	fs::current_path(scratch_dir);
}
