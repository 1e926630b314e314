/*
 * Checks how the stage turns into output pixels: the stage rectangle fitted into the output, node
 * boxes mapped to pixel rectangles, the order of calls in a frame, textures kept across frames,
 * opacity and angle conversion, hit-testing, and renderer failures. Each test builds a spy_output
 * whose renderer logs clears, render callbacks, opacity changes and plain or rotated copies in
 * spy_log. Expected rectangles are read from those records. spy_set_output_size and the spy_fail
 * functions change what the renderer reports between frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "stage.h"
#include "stage_spy.h"

// EXPECT_EQ on rectangles needs this; all four fields must match.
bool operator==(const SDL_Rect &a, const SDL_Rect &b)
{
	return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

void PrintTo(const SDL_Rect &r, std::ostream *os)
{
	*os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

namespace {

using objects = std::vector<void *>;

constexpr aabb_t FULL_BOX = {{-1.0f, -1.0f}, {1.0f, 1.0f}};

/* On 800 by 450 this box is the rectangle (279, 179, 239, 90). */
constexpr aabb_t MIDDLE_BOX = {{-0.3f, -0.2f}, {0.3f, 0.2f}};

void *obj(std::uintptr_t n)
{
	return spy_object(n);
}

// Alpha 1 makes the node opaque, unlike the default 0; every node shares the name "node".
stage_node_t *add_shown(stage_t *stage, int layer, std::uintptr_t object, const aabb_t &box)
{
	stage_node_t *node = stage_node_new(stage, layer, "node", obj(object), spy_render, spy_free);
	EXPECT_NE(node, nullptr);
	stage_node_set_aabb(stage, node, &box);
	stage_node_set_alpha(stage, node, 1.0f);
	stage_node_set_active(stage, node);
	return node;
}

/* The destination of the only copy in the log, plain or rotated. */
SDL_Rect only_copy_rect()
{
	// Plain and rotated copies are merged; a count other than one fails the test, and an empty log
	// gives (-1, -1, -1, -1) so the comparison fails rather than indexing nothing.
	auto copies = spy_calls(spy_kind::copy);
	for (const spy_call &call : spy_calls(spy_kind::copy_ex))
		copies.push_back(call);
	EXPECT_EQ(copies.size(), 1u);
	return copies.empty() ? SDL_Rect{-1, -1, -1, -1} : copies[0].rect;
}

struct stage_rect_case {
	int width, height;
	SDL_Rect rect;
};

void PrintTo(const stage_rect_case &c, std::ostream *os)
{
	*os << c.width << "x" << c.height;
}

class StageRect : public ::testing::TestWithParam<stage_rect_case> {};

// Each case gives an output size and the stage rectangle expected inside it: its offset centres
// the fitted size on the output.
TEST_P(StageRect, IsTheLargestCentredRectangleOfTheRatio)
{
	const stage_rect_case &c = GetParam();
	spy_output out(c.width, c.height);

	int w = -1, h = -1;
	stage_get_output_size(out.stage, &w, &h);
	EXPECT_EQ(w, c.width);
	EXPECT_EQ(h, c.height);
	stage_fit(out.stage, c.width, c.height, &w, &h);
	EXPECT_EQ(w, c.rect.w);
	EXPECT_EQ(h, c.rect.h);

	/* the box (-1, -1)-(1, 1) is exactly the stage rectangle */
	stage_node_t *node = add_shown(out.stage, 0, 1, FULL_BOX);
	stage_render(out.stage);
	EXPECT_EQ(only_copy_rect(), c.rect);
	// The render callback gets the node's size with a zero origin, not its place on the output.
	EXPECT_EQ(spy_calls(spy_kind::render)[0].rect, (SDL_Rect{0, 0, c.rect.w, c.rect.h}));

	const SDL_Rect &r = c.rect;
	// An empty stage, as for 1 by 1 or 0 by 0, holds no pixel, so no lookup may hit.
	const bool filled = r.w > 0 && r.h > 0;
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, r.x, r.y), filled ? node : nullptr);
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, r.x + r.w - 1, r.y + r.h - 1),
		  filled ? node : nullptr);
	// The right and bottom edges are exclusive.
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, r.x + r.w, r.y), nullptr);
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, r.x, r.y + r.h), nullptr);
	if (r.x > 0) {
		EXPECT_EQ(stage_node_lookup_cartesian(out.stage, r.x - 1, r.y), nullptr);
	}
	if (r.y > 0) {
		EXPECT_EQ(stage_node_lookup_cartesian(out.stage, r.x, r.y - 1), nullptr);
	}
}

