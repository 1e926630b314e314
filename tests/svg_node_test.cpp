// SVG nodes on a real stage drawn by SDL's software renderer. The test binary
// stands in front of four SDL functions (its own definitions win over the
// shared library's) to count rasterizations, see the textures made and give
// the renderer a largest texture of the test's choosing.

#include <dlfcn.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stage.h"
#include "svg-node.h"
#include "tovik-svg.h"

namespace {

struct sdl_calls {
	int surfaces;            /* SDL_CreateRGBSurfaceWithFormat: one per rasterization */
	int textures;            /* SDL_CreateTextureFromSurface */
	SDL_Surface *last_surface;
	SDL_Texture *last_texture;
	std::set<SDL_Surface *> freed;
	bool fail_textures;
} calls;

/* What SDL_GetRendererInfo tells of the largest texture, when faked. */
struct texture_limit {
	bool faked;
	int width, height;
	bool fails;
} limit;

template <typename F> F real(const char *name)
{
	return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" SDL_Surface *SDL_CreateRGBSurfaceWithFormat(Uint32 flags, int width, int height,
							int depth, Uint32 format)
{
	static const auto create = real<SDL_Surface *(*)(Uint32, int, int, int, Uint32)>(
		"SDL_CreateRGBSurfaceWithFormat");
	calls.surfaces++;
	return create(flags, width, height, depth, format);
}

extern "C" SDL_Texture *SDL_CreateTextureFromSurface(SDL_Renderer *renderer, SDL_Surface *surface)
{
	static const auto create =
		real<SDL_Texture *(*)(SDL_Renderer *, SDL_Surface *)>("SDL_CreateTextureFromSurface");
	calls.textures++;
	calls.last_surface = surface;
	if (calls.fail_textures) {
		SDL_SetError("no texture today");
		return calls.last_texture = nullptr;
	}
	return calls.last_texture = create(renderer, surface);
}

extern "C" int SDL_GetRendererInfo(SDL_Renderer *renderer, SDL_RendererInfo *info)
{
	static const auto get_info =
		real<int (*)(SDL_Renderer *, SDL_RendererInfo *)>("SDL_GetRendererInfo");
	if (limit.fails)
		return SDL_SetError("no renderer info today");
	const int status = get_info(renderer, info);
	if (limit.faked) {
		info->max_texture_width = limit.width;
		info->max_texture_height = limit.height;
	}
	return status;
}

extern "C" void SDL_FreeSurface(SDL_Surface *surface)
{
	static const auto free_surface = real<void (*)(SDL_Surface *)>("SDL_FreeSurface");
	calls.freed.insert(surface);
	free_surface(surface);
}

namespace {

using testing::ExitedWithCode;

constexpr Uint32 opaque_red = 0xffff0000;
constexpr Uint32 opaque_blue = 0xff0000ff;

std::string filled_document(const char *colour)
{
	return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
			   "viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" fill=\"") +
	       colour + "\"/></svg>";
}

const std::string red_document = filled_document("#ff0000");
const std::string blue_document = filled_document("#0000ff");

/* On 800 by 450 pixels the stage is (0, 0, 799, 450) and this box, bobby's in
 * the intro, is the node rectangle (0, 179, 239, 90). */
constexpr aabb_t intro_box = {{-1.0f, -0.2f}, {-0.4f, 0.2f}};
constexpr int intro_width = 239, intro_height = 90;

class SvgNode : public testing::Test {
protected:
	void SetUp() override
	{
		target = SDL_CreateRGBSurfaceWithFormat(0, 800, 450, 32, SDL_PIXELFORMAT_ARGB8888);
		ASSERT_NE(target, nullptr);
		renderer = SDL_CreateSoftwareRenderer(target);
		ASSERT_NE(renderer, nullptr);
		stage = stage_new(renderer, 1.7777f);
		ASSERT_NE(stage, nullptr);
		calls = sdl_calls{};
		limit = texture_limit{};
	}

	void TearDown() override
	{
		stage_free(stage);
		SDL_DestroyRenderer(renderer);
		SDL_FreeSurface(target);
	}

	stage_node_t *visible_node(const std::string &text, const aabb_t &box)
	{
		stage_node_t *node =
			svg_node_new_buffer(stage, "picture", text.data(), text.size(), 3, box);
		stage_node_set_active(stage, node);
		stage_node_set_alpha(stage, node, 1.0f);
		return node;
	}

