/*
 * Exercises the stage's node graph through a spy output: defaults of a new node, the active and
 * locked flags, lookup by name, clearing and freeing, object replacement, layer moves and raw
 * setters, plus the vector, box and intrusive list helpers. Each stage draws and frees through spy
 * callbacks that append to spy_log. A test clears spy_log before the step it checks, then reads
 * the recorded call kinds, objects and textures. add_shown gives a node FULL_BOX and makes it
 * active, so it is drawn and can be hit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "list.h"
#include "stage.h"
#include "stage_spy.h"

namespace {

using objects = std::vector<void *>;

// The box from (-1, -1) to (1, 1), which the render tests map to exactly the stage rectangle, so a
// node holding it is drawn over the whole stage and hit anywhere on it.
constexpr aabb_t FULL_BOX = {{-1.0f, -1.0f}, {1.0f, 1.0f}};

// Turns a small number into the object pointer the spy records, so tests compare objects by the
// number they were made from.
void *obj(std::uintptr_t n)
{
	return spy_object(n);
}

// Lists the kind of every logged call in order, for checks on how call types interleave.
std::vector<spy_kind> kinds()
{
	std::vector<spy_kind> result;
	for (const spy_call &call : spy_log)
		result.push_back(call.kind);
	return result;
}

/* A stage on a small software output; nodes draw and free through the spy. */
class StageGraph : public ::testing::Test {
protected:
	// Each test gets a fresh 64 by 36 spy output with its own stage, reached as out.stage.
	spy_output out{64, 36};

	// With spy_render and spy_free as callbacks, every draw and every release of this node lands
	// in spy_log; a failed EXPECT_NE still returns the null so the test goes on.
	stage_node_t *add(int layer, const char *name, std::uintptr_t object)
	{
		stage_node_t *node = stage_node_new(out.stage, layer, name, obj(object), spy_render, spy_free);
		EXPECT_NE(node, nullptr);
		return node;
	}

	/* A node that covers the whole stage and is drawn. */
	stage_node_t *add_shown(int layer, const char *name, std::uintptr_t object)
	{
		stage_node_t *node = add(layer, name, object);
		stage_node_set_aabb(out.stage, node, &FULL_BOX);
		stage_node_set_active(out.stage, node);
		return node;
	}

	/* The texture the node was last left with by its render callback. */
	SDL_Texture *texture_of(void *object)
	{
		// Later render calls overwrite earlier ones, so this yields what the latest frame left; it
		// stays nullptr if object was never rendered.
		SDL_Texture *texture = nullptr;
		for (const spy_call &call : spy_calls(spy_kind::render))
			if (call.object == object)
				texture = call.made;
		return texture;
	}
};

TEST_F(StageGraph, NewNodeIsInactiveTransparentUnrotatedAndBoxedAtTheOrigin)
{
	stage_node_t *node = add(4, "n", 1);

	// Box and angle start as non-zero values, so the zero checks pass only if the getters really
	// write them.
	aabb_t box = FULL_BOX;
	stage_node_get_aabb(out.stage, node, &box);
	const aabb_t zero = {};
	// Compared byte for byte, so each corner must be a true +0.0.
	EXPECT_EQ(std::memcmp(&box, &zero, sizeof(box)), 0);
	double angle = 1.0;
	stage_node_get_angle(out.stage, node, &angle);
	EXPECT_EQ(angle, 0.0);
	void *object = nullptr;
	stage_node_get_object(out.stage, node, &object);
	EXPECT_EQ(object, obj(1));

	/* inactive: even covering the stage, neither drawn nor hit */
	stage_node_set_aabb(out.stage, node, &FULL_BOX);
	stage_render(out.stage);
	EXPECT_TRUE(spy_calls(spy_kind::render).empty());
	// (10, 10) lies inside the 64 by 36 output, under the box.
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, 10, 10), nullptr);

	/* no texture yet, and drawn fully transparent once active */
	stage_node_set_active(out.stage, node);
	stage_render(out.stage);
	const auto renders = spy_calls(spy_kind::render);
	ASSERT_EQ(renders.size(), 1u);
	EXPECT_EQ(renders[0].texture, nullptr);
	const auto mods = spy_calls(spy_kind::alpha_mod);
	ASSERT_EQ(mods.size(), 1u);
	// A new node's alpha is 0, so the opacity handed to the renderer is 0.
	EXPECT_EQ(mods[0].value, 0.0);

	/* last of its layer: a newer node is drawn after it */
	add_shown(4, "m", 2);
	spy_log.clear();
	stage_render(out.stage);
	// Both nodes are on layer 4; the older one is drawn first.
	EXPECT_EQ(spy_objects(spy_kind::render), (objects{obj(1), obj(2)}));

	/* unlocked: cleared */
	stage_clear(out.stage);
	// The node was never locked, so stage_clear removes it and the name lookup misses.
	EXPECT_EQ(stage_node_lookup_name(out.stage, "n"), nullptr);
}