// Worked: 800 by 600 fits as 800 by 450, centred at y = (600 - 450) / 2 = 75; 1024 by 768 gives y
// = (768 - 576) / 2 = 96; 801 and 802 wide both give x = 1, since (802 - 799) / 2 truncates to 1.
INSTANTIATE_TEST_SUITE_P(
	Ratio17777, StageRect,
	::testing::Values(stage_rect_case{800, 450, {0, 0, 799, 450}},
			  stage_rect_case{800, 600, {0, 75, 800, 450}},
			  stage_rect_case{1024, 768, {0, 96, 1024, 576}},
			  stage_rect_case{1920, 1080, {0, 0, 1919, 1080}},
			  stage_rect_case{801, 450, {1, 0, 799, 450}},
			  stage_rect_case{802, 450, {1, 0, 799, 450}},
			  stage_rect_case{799, 450, {0, 0, 799, 449}},
			  stage_rect_case{1, 1, {0, 0, 1, 0}},
			  stage_rect_case{0, 0, {0, 0, 0, 0}}));

TEST(StageFit, ExactRatioGivesTheWholeOutput)
{
	spy_output out(0, 0);
	// Stages built directly on the spy renderer with ratios 1 and 2, freed at the end.
	stage_t *square = stage_new(out.renderer, 1.0f);
	stage_t *wide = stage_new(out.renderer, 2.0f);
	int w, h;
	stage_fit(square, 300, 300, &w, &h);
	EXPECT_EQ(w, 300);
	EXPECT_EQ(h, 300);
	stage_fit(wide, 300, 150, &w, &h);
	EXPECT_EQ(w, 300);
	EXPECT_EQ(h, 150);
	// Height-limited: 100 high at ratio 2 needs 200 wide, which fits into 301.
	stage_fit(wide, 301, 100, &w, &h);
	EXPECT_EQ(w, 200);
	EXPECT_EQ(h, 100);
	// Width-limited: 301 / 2 = 150.5, truncated to 150.
	stage_fit(wide, 301, 200, &w, &h);
	EXPECT_EQ(w, 301);
	EXPECT_EQ(h, 150);
	stage_free(wide);
	stage_free(square);
}

struct node_rect_case {
	int width, height;
	aabb_t box;
	SDL_Rect rect;
};

void PrintTo(const node_rect_case &c, std::ostream *os)
{
	*os << c.width << "x" << c.height << " (" << c.box.min.x << ", " << c.box.min.y << ")-("
	    << c.box.max.x << ", " << c.box.max.y << ")";
}

class NodeRect : public ::testing::TestWithParam<node_rect_case> {};

// The box's x runs left to right and its y upward, both over the stage rectangle, with results
// truncated toward zero.
TEST_P(NodeRect, IsTheBoxMappedInDoublePrecisionAndTruncated)
{
	const node_rect_case &c = GetParam();
	spy_output out(c.width, c.height);
	add_shown(out.stage, 5, 1, c.box);
	stage_render(out.stage);
	EXPECT_EQ(only_copy_rect(), c.rect);
	EXPECT_EQ(spy_calls(spy_kind::render)[0].rect, (SDL_Rect{0, 0, c.rect.w, c.rect.h}));
}