	/* The texture last made, which must be the one made from a surface
	 * that is freed by now, and its size. */
	void expect_last_texture(int width, int height)
	{
		int w = 0, h = 0;
		ASSERT_NE(calls.last_texture, nullptr);
		ASSERT_EQ(SDL_QueryTexture(calls.last_texture, nullptr, nullptr, &w, &h), 0);
		EXPECT_EQ(w, width);
		EXPECT_EQ(h, height);
		EXPECT_EQ(calls.freed.count(calls.last_surface), 1u);
	}

	Uint32 pixel(int x, int y) const
	{
		const auto *row = static_cast<const Uint8 *>(target->pixels) + y * target->pitch;
		return reinterpret_cast<const Uint32 *>(row)[x];
	}

	SDL_Surface *target = nullptr;
	SDL_Renderer *renderer = nullptr;
	stage_t *stage = nullptr;
};

TEST_F(SvgNode, RasterizesOncePerPixelSize)
{
	visible_node(red_document, intro_box);

	stage_render(stage);
	EXPECT_EQ(calls.surfaces, 1);
	EXPECT_EQ(calls.textures, 1);
	expect_last_texture(intro_width, intro_height);
	/* The square picture fitted to 239 by 90: from x 74.75 to 164.75. */
	EXPECT_EQ(pixel(76, 179), opaque_red);
	EXPECT_EQ(pixel(163, 268), opaque_red);
	EXPECT_NE(pixel(73, 224), opaque_red);
	EXPECT_NE(pixel(166, 224), opaque_red);

	/* A filled slot: nothing is rasterized or made again. */
	calls = sdl_calls{};
	stage_render(stage);
	stage_render(stage);
	EXPECT_EQ(calls.surfaces, 0);
	EXPECT_EQ(calls.textures, 0);
	EXPECT_EQ(calls.freed.size(), 0u);
	EXPECT_EQ(pixel(119, 224), opaque_red);
}

TEST_F(SvgNode, NewSizeGetsNewTextureAndMoveKeepsIt)
{
	stage_node_t *node = visible_node(red_document, intro_box);
	stage_render(stage);

	/* Moved by a whole 0.2 units: the same pixel size, the same texture. */
	const aabb_t moved = {{-0.4f, -0.2f}, {0.2f, 0.2f}};
	calls = sdl_calls{};
	stage_node_set_aabb(stage, node, &moved);
	stage_render(stage);
	EXPECT_EQ(calls.textures, 0);

	const aabb_t bigger = {{-1.0f, -1.0f}, {1.0f, 1.0f}};
	stage_node_set_aabb(stage, node, &bigger);
	stage_render(stage);
	EXPECT_EQ(calls.surfaces, 1);
	EXPECT_EQ(calls.textures, 1);
	expect_last_texture(799, 450);
}

/* A node wider or taller than the renderer's largest texture gets the largest
 * texture of its proportions, once, stretched over its rectangle; one that
 * fits, up to the limit itself, gets its own size. */
TEST_F(SvgNode, TextureStaysWithinRendererLimit)
{
	const aabb_t stage_box = {{-1.0f, -1.0f}, {1.0f, 1.0f}};     /* 799 by 450 */
	const aabb_t strip_box = {{-1.0f, 0.0f}, {1.0f, 0.005f}};    /* 799 by 1 */
	const struct {
		int max_width, max_height; /* 0: no limit */
		const aabb_t &box;
		int width, height;         /* the texture made */
	} cases[] = {
		{400, 400, stage_box, 400, 225},     /* too wide: 450 * 400 / 799 = 225.3 */
		{800, 200, stage_box, 355, 200},     /* too tall: 799 * 200 / 450 = 355.1 */
		{0, 300, stage_box, 533, 300},       /* too tall, any width: 532.7 */
		{400, 0, stage_box, 400, 225},       /* too wide, any height */
		{100, 100, strip_box, 100, 1},       /* never below one pixel */
		{799, 450, stage_box, 799, 450},     /* just fits */
		{0, 0, stage_box, 799, 450},         /* no limit */
		{400, 400, intro_box, intro_width, intro_height},
	};

	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << "limit " << c.max_width << "x" << c.max_height
						<< ", texture " << c.width << "x" << c.height);
		limit = {true, c.max_width, c.max_height, false};
		stage_node_t *node = visible_node(red_document, c.box);
		calls = sdl_calls{};
		stage_render(stage);
		EXPECT_EQ(calls.textures, 1);
		expect_last_texture(c.width, c.height);