TEST_F(StageGraph, ActiveAndLockedFlagsAreIndependent)
{
	stage_node_t *node = add_shown(0, "n", 1);
	// Locking then unlocking leaves the node active, so it is still hit.
	stage_node_set_locked(out.stage, node);
	stage_node_set_unlocked(out.stage, node);
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, 0, 0), node);

	// Locked but inactive: not hit, yet stage_clear keeps it.
	stage_node_set_locked(out.stage, node);
	stage_node_set_inactive(out.stage, node);
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, 0, 0), nullptr);
	stage_clear(out.stage);
	EXPECT_EQ(stage_node_lookup_name(out.stage, "n"), node);
}

// stored is the node's name, query is passed to the lookup, and found says whether the lookup must
// return that node.
struct name_case {
	const char *stored;
	const char *query;
	bool found;
};

// gtest prints a case through this in failure messages.
void PrintTo(const name_case &c, std::ostream *os)
{
	*os << "\"" << c.stored << "\" by \"" << c.query << "\"";
}

class StageNames : public ::testing::TestWithParam<name_case> {};

TEST_P(StageNames, AreComparedOverTheirFirstSixteenCharacters)
{
	spy_output out(64, 36);
	const name_case &c = GetParam();
	// No object and no free callback, so nothing is released through the spy.
	stage_node_t *node = stage_node_new(out.stage, 3, c.stored, nullptr, spy_render, nullptr);
	EXPECT_EQ(stage_node_lookup_name(out.stage, c.query), c.found ? node : nullptr)
		<< "stored \"" << c.stored << "\", looked up \"" << c.query << "\"";
}

// At most 16 characters take part: a 16-character query matches a longer stored name whose first
// 16 agree, a query past 16 matches when its first 16 agree, and any shorter query such as the
// 15-character "abcdefghijklmno" fails.
INSTANTIATE_TEST_SUITE_P(
	Cases, StageNames,
	::testing::Values(name_case{"bobby", "bobby", true}, name_case{"bobby", "bob", false},
			  name_case{"bobby", "bobbyx", false}, name_case{"bobby", "", false},
			  /* 16 characters: stored without a terminating zero */
			  name_case{"abcdefghijklmnop", "abcdefghijklmnop", true},
			  name_case{"abcdefghijklmnop", "abcdefghijklmno", false},
			  name_case{"abcdefghijklmnop", "abcdefghijklmnopq", true},
			  /* 20 characters: only the first 16 are kept */
			  name_case{"abcdefghijklmnopqrst", "abcdefghijklmnopqrst", true},
			  name_case{"abcdefghijklmnopqrst", "abcdefghijklmnop", true},
			  name_case{"abcdefghijklmnopqrst", "abcdefghijklmnopXYZW", true},
			  name_case{"abcdefghijklmnopqrst", "abcdefghijklmnoX", false}));