INSTANTIATE_TEST_SUITE_P(
	Ratio17777, NodeRect,
	::testing::Values(
		/* row 179, not 180: the float 0.2 lies slightly above 0.2 */
		node_rect_case{800, 450, {{-1.0f, -0.2f}, {-0.4f, 0.2f}}, {0, 179, 239, 90}},
		node_rect_case{800, 450, MIDDLE_BOX, {279, 179, 239, 90}},
		node_rect_case{800, 450, {{0.4f, -0.2f}, {1.0f, 0.2f}}, {559, 179, 239, 90}},
		node_rect_case{800, 450, {{-1.0f, -0.7f}, {1.0f, 1.0f}}, {0, 0, 799, 382}},
		node_rect_case{800, 450, {{-0.8f, -0.8f}, {0.8f, 0.8f}}, {79, 44, 639, 360}},
		node_rect_case{800, 600, MIDDLE_BOX, {279, 254, 240, 90}},
		/* beyond the stage rectangle */
		node_rect_case{800, 600, {{-2.0f, 0.5f}, {0.0f, 2.0f}}, {-400, -150, 800, 337}}));

// Drawn by ascending layer, oldest first in each; the inactive object 6 is skipped.
TEST(StageRender, ClearsThenDrawsActiveNodesLayerByLayerOldestFirst)
{
	spy_output out(800, 450);
	add_shown(out.stage, 3, 1, FULL_BOX);
	add_shown(out.stage, 0, 2, FULL_BOX);
	add_shown(out.stage, 9, 3, FULL_BOX);
	add_shown(out.stage, 3, 4, FULL_BOX);
	add_shown(out.stage, 0, 5, FULL_BOX);
	stage_node_set_inactive(out.stage, add_shown(out.stage, 1, 6, FULL_BOX));

	stage_render(out.stage);
	EXPECT_EQ(spy_objects(spy_kind::render), (objects{obj(2), obj(5), obj(1), obj(4), obj(3)}));

	/* one clear, then per node: its callback, its opacity, its copy */
	ASSERT_EQ(spy_log.size(), 1u + 5 * 3);
	EXPECT_EQ(spy_log[0].kind, spy_kind::clear);
	for (size_t i = 1; i < spy_log.size(); i += 3) {
		EXPECT_EQ(spy_log[i].kind, spy_kind::render);
		EXPECT_EQ(spy_log[i + 1].kind, spy_kind::alpha_mod);
		// Opacity and copy both act on the texture the callback left in the slot.
		EXPECT_EQ(spy_log[i + 1].texture, spy_log[i].made);
		EXPECT_EQ(spy_log[i + 2].kind, spy_kind::copy);
		EXPECT_EQ(spy_log[i + 2].texture, spy_log[i].made);
	}
}

TEST(StageRender, DegenerateBoxesReachTheCallbackUnchangedAndAreNeverHit)
{
	spy_output out(800, 450);
	add_shown(out.stage, 0, 1, aabb_t{});
	add_shown(out.stage, 0, 2, aabb_t{{0.5f, 0.5f}, {-0.5f, -0.5f}});
	add_shown(out.stage, 0, 3, MIDDLE_BOX);

	stage_render(out.stage);
	const auto renders = spy_calls(spy_kind::render);
	ASSERT_EQ(renders.size(), 3u);
	EXPECT_EQ(renders[0].rect, (SDL_Rect{0, 0, 0, 0}));
	// The inverted box's width on a 799-wide stage is -1 / 2 * 799 = -399.5, truncated to -399; it
	// reaches the callback with no clamping.
	EXPECT_EQ(renders[1].rect, (SDL_Rect{0, 0, -399, -225}));
	EXPECT_EQ(renders[1].made, nullptr);

	/* left without a texture, the opacity and copy calls still come, with none */
	const auto copies = spy_calls(spy_kind::copy);
	ASSERT_EQ(copies.size(), 3u);
	EXPECT_EQ(copies[0].texture, nullptr);
	EXPECT_EQ(copies[1].texture, nullptr);
	// x = 1.5 / 2 * 799 = 599.25, kept as 599; y = 1.5 / 2 * 450 = 337.5, kept as 337.
	EXPECT_EQ(copies[1].rect, (SDL_Rect{599, 337, -399, -225}));
	EXPECT_NE(copies[2].texture, nullptr) << "the frame goes on with the next node";

	/* the inverted box spans from (599, 337) back to (200, 112) but holds no pixel */
	for (const SDL_Point p : {SDL_Point{599, 337}, SDL_Point{400, 225}, SDL_Point{250, 200}}) {
		stage_node_t *hit = stage_node_lookup_cartesian(out.stage, p.x, p.y);
		void *object = nullptr;
		if (hit)
			stage_node_get_object(out.stage, hit, &object);
		EXPECT_NE(object, obj(2)) << p.x << ", " << p.y;
	}
}