		/* The smaller texture is the one for this rectangle: kept, not made anew. */
		stage_render(stage);
		stage_render(stage);
		EXPECT_EQ(calls.surfaces, 1);
		EXPECT_EQ(calls.textures, 1);
		stage_node_free(stage, node);
	}

	/* A renderer that cannot tell its limits is taken to have none. */
	limit = {true, 400, 400, true};
	stage_node_t *node = visible_node(red_document, stage_box);
	stage_render(stage);
	expect_last_texture(799, 450);
	stage_node_free(stage, node);

	/* Stretched over the whole stage, the square picture is still a square
	 * in the middle: from x 174.5 to 624.5. */
	limit = {true, 400, 400, false};
	visible_node(red_document, stage_box);
	stage_render(stage);
	EXPECT_EQ(pixel(180, 5), opaque_red);
	EXPECT_EQ(pixel(618, 444), opaque_red);
	EXPECT_NE(pixel(168, 225), opaque_red);
	EXPECT_NE(pixel(631, 225), opaque_red);
}

TEST_F(SvgNode, NewNodeIsInactiveAndTransparent)
{
	const std::string text = red_document;
	stage_node_t *node = svg_node_new_buffer(stage, "new", text.data(), text.size(), 0, intro_box);
	const Uint32 background = pixel(400, 400);

	stage_render(stage);
	EXPECT_EQ(calls.surfaces, 0);

	/* Active at opacity 0: rasterized, yet nothing shows. */
	stage_node_set_active(stage, node);
	stage_render(stage);
	EXPECT_EQ(calls.textures, 1);
	expect_last_texture(intro_width, intro_height);
	EXPECT_EQ(pixel(119, 224), background);
}

TEST_F(SvgNode, FileNodeShowsItsPicture)
{
	const aabb_t box = {{-1.0f, -1.0f}, {1.0f, 1.0f}};
	stage_node_t *node = svg_node_new_file(stage, "file", "tests/data/svg-gzipped.svg", 9, box);
	aabb_t got;

	stage_node_get_aabb(stage, node, &got);
	EXPECT_EQ(memcmp(&got, &box, sizeof(box)), 0);
	EXPECT_EQ(stage_node_lookup_name(stage, "file"), node);
	stage_node_set_active(stage, node);
	stage_node_set_alpha(stage, node, 1.0f);
	stage_render(stage);
	/* The 40 by 20 picture fitted to 799 by 450: blue with a red quarter,
	 * 799 pixels wide and centred vertically. */
	EXPECT_EQ(pixel(10, 100), opaque_red);
	EXPECT_EQ(pixel(700, 100), opaque_blue);
	EXPECT_EQ(pixel(700, 300), opaque_blue);
}

/* Buffers are parsed during the call: the caller may wipe and free them. */
TEST_F(SvgNode, ReplaceBufferSwapsPictureAndKeepsTheRest)
{
	std::vector<char> buf(red_document.begin(), red_document.end());
	stage_node_t *node =
		svg_node_new_buffer(stage, "bobby-long-name", buf.data(), buf.size(), 3, intro_box);
	std::fill(buf.begin(), buf.end(), '\0');
	buf.assign(blue_document.begin(), blue_document.end());
	stage_node_set_active(stage, node);
	stage_node_set_alpha(stage, node, 1.0f);
	stage_render(stage);
	EXPECT_EQ(pixel(119, 224), opaque_red);

	calls = sdl_calls{};
	svg_node_replace_buffer(stage, node, "dead", buf.data(), buf.size());
	buf.clear();
	buf.shrink_to_fit();
	EXPECT_EQ(stage_node_lookup_name(stage, "dead"), node);
	EXPECT_EQ(stage_node_lookup_name(stage, "bobby-long-name"), nullptr);
	aabb_t box;
	stage_node_get_aabb(stage, node, &box);
	EXPECT_EQ(memcmp(&box, &intro_box, sizeof(box)), 0);

	stage_render(stage);
	EXPECT_EQ(calls.textures, 1);
	expect_last_texture(intro_width, intro_height);
	EXPECT_EQ(pixel(119, 224), opaque_blue);
}

TEST_F(SvgNode, ReplaceBufferTurnsAnyNodeIntoSvgNode)
{
	stage_node_t *node = stage_node_new(stage, 2, "bare", nullptr, nullptr, nullptr);
	ASSERT_NE(node, nullptr);
	stage_node_set_aabb(stage, node, &intro_box);

	svg_node_replace_buffer(stage, node, "blue", blue_document.data(), blue_document.size());
	stage_node_set_active(stage, node);
	stage_node_set_alpha(stage, node, 1.0f);
	stage_render(stage);
	expect_last_texture(intro_width, intro_height);
	EXPECT_EQ(pixel(119, 224), opaque_blue);
}