TEST_F(StageGraph, LookupByNameFindsTheLowestLayerThenTheOldest)
{
	EXPECT_EQ(stage_node_lookup_name(out.stage, "twin"), nullptr);

	// Added first, yet on layer 5 it loses to both layer-2 nodes.
	stage_node_t *high = add(5, "twin", 1);
	stage_node_t *first = add(2, "twin", 2);
	stage_node_t *second = add(2, "twin", 3);
	EXPECT_EQ(stage_node_lookup_name(out.stage, "twin"), first);

	// Setting the layer it already has appends first behind second, so second is now the older one
	// the lookup reaches.
	stage_node_set_layer(out.stage, first, 2);
	EXPECT_EQ(stage_node_lookup_name(out.stage, "twin"), second);

	stage_node_free(out.stage, second);
	stage_node_free(out.stage, first);
	// high was never made active, so the lookup takes no account of the active flag.
	EXPECT_EQ(stage_node_lookup_name(out.stage, "twin"), high) << "inactive nodes are found too";
	EXPECT_EQ(stage_node_lookup_name(out.stage, "none"), nullptr);
}

TEST_F(StageGraph, ClearFreesUnlockedNodesInDrawingOrderAndLeavesLockedOnesAlone)
{
	stage_node_t *locked[] = {nullptr, nullptr, nullptr};
	// Unlocked nodes are g (layer 7), c (3), b (0) and z (9); drawing order runs by ascending
	// layer, then by age, so they are freed as b, c, g, z, which is objects 4, 3, 1, 7.
	add_shown(7, "g", 1);
	locked[0] = add_shown(0, "a", 2);
	add_shown(3, "c", 3);
	add_shown(0, "b", 4);
	locked[2] = add_shown(7, "h", 5);
	locked[1] = add_shown(3, "d", 6);
	add_shown(9, "z", 7);
	for (stage_node_t *node : locked)
		stage_node_set_locked(out.stage, node);
	// Rendering first gives every node a texture, so clearing has textures to destroy and the kept
	// ones can be compared.
	stage_render(out.stage);
	// In drawing order of the locked nodes: a on layer 0, d on layer 3, h on layer 7.
	SDL_Texture *kept[] = {texture_of(obj(2)), texture_of(obj(6)), texture_of(obj(5))};

	spy_log.clear();
	stage_clear(out.stage);
	EXPECT_EQ(spy_objects(spy_kind::free_object), (objects{obj(4), obj(3), obj(1), obj(7)}));
	using k = spy_kind;
	EXPECT_EQ(kinds(), (std::vector<k>{k::free_object, k::destroy, k::free_object, k::destroy,
					   k::free_object, k::destroy, k::free_object, k::destroy}))
		<< "each node's object is released before its texture";

	/* the locked ones keep their layers, order and textures */
	spy_log.clear();
	stage_render(out.stage);
	EXPECT_EQ(spy_objects(spy_kind::render), (objects{obj(2), obj(6), obj(5)}));
	const auto renders = spy_calls(spy_kind::render);
	// The bound on i keeps kept from being read out of range if more renders show up.
	for (size_t i = 0; i < renders.size() && i < 3; i++)
		EXPECT_EQ(renders[i].texture, kept[i]);
	EXPECT_TRUE(spy_calls(spy_kind::destroy).empty());
	EXPECT_EQ(stage_node_lookup_name(out.stage, "d"), locked[1]);

	spy_log.clear();
	// stage_free returns null, which is stored back so out no longer holds the freed stage; the
	// three locked nodes go in drawing order.
	out.stage = stage_free(out.stage);
	EXPECT_EQ(out.stage, nullptr);
	EXPECT_EQ(spy_objects(spy_kind::free_object), (objects{obj(2), obj(6), obj(5)}));
	EXPECT_EQ(spy_calls(spy_kind::destroy).size(), 3u);
}