/* The texture left in the slot by the latest render call for object. */
SDL_Texture *latest_texture(void *object)
{
	SDL_Texture *texture = nullptr;
	for (const spy_call &call : spy_calls(spy_kind::render))
		if (call.object == object)
			texture = call.made;
	return texture;
}

/* The slot as it was handed to the callback of object in the latest frame. */
SDL_Texture *slot_on_entry(void *object)
{
	// -1 marks an object whose callback never appears in the log; otherwise the slot's value as it
	// was when the callback was entered.
	SDL_Texture *texture = reinterpret_cast<SDL_Texture *>(-1);
	for (const spy_call &call : spy_calls(spy_kind::render))
		if (call.object == object)
			texture = call.texture;
	return texture;
}

TEST(StageRender, KeepsEachTextureUntilItsNodeChangesSize)
{
	spy_output out(16, 16);
	// Each frame asks for the output size again, so the spy's reported size decides the layout.
	spy_set_output_size(800, 450);
	/* 239 wide on 800 by 450, 240 on 800 by 600 */
	stage_node_t *middle = add_shown(out.stage, 0, 1, MIDDLE_BOX);
	/* 3 by 450 on both outputs */
	add_shown(out.stage, 0, 2, aabb_t{{-1.0f, -1.0f}, {-0.99f, 1.0f}});
	stage_node_t *frozen = add_shown(out.stage, 0, 3, MIDDLE_BOX);

	stage_render(out.stage);
	SDL_Texture *first = latest_texture(obj(1));
	SDL_Texture *thin = latest_texture(obj(2));
	SDL_Texture *kept = latest_texture(obj(3));
	ASSERT_NE(first, nullptr);
	ASSERT_NE(thin, nullptr);
	ASSERT_NE(kept, nullptr);
	EXPECT_EQ(slot_on_entry(obj(1)), nullptr);
	// From now on the frozen node is neither drawn nor resized.
	stage_node_set_inactive(out.stage, frozen);

	/* the callback is called every frame, with the texture still in place */
	spy_log.clear();
	stage_render(out.stage);
	EXPECT_EQ(slot_on_entry(obj(1)), first);
	EXPECT_TRUE(spy_calls(spy_kind::destroy).empty());

	/* moved by a pixel, same size: kept */
	spy_set_output_size(802, 450);
	spy_log.clear();
	stage_render(out.stage);
	EXPECT_EQ(slot_on_entry(obj(1)), first);
	EXPECT_EQ(spy_calls(spy_kind::copy)[0].rect.x, 280);
	EXPECT_TRUE(spy_calls(spy_kind::destroy).empty());

	/* resized: only the node whose size changed loses its texture, before its callback */
	spy_set_output_size(800, 600);
	spy_log.clear();
	stage_render(out.stage);
	// One clear, one destroy, then render, opacity and copy for each of the two active nodes.
	ASSERT_EQ(spy_log.size(), 1u + 1 + 3 + 3);
	EXPECT_EQ(spy_log[1].kind, spy_kind::destroy);
	EXPECT_EQ(spy_log[1].texture, first);
	EXPECT_EQ(spy_log[2].kind, spy_kind::render);
	EXPECT_EQ(spy_log[2].texture, nullptr);
	EXPECT_EQ(spy_log[2].rect.w, 240);
	EXPECT_EQ(slot_on_entry(obj(2)), thin);
	// On 800 by 600 the thin node starts at the stage top, y 75.
	EXPECT_EQ(spy_calls(spy_kind::copy)[1].rect.y, 75);

	/* the inactive node was left alone through every resize, and finds its
	 * texture again at the size it was made for */
	EXPECT_EQ(slot_on_entry(obj(3)), reinterpret_cast<SDL_Texture *>(-1));
	spy_log.clear();
	spy_set_output_size(1024, 768);
	stage_render(out.stage);
	spy_set_output_size(800, 450);
	stage_node_set_active(out.stage, frozen);
	stage_render(out.stage);
	EXPECT_EQ(slot_on_entry(obj(3)), kept);
	EXPECT_EQ(spy_calls(spy_kind::destroy).size(), 4u) << "the two others changed size twice";
	for (const spy_call &call : spy_calls(spy_kind::destroy))
		EXPECT_NE(call.texture, kept);

	/* a new picture object empties the slot at an unchanged size */
	stage_node_set_object(out.stage, middle, obj(1));
	spy_log.clear();
	stage_render(out.stage);
	EXPECT_EQ(slot_on_entry(obj(1)), nullptr);
}