/* The game's way of showing a second picture: the node draws and later frees
 * the document swapped in; the displaced one stays the caller's. */
TEST_F(SvgNode, SetObjectSwapsTheDocument)
{
	stage_node_t *node = visible_node(red_document, intro_box);
	stage_render(stage);

	tovik_svg_t *blue = tovik_svg_new_buffer(blue_document.data(), blue_document.size());
	void *red = nullptr;
	stage_node_get_object(stage, node, &red);
	stage_node_set_object(stage, node, blue);
	calls = sdl_calls{};
	stage_render(stage);
	EXPECT_EQ(calls.textures, 1);
	expect_last_texture(intro_width, intro_height);
	EXPECT_EQ(pixel(119, 224), opaque_blue);

	tovik_svg_free(static_cast<tovik_svg_t *>(red));
	stage_node_free(stage, node);
}

/* A window shrunk until a node covers no whole pixel, or a box squeezed flat
 * or turned inside out, only hides the node until it has pixels again. */
TEST_F(SvgNode, NodeWithoutPixelsIsSkippedQuietly)
{
	stage_node_t *node = visible_node(red_document, intro_box);
	stage_render(stage);
	const Uint32 background = pixel(400, 400);
	const aabb_t empty_boxes[] = {
		{{-1.0f, -0.2f}, {-1.0f, 0.2f}},         /* no width */
		{{-1.0f, 0.1f}, {-0.4f, 0.1f}},          /* no height */
		{{-1.0f, -0.2f}, {-0.999f, 0.2f}},       /* less than one pixel wide */
		{{-0.4f, -0.2f}, {-1.0f, 0.2f}},         /* inside out */
	};

	for (const aabb_t &box : empty_boxes) {
		calls = sdl_calls{};
		stage_node_set_aabb(stage, node, &box);
		testing::internal::CaptureStderr();
		stage_render(stage);
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
		EXPECT_EQ(calls.surfaces, 0);
		EXPECT_EQ(calls.textures, 0);
		EXPECT_EQ(pixel(119, 224), background);

		stage_node_set_aabb(stage, node, &intro_box);
		stage_render(stage);
		EXPECT_EQ(calls.textures, 1);
		expect_last_texture(intro_width, intro_height);
		EXPECT_EQ(pixel(119, 224), opaque_red);
	}
}

TEST_F(SvgNode, NodeWithoutPixelsOnTinyOutput)
{
	SDL_Surface *tiny = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
	SDL_Renderer *tiny_renderer = SDL_CreateSoftwareRenderer(tiny);
	stage_t *tiny_stage = stage_new(tiny_renderer, 1.7777f);
	stage_node_t *node = svg_node_new_buffer(tiny_stage, "bobby", red_document.data(),
						 red_document.size(), 0, intro_box);
	stage_node_set_active(tiny_stage, node);

	stage_render(tiny_stage);
	EXPECT_EQ(calls.textures, 0);

	stage_free(tiny_stage);
	SDL_DestroyRenderer(tiny_renderer);
	SDL_FreeSurface(tiny);
}

TEST_F(SvgNode, TextureFailureIsFatal)
{
	visible_node(red_document, intro_box);
	calls.fail_textures = true;
	EXPECT_EXIT(stage_render(stage), ExitedWithCode(1),
		    "Fatal error: Unable to create texture from svg surface; no texture today\n$");
}

TEST_F(SvgNode, UnreadablePicturesAreFatal)
{
	EXPECT_EXIT(svg_node_new_file(stage, "gone", "tests/data/gone.svg", 0, intro_box),
		    ExitedWithCode(1),
		    "Fatal error: Unable to parse \"tests/data/gone\\.svg\"; .*No such file");
	EXPECT_EXIT(svg_node_new_buffer(stage, "bad", "<svg", 4, 0, intro_box), ExitedWithCode(1),
		    "Fatal error: Unable to parse svg buffer; .+");
	stage_node_t *node = visible_node(red_document, intro_box);
	EXPECT_EXIT(svg_node_replace_buffer(stage, node, "bad", "<svg", 4), ExitedWithCode(1),
		    "Fatal error: Unable to parse svg buffer; .+");
}

} // namespace