TEST_F(StageGraph, FreeingReleasesObjectThroughItsCallbackOnlyAndAlwaysTheTexture)
{
	// Null nodes and null stages return null and touch nothing.
	EXPECT_EQ(stage_node_free(out.stage, nullptr), nullptr);
	EXPECT_EQ(stage_free(nullptr), nullptr);
	EXPECT_TRUE(spy_log.empty());

	// Without a free callback, freeing only destroys the texture.
	stage_node_t *unowned = stage_node_new(out.stage, 1, "unowned", obj(9), spy_render, nullptr);
	stage_node_set_aabb(out.stage, unowned, &FULL_BOX);
	stage_node_set_active(out.stage, unowned);
	stage_render(out.stage);
	SDL_Texture *texture = texture_of(obj(9));
	ASSERT_NE(texture, nullptr);
	spy_log.clear();
	EXPECT_EQ(stage_node_free(out.stage, unowned), nullptr);
	ASSERT_EQ(spy_log.size(), 1u);
	EXPECT_EQ(spy_log[0].kind, spy_kind::destroy);
	EXPECT_EQ(spy_log[0].texture, texture);

	// Object 0: spy_free still runs, and its record carries a null object.
	stage_node_t *empty = add_shown(1, "empty", 0);
	spy_log.clear();
	stage_node_free(out.stage, empty);
	EXPECT_EQ(spy_objects(spy_kind::free_object), (objects{nullptr}));

	stage_render(out.stage);
	EXPECT_TRUE(spy_calls(spy_kind::render).empty()) << "freed nodes leave their layer";
	EXPECT_EQ(stage_node_lookup_name(out.stage, "empty"), nullptr);
}

TEST_F(StageGraph, SetObjectDropsTheTextureAndReleasesNothing)
{
	stage_node_t *node = add_shown(2, "n", 1);
	stage_render(out.stage);
	SDL_Texture *texture = texture_of(obj(1));
	ASSERT_NE(texture, nullptr);

	spy_log.clear();
	// Passing the object the node already holds still destroys its texture, and the free callback
	// is not called.
	stage_node_set_object(out.stage, node, obj(1));
	ASSERT_EQ(spy_log.size(), 1u);
	EXPECT_EQ(spy_log[0].kind, spy_kind::destroy);
	EXPECT_EQ(spy_log[0].texture, texture);

	spy_log.clear();
	stage_render(out.stage);
	const auto renders = spy_calls(spy_kind::render);
	ASSERT_EQ(renders.size(), 1u);
	EXPECT_EQ(renders[0].texture, nullptr) << "a new texture is made at the same size";

	// Swapping in obj(2) releases nothing of obj(1); only the object held at free time is passed
	// to spy_free.
	stage_node_set_object(out.stage, node, obj(2));
	void *object = nullptr;
	stage_node_get_object(out.stage, node, &object);
	EXPECT_EQ(object, obj(2));
	spy_log.clear();
	stage_node_free(out.stage, node);
	EXPECT_EQ(spy_objects(spy_kind::free_object), (objects{obj(2)}));
}

TEST_F(StageGraph, ReplaceReleasesTheOldObjectThenTakesTheNewNameObjectAndCallbacks)
{
	const aabb_t box = {{-0.5f, -0.25f}, {0.5f, 0.75f}};
	stage_node_t *node = add(3, "old", 1);
	stage_node_set_aabb(out.stage, node, &box);
	// Alpha 0.5 becomes 127 for the renderer: 0.5 * 255 = 127.5, truncated.
	stage_node_set_alpha(out.stage, node, 0.5f);
	stage_node_set_angle(out.stage, node, 30.0);
	stage_node_set_active(out.stage, node);
	stage_node_set_locked(out.stage, node);
	add_shown(3, "after", 2);
	stage_render(out.stage);
	SDL_Texture *texture = texture_of(obj(1));

	spy_log.clear();
	// The old object goes through the old free callback, then the texture is destroyed; the new
	// free callback is null.
	stage_node_replace(out.stage, node, "new", obj(3), spy_render_nothing, nullptr);
	ASSERT_EQ(spy_log.size(), 2u);
	EXPECT_EQ(spy_log[0].kind, spy_kind::free_object);
	EXPECT_EQ(spy_log[0].object, obj(1));
	EXPECT_EQ(spy_log[1].kind, spy_kind::destroy);
	EXPECT_EQ(spy_log[1].texture, texture);

	EXPECT_EQ(stage_node_lookup_name(out.stage, "old"), nullptr);
	EXPECT_EQ(stage_node_lookup_name(out.stage, "new"), node);
	void *object = nullptr;
	stage_node_get_object(out.stage, node, &object);
	EXPECT_EQ(object, obj(3));
	aabb_t got;
	stage_node_get_aabb(out.stage, node, &got);
	EXPECT_EQ(std::memcmp(&got, &box, sizeof(box)), 0);

	/* still active, translucent, turned, first of its layer, with the new callback */
	spy_log.clear();
	stage_render(out.stage);
	const auto renders = spy_calls(spy_kind::render);
	ASSERT_EQ(renders.size(), 2u);
	EXPECT_EQ(renders[0].object, obj(3));
	EXPECT_EQ(renders[0].value, 1.0) << "drawn through the new callback";
	EXPECT_EQ(renders[0].texture, nullptr);
	EXPECT_EQ(spy_calls(spy_kind::alpha_mod)[0].value, 127.0);
	const auto turned = spy_calls(spy_kind::copy_ex);
	ASSERT_EQ(turned.size(), 1u);
	EXPECT_EQ(turned[0].value, 30.0);

	/* still locked, and now without a free callback */
	stage_clear(out.stage);
	EXPECT_EQ(stage_node_lookup_name(out.stage, "new"), node);
	spy_log.clear();
	stage_node_free(out.stage, node);
	EXPECT_TRUE(spy_calls(spy_kind::free_object).empty());
}