struct alpha_case {
	float alpha;
	int mod;
};

void PrintTo(const alpha_case &c, std::ostream *os)
{
	*os << "alpha " << c.alpha;
}

class AlphaMod : public ::testing::TestWithParam<alpha_case> {};

// Opacity is alpha * 255, truncated and held to 0..255: 0.999 * 255 = 254.745 gives 254, and NaN
// gives 0.
TEST_P(AlphaMod, IsTruncatedAndHeldToAByte)
{
	spy_output out(80, 45);
	stage_node_t *node = add_shown(out.stage, 0, 1, FULL_BOX);
	stage_node_set_alpha(out.stage, node, GetParam().alpha);
	stage_render(out.stage);

	const auto mods = spy_calls(spy_kind::alpha_mod);
	ASSERT_EQ(mods.size(), 1u);
	EXPECT_EQ(mods[0].value, GetParam().mod);
	EXPECT_EQ(mods[0].texture, latest_texture(obj(1)));
	EXPECT_EQ(spy_calls(spy_kind::copy).size(), 1u) << "copied even when transparent";
}

INSTANTIATE_TEST_SUITE_P(Cases, AlphaMod,
			 ::testing::Values(alpha_case{1.0f, 255}, alpha_case{0.999f, 254},
					   alpha_case{0.5f, 127}, alpha_case{0.0f, 0},
					   alpha_case{-0.0f, 0},
					   /* outside 0 to 1: held to the nearest end */
					   alpha_case{-0.5f, 0}, alpha_case{1.5f, 255},
					   alpha_case{INFINITY, 255}, alpha_case{-INFINITY, 0},
					   alpha_case{NAN, 0}));

struct angle_case {
	double angle;
	bool rotated;
};

void PrintTo(const angle_case &c, std::ostream *os)
{
	*os << "angle " << c.angle;
}

class Angle : public ::testing::TestWithParam<angle_case> {};

// Only an angle equal to zero, -0.0 included, takes the plain copy; any other, even 1e-300 or NaN,
// takes the rotated copy with a null centre and no flip.
TEST_P(Angle, ChoosesThePlainOrTheRotatedCopy)
{
	spy_output out(800, 450);
	stage_node_t *node = add_shown(out.stage, 0, 1, MIDDLE_BOX);
	stage_node_set_angle(out.stage, node, GetParam().angle);
	stage_render(out.stage);

	const auto plain = spy_calls(spy_kind::copy);
	const auto turned = spy_calls(spy_kind::copy_ex);
	ASSERT_EQ(plain.size() + turned.size(), 1u);
	ASSERT_EQ(turned.size(), GetParam().rotated ? 1u : 0u);
	const spy_call &copy = GetParam().rotated ? turned[0] : plain[0];
	EXPECT_EQ(copy.rect, (SDL_Rect{279, 179, 239, 90}));
	EXPECT_EQ(copy.texture, latest_texture(obj(1)));
	if (GetParam().rotated) {
		// Checked as bytes so NaN and the exact bits must pass through.
		EXPECT_EQ(std::memcmp(&copy.value, &GetParam().angle, sizeof(double)), 0);
		EXPECT_TRUE(copy.centre_null);
		EXPECT_EQ(copy.flip, SDL_FLIP_NONE);
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, Angle,
			 ::testing::Values(angle_case{0.0, false}, angle_case{-0.0, false},
					   angle_case{360.0, true}, angle_case{-90.0, true},
					   angle_case{1e-300, true}, angle_case{NAN, true}));

struct hit_case {
	int x, y;
	bool hit;
};

void PrintTo(const hit_case &c, std::ostream *os)
{
	*os << "(" << c.x << ", " << c.y << ")";
}

class HitTest : public ::testing::TestWithParam<hit_case> {};

// For (279, 179, 239, 90), x from 279 up to 517 and y from 179 up to 268 are hit; 518 and 269 are
// outside. The angle is ignored, so 45 degrees gives the same answers.
TEST_P(HitTest, TakesTheUnrotatedRectangleLeftAndTopInclusive)
{
	spy_output out(800, 450);
	stage_node_t *node = add_shown(out.stage, 4, 1, MIDDLE_BOX);
	const hit_case &c = GetParam();
	for (double angle : {0.0, 45.0}) {
		stage_node_set_angle(out.stage, node, angle);
		EXPECT_EQ(stage_node_lookup_cartesian(out.stage, c.x, c.y), c.hit ? node : nullptr)
			<< "angle " << angle;
	}
}

INSTANTIATE_TEST_SUITE_P(Rect279x179x239x90, HitTest,
			 ::testing::Values(hit_case{279, 179, true}, hit_case{517, 268, true},
					   hit_case{518, 200, false}, hit_case{300, 269, false},
					   hit_case{278, 200, false}, hit_case{300, 178, false},
					   hit_case{-1, -1, false}));

// The hit-test runs from the highest layer down and, within a layer, oldest first, unlike drawing,
// where the later node lands on top.
TEST(StageHitTest, SearchesFromTheTopLayerDownEachOldestFirst)
{
	spy_output out(800, 450);
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, 400, 225), nullptr);

	stage_node_t *under = add_shown(out.stage, 2, 1, MIDDLE_BOX);
	stage_node_t *over = add_shown(out.stage, 2, 2, FULL_BOX);
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, 400, 225), under)
		<< "the earlier node wins though the later one is drawn over it";
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, 10, 10), over);

	stage_node_t *top = add_shown(out.stage, 7, 3, MIDDLE_BOX);
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, 400, 225), top);

	stage_node_set_inactive(out.stage, top);
	stage_node_set_inactive(out.stage, under);
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, 400, 225), over);
	stage_node_set_inactive(out.stage, over);
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, 400, 225), nullptr);
	EXPECT_TRUE(spy_calls(spy_kind::render).empty()) << "the hit-test draws nothing";
	EXPECT_TRUE(spy_calls(spy_kind::clear).empty());
}

TEST(StageRenderDeathTest, FailedClearIsFatal)
{
	spy_output out(80, 45);
	/* nothing of the frame may be drawn: this callback would say so */
	stage_node_t *tattler = stage_node_new(out.stage, 0, "tattler", nullptr,
					       [](SDL_Renderer *, void *, int, int, SDL_Texture **) {
						       fputs("drawn\n", stderr);
						       return 0;
					       },
					       nullptr);
	stage_node_set_aabb(out.stage, tattler, &FULL_BOX);
	stage_node_set_active(out.stage, tattler);
	spy_fail_clear("the target is lost");
	// The render runs in a child process, which must exit with code 1 and print exactly this line
	// to stderr.
	EXPECT_EXIT(stage_render(out.stage), ::testing::ExitedWithCode(1),
		    "^INFO: Fatal error: Unable to clear renderer; the target is lost\n$");
}

// A failed size query reads as 0 by 0, so the stage rectangle is empty, nodes get zero rectangles,
// and nothing is hit.
TEST(StageRender, AnOutputOfUnknownSizeCountsAsEmpty)
{
	spy_output out(800, 450);
	add_shown(out.stage, 0, 1, FULL_BOX);
	spy_fail_output_size();

	int w = -1, h = -1;
	stage_get_output_size(out.stage, &w, &h);
	EXPECT_EQ(w, 0);
	EXPECT_EQ(h, 0);

	stage_render(out.stage);
	EXPECT_EQ(spy_calls(spy_kind::render)[0].rect, (SDL_Rect{0, 0, 0, 0}));
	EXPECT_EQ(only_copy_rect(), (SDL_Rect{0, 0, 0, 0}));
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, 0, 0), nullptr);
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, 400, 225), nullptr);
}

} // namespace