TEST_F(StageGraph, SetLayerAppendsTheNodeEvenToItsOwnLayer)
{
	stage_node_t *a = add_shown(1, "a", 1);
	stage_node_t *b = add_shown(1, "b", 2);
	stage_node_t *c = add_shown(1, "c", 3);

	// Even to its own layer, a moves to the end: b, c, a.
	stage_node_set_layer(out.stage, a, 1);
	stage_render(out.stage);
	EXPECT_EQ(spy_objects(spy_kind::render), (objects{obj(2), obj(3), obj(1)}));

	// Layer 0 is drawn before layer 1, so c comes first.
	stage_node_set_layer(out.stage, c, 0);
	spy_log.clear();
	stage_render(out.stage);
	EXPECT_EQ(spy_objects(spy_kind::render), (objects{obj(3), obj(2), obj(1)}));
	// The hit-test takes layer 1 before layer 0 and, within layer 1, b before a, the node appended
	// last.
	EXPECT_EQ(stage_node_lookup_cartesian(out.stage, 0, 0), b);
}

TEST_F(StageGraph, SettersStoreValuesUnchanged)
{
	stage_node_t *node = add(0, "n", 1);
	const aabb_t inverted = {{0.5f, 0.75f}, {-2.0f, -0.25f}};
	stage_node_set_aabb(out.stage, node, &inverted);
	aabb_t got;
	stage_node_get_aabb(out.stage, node, &got);
	EXPECT_EQ(std::memcmp(&got, &inverted, sizeof(got)), 0);

	// Compared as bytes because NaN never equals itself and -0.0 equals 0.0; the setter must keep
	// every bit.
	for (double angle : {-0.0, 720.0, -45.5, double(NAN)}) {
		stage_node_set_angle(out.stage, node, angle);
		double res = 0.0;
		stage_node_get_angle(out.stage, node, &res);
		EXPECT_EQ(std::memcmp(&res, &angle, sizeof(res)), 0) << angle;
	}
}

TEST(StageGeometry, VectorFunctions)
{
	const v2f_t a = {1.0f, 2.0f}, b = {3.0f, 4.0f};
	// 1 * 3 + 2 * 4 = 11; sqrt(9 + 16) = 5; normalized, (3, 4) / 5 = (0.6, 0.8).
	EXPECT_FLOAT_EQ(v2f_dot(&a, &b), 11.0f);
	EXPECT_FLOAT_EQ(v2f_length(&b), 5.0f);
	const v2f_t unit = v2f_normalize(&b);
	EXPECT_FLOAT_EQ(unit.x, 0.6f);
	EXPECT_FLOAT_EQ(unit.y, 0.8f);
	const v2f_t sum = v2f_add(&a, &b);
	EXPECT_EQ(sum.x, 4.0f);
	EXPECT_EQ(sum.y, 6.0f);
	const v2f_t scaled = v2f_mult_scalar(&a, -2.5f);
	EXPECT_EQ(scaled.x, -2.5f);
	EXPECT_EQ(scaled.y, -5.0f);

	/* not clamped: t beyond 1 extrapolates */
	const v2f_t far = v2f_lerp(&a, &b, 2.0f);
	EXPECT_FLOAT_EQ(far.x, 5.0f);
	EXPECT_FLOAT_EQ(far.y, 6.0f);
}

TEST(StageGeometry, BoxLerpHitsBothEndsExactly)
{
	const aabb_t from = {{-1.0f, -0.2f}, {-0.4f, 0.2f}};
	const aabb_t to = {{-1.0f, -1.0f}, {-0.8f, -0.8f}};

	// Checked as bytes, so the ends must come out exactly, not merely close.
	const aabb_t start = aabb_lerp(&from, &to, 0.0f);
	EXPECT_EQ(std::memcmp(&start, &from, sizeof(start)), 0);
	const aabb_t end = aabb_lerp(&from, &to, 1.0f);
	EXPECT_EQ(std::memcmp(&end, &to, sizeof(end)), 0);

	// Each coordinate is halfway: min.y (-0.2 - 1) / 2 = -0.6, max.x (-0.4 - 0.8) / 2 = -0.6,
	// max.y (0.2 - 0.8) / 2 = -0.3.
	const aabb_t mid = aabb_lerp(&from, &to, 0.5f);
	EXPECT_FLOAT_EQ(mid.min.x, -1.0f);
	EXPECT_FLOAT_EQ(mid.min.y, -0.6f);
	EXPECT_FLOAT_EQ(mid.max.x, -0.6f);
	EXPECT_FLOAT_EQ(mid.max.y, -0.3f);
}

// The link is embedded in the entry; walk gets back to the entry by subtracting offsetof(entry,
// link) from the link's address.
struct entry {
	int value;
	list_head_t link;
};

std::vector<int> walk(list_head_t *head)
{
	std::vector<int> values;
	list_head_t *pos;
	list_for_each(pos, head)
		values.push_back(reinterpret_cast<entry *>(reinterpret_cast<char *>(pos) -
							   offsetof(entry, link))->value);
	return values;
}

TEST(StageList, AppendsUnlinksAndSurvivesUnlinkingWhileWalking)
{
	list_head_t head;
	list_init(&head);
	EXPECT_EQ(head.next, &head);
	EXPECT_EQ(head.prev, &head);
	EXPECT_TRUE(walk(&head).empty());

	entry e[4] = {{1, {}}, {2, {}}, {3, {}}, {4, {}}};
	for (entry &x : e)
		list_add_tail(&x.link, &head);
	EXPECT_EQ(walk(&head), (std::vector<int>{1, 2, 3, 4}));
	EXPECT_EQ(head.prev, &e[3].link);

	// Unlinking nulls the removed link's pointers and joins its neighbours.
	list_del(&e[1].link);
	EXPECT_EQ(e[1].link.next, nullptr);
	EXPECT_EQ(e[1].link.prev, nullptr);
	EXPECT_EQ(e[0].link.next, &e[2].link);
	EXPECT_EQ(e[2].link.prev, &e[0].link);
	EXPECT_EQ(walk(&head), (std::vector<int>{1, 3, 4}));

	list_head_t *pos, *n;
	std::vector<int> seen;
	// The safe variant keeps the next link in n before the body runs, so the body may unlink pos;
	// once all are gone, the head points at itself.
	list_for_each_safe(pos, n, &head) {
		seen.push_back(reinterpret_cast<entry *>(reinterpret_cast<char *>(pos) -
							 offsetof(entry, link))->value);
		list_del(pos);
	}
	EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
	EXPECT_EQ(head.next, &head);
	EXPECT_EQ(head.prev, &head);
}

} // namespace
