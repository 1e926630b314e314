// SVG documents: intrinsic sizes, the fit-and-centre rasterizer, and the
// fatal paths of parsing and rasterizing.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tovik-svg.h"

namespace {

using testing::ExitedWithCode;

constexpr Uint32 transparent = 0x00000000;
constexpr Uint32 opaque_red = 0xffff0000;
constexpr Uint32 opaque_blue = 0xff0000ff;

tovik_svg_t *svg_from(const std::string &text)
{
	return tovik_svg_new_buffer(text.data(), text.size());
}

/* A document of the given intrinsic size whose viewBox, from (0, 0) to
 * (viewbox_width, viewbox_height), is filled with opaque red, so the
 * rasterized red shows where the document landed. */
std::string filled_document(const std::string &width, const std::string &height,
			    int viewbox_width, int viewbox_height)
{
	const std::string vw = std::to_string(viewbox_width), vh = std::to_string(viewbox_height);

	return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" +
	       height + "\" viewBox=\"0 0 " + vw + " " + vh + "\"><rect width=\"" + vw +
	       "\" height=\"" + vh + "\" fill=\"#ff0000\"/></svg>";
}

Uint32 pixel(const SDL_Surface *surface, int x, int y)
{
	const auto *row = static_cast<const Uint8 *>(surface->pixels) + y * surface->pitch;
	return reinterpret_cast<const Uint32 *>(row)[x];
}

/* How much of the pixel span [p, p + 1) lies inside [from, to). */
double coverage(int p, double from, double to)
{
	return std::max(0.0, std::min(p + 1.0, to) - std::max(static_cast<double>(p), from));
}

bool all_transparent(const SDL_Surface *surface)
{
	for (int y = 0; y < surface->h; y++)
		for (int x = 0; x < surface->w; x++)
			if (pixel(surface, x, y) != transparent)
				return false;
	return true;
}

struct fit_case {
	unsigned int svg_width, svg_height;
	int width, height;
	double tx, ty, drawn_width, drawn_height;
};

/* The fitted document covers exactly the box from (tx, ty) of the drawn
 * size: every pixel holds red premultiplied by the part of it that the box
 * covers, and nothing else is touched. */
TEST(SvgRender, FitsAndCentresWithQuarterPixelBias)
{
	const fit_case cases[] = {
		{100, 100, 240, 90, 75.25, 0, 90, 90},
		{300, 200, 100, 100, 0, (100 - 200.0 / 3 + 0.5) * 0.5, 100, 200.0 / 3},
		{100, 100, 101, 100, 0.75, 0, 100, 100},
		{3, 2, 10, 7, 0, 0, 10, 20.0 / 3},
		{100, 100, 800, 450, 175.25, 0, 450, 450},
		{100, 100, 100, 100, 0, 0, 100, 100},
	};

	for (const fit_case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.svg_width << "x" << c.svg_height << " at "
						<< c.width << "x" << c.height);
		const std::string w = std::to_string(c.svg_width), h = std::to_string(c.svg_height);
		tovik_svg_t *svg = svg_from(filled_document(w, h, c.svg_width, c.svg_height));
		SDL_Surface *surface = tovik_svg_render(svg, c.width, c.height);

		ASSERT_EQ(surface->w, c.width);
		ASSERT_EQ(surface->h, c.height);
		ASSERT_EQ(surface->format->format, SDL_PIXELFORMAT_ARGB8888);
		int wrong = 0;
		for (int y = 0; y < c.height; y++) {
			for (int x = 0; x < c.width; x++) {
				const double cover = coverage(x, c.tx, c.tx + c.drawn_width) *
						     coverage(y, c.ty, c.ty + c.drawn_height);
				const Uint32 p = pixel(surface, x, y);
				const int alpha = p >> 24, red = (p >> 16) & 0xff;
				const bool right = std::abs(alpha - cover * 255) <= 2 && red == alpha &&
						   (p & 0xffff) == 0;
				if (!right && wrong++ < 5)
					ADD_FAILURE() << "pixel (" << x << ", " << y << ") is 0x"
						      << std::hex << p << std::dec << ", coverage "
						      << cover;
			}
		}
		EXPECT_EQ(wrong, 0);
		SDL_FreeSurface(surface);
		tovik_svg_free(svg);
	}
}

/* The partly covered edge columns of the 240 by 90 case, spelt out: a
 * straight-alpha red would keep 0xff in the red byte. */
TEST(SvgRender, PartlyCoveredPixelsArePremultiplied)
{
	tovik_svg_t *svg = svg_from(filled_document("100", "100", 100, 100));
	SDL_Surface *surface = tovik_svg_render(svg, 240, 90);

	for (int y : {0, 45, 89}) {
		EXPECT_EQ(pixel(surface, 74, y), transparent);
		EXPECT_NEAR(pixel(surface, 75, y) >> 24, 191, 2);
		EXPECT_EQ((pixel(surface, 75, y) >> 16) & 0xff, pixel(surface, 75, y) >> 24);
		EXPECT_EQ(pixel(surface, 76, y), opaque_red);
		EXPECT_EQ(pixel(surface, 164, y), opaque_red);
		EXPECT_NEAR(pixel(surface, 165, y) >> 24, 64, 2);
		EXPECT_EQ((pixel(surface, 165, y) >> 16) & 0xff, pixel(surface, 165, y) >> 24);
		EXPECT_EQ(pixel(surface, 166, y), transparent);
	}
	SDL_FreeSurface(surface);
	tovik_svg_free(svg);
}

TEST(SvgRender, RepeatedRendersGiveSeparateEqualSurfaces)
{
	tovik_svg_t *svg = svg_from(filled_document("3", "2", 3, 2));
	SDL_Surface *first = tovik_svg_render(svg, 10, 7);
	SDL_Surface *second = tovik_svg_render(svg, 10, 7);

	EXPECT_NE(first, second);
	EXPECT_NE(first->pixels, second->pixels);
	EXPECT_EQ(memcmp(first->pixels, second->pixels, first->pitch * first->h), 0);
	SDL_FreeSurface(second);
	SDL_FreeSurface(first);
	tovik_svg_free(svg);
}

/* Rendered at its intrinsic size, a document whose viewBox has the same
 * proportions and is filled edge to edge covers every pixel fully; an
 * intrinsic size of other proportions, even by one pixel, leaves a partly
 * covered or empty row or column. Each case pins one length against a plain
 * pixel length (or against a percentage of the same base). */
TEST(SvgIntrinsicSize, UnitsPercentagesAndMissingLengths)
{
	const struct {
		const char *width; /* null: attribute left out */
		const char *height;
		int expected_width, expected_height;
	} cases[] = {
		{"120", "80", 120, 80},
		{"120px", "80px", 120, 80},
		{"2in", "50", 200, 50},
		{"72pt", "20", 100, 20},
		{"6pc", "20px", 100, 20},
		{"1cm", "10", 39, 10},
		{"10", "10mm", 10, 39},
		{"10em", "12", 120, 12},
		{"10ex", "12", 60, 12},
		{"50%", "90", 225, 90},
		{"90", "20%", 90, 90},
		{"50%", "10%", 225, 45},
		{"1in", "10%", 100, 45},
		{nullptr, "30", 450, 30},
		{"30", nullptr, 30, 450},
		{nullptr, nullptr, 450, 450},
		{"100.5", "10", 101, 10},
		{"100.49", "10", 100, 10},
		{"10", "10.5", 10, 11},
	};

	for (const auto &c : cases) {
		std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\"";
		if (c.width)
			text += std::string(" width=\"") + c.width + "\"";
		if (c.height)
			text += std::string(" height=\"") + c.height + "\"";
		const std::string vw = std::to_string(c.expected_width);
		const std::string vh = std::to_string(c.expected_height);
		text += " viewBox=\"0 0 " + vw + " " + vh + "\"><rect width=\"" + vw +
			"\" height=\"" + vh + "\" fill=\"#ff0000\"/></svg>";
		SCOPED_TRACE(text);

		tovik_svg_t *svg = svg_from(text);
		SDL_Surface *surface = tovik_svg_render(svg, c.expected_width, c.expected_height);
		int wrong = 0;
		for (int y = 0; y < surface->h; y++)
			for (int x = 0; x < surface->w; x++)
				wrong += pixel(surface, x, y) != opaque_red;
		EXPECT_EQ(wrong, 0);
		SDL_FreeSurface(surface);
		tovik_svg_free(svg);
	}
}

/* Without a viewBox one user unit is one intrinsic pixel: two one-unit
 * squares mark the first and the last pixel when the absolute size is right. */
TEST(SvgIntrinsicSize, AbsoluteSizeWithoutViewBox)
{
	const struct {
		const char *width, *height;
		int expected_width, expected_height;
	} cases[] = {
		{"120", "80", 120, 80},
		{"2in", "1.5in", 200, 150},
		{"72pt", "6pc", 100, 100},
		{"10em", "5em", 120, 60},
	};

	for (const auto &c : cases) {
		const std::string text =
			std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + c.width +
			"\" height=\"" + c.height + "\"><rect width=\"1\" height=\"1\" " +
			"fill=\"#ff0000\"/><rect x=\"" + std::to_string(c.expected_width - 1) +
			"\" y=\"" + std::to_string(c.expected_height - 1) +
			"\" width=\"1\" height=\"1\" fill=\"#ff0000\"/></svg>";
		SCOPED_TRACE(text);
		tovik_svg_t *svg = svg_from(text);
		SDL_Surface *surface = tovik_svg_render(svg, c.expected_width, c.expected_height);
		const int right = c.expected_width - 1, bottom = c.expected_height - 1;

		EXPECT_EQ(pixel(surface, 0, 0), opaque_red);
		EXPECT_EQ(pixel(surface, 1, 0), transparent);
		EXPECT_EQ(pixel(surface, 0, 1), transparent);
		EXPECT_EQ(pixel(surface, right, bottom), opaque_red);
		EXPECT_EQ(pixel(surface, right - 1, bottom), transparent);
		EXPECT_EQ(pixel(surface, right, bottom - 1), transparent);
		SDL_FreeSurface(surface);
		tovik_svg_free(svg);
	}
}

/* The same picture from a plain and a gzip-compressed file. */
TEST(SvgFile, PlainAndGzipFilesLoad)
{
	for (const char *file : {"tests/data/svg-plain.svg", "tests/data/svg-gzipped.svg"}) {
		SCOPED_TRACE(file);
		tovik_svg_t *svg = tovik_svg_new_file(file);
		SDL_Surface *surface = tovik_svg_render(svg, 40, 20);

		EXPECT_EQ(pixel(surface, 0, 0), opaque_red);
		EXPECT_EQ(pixel(surface, 9, 9), opaque_red);
		EXPECT_EQ(pixel(surface, 10, 0), opaque_blue);
		EXPECT_EQ(pixel(surface, 9, 10), opaque_blue);
		EXPECT_EQ(pixel(surface, 39, 19), opaque_blue);
		SDL_FreeSurface(surface);
		tovik_svg_free(svg);
	}
}

TEST(SvgBuffer, BufferIsNotReferredToAfterParsing)
{
	std::vector<char> buf;
	const std::string text = filled_document("4", "4", 4, 4);
	buf.assign(text.begin(), text.end());
	tovik_svg_t *svg = tovik_svg_new_buffer(buf.data(), buf.size());

	std::fill(buf.begin(), buf.end(), 'x');
	buf.clear();
	buf.shrink_to_fit();
	SDL_Surface *surface = tovik_svg_render(svg, 4, 4);
	EXPECT_EQ(pixel(surface, 0, 0), opaque_red);
	EXPECT_EQ(pixel(surface, 3, 3), opaque_red);
	SDL_FreeSurface(surface);
	tovik_svg_free(svg);
}

TEST(SvgRender, ZeroSizeGivesSurfaceWithoutPixels)
{
	tovik_svg_t *svg = svg_from(filled_document("10", "10", 10, 10));
	const int sizes[][2] = {{0, 10}, {10, 0}, {0, 0}};

	for (const auto &size : sizes) {
		SDL_Surface *surface = tovik_svg_render(svg, size[0], size[1]);
		EXPECT_EQ(surface->w, size[0]);
		EXPECT_EQ(surface->h, size[1]);
		EXPECT_EQ(surface->pixels, nullptr);
		SDL_FreeSurface(surface);
	}
	tovik_svg_free(svg);
}

/* Documents and sizes that cairo cannot draw leave the surface transparent
 * and say nothing. */
TEST(SvgRender, DegenerateDocumentsAndHugeSizesStayTransparentAndQuiet)
{
	struct {
		const char *width, *height;
		int request_width, request_height;
	} cases[] = {
		{"0", "10", 20, 10},
		{"10", "0", 20, 10},
		{"0", "0", 20, 10},
		{"10", "10", 40000, 10},
	};

	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at "
						<< c.request_width << "x" << c.request_height);
		tovik_svg_t *svg = svg_from(filled_document(c.width, c.height, 10, 10));
		testing::internal::CaptureStderr();
		SDL_Surface *surface = tovik_svg_render(svg, c.request_width, c.request_height);
		const std::string said = testing::internal::GetCapturedStderr();

		EXPECT_EQ(said, "");
		EXPECT_EQ(surface->w, c.request_width);
		EXPECT_EQ(surface->h, c.request_height);
		EXPECT_TRUE(all_transparent(surface));
		SDL_FreeSurface(surface);
		tovik_svg_free(svg);
	}
}

TEST(SvgDeathTest, MissingFileNamesThePathAndTheCause)
{
	EXPECT_EXIT(tovik_svg_new_file("tests/data/no-such-picture.svg"), ExitedWithCode(1),
		    "Fatal error: Unable to parse \"tests/data/no-such-picture\\.svg\"; "
		    ".*No such file or directory\n$");
}

TEST(SvgDeathTest, UnparsableFileNamesThePath)
{
	EXPECT_EXIT(tovik_svg_new_file("tests/CMakeLists.txt"), ExitedWithCode(1),
		    "Fatal error: Unable to parse \"tests/CMakeLists\\.txt\"; "
		    "XML parse error: .+[^\n]\n$");
}

TEST(SvgDeathTest, UnparsableBufferSaysWhy)
{
	const struct {
		const char *text;
		size_t count;
	} cases[] = {
		{"<svg", 4},
		{"hello", 5},
		{"", 0},
		{"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", 10},
	};

	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EXIT(tovik_svg_new_buffer(c.text, c.count), ExitedWithCode(1),
			    "Fatal error: Unable to parse svg buffer; XML parse error: .+[^\n]\n$");
	}
}

/* librsvg refuses to make a handle at all, without saying why, for a null
 * path; that is reported apart from a document that failed to parse. */
TEST(SvgDeathTest, NoHandleAtAll)
{
	EXPECT_EXIT(tovik_svg_new_file(nullptr), ExitedWithCode(1),
		    "Fatal error: Unable to create svg-cairo context; librsvg made no document\n$");
}

TEST(SvgDeathTest, NegativeSizeEndsInTheRasterizer)
{
	tovik_svg_t *svg = svg_from(filled_document("10", "10", 10, 10));

	EXPECT_EXIT(tovik_svg_render(svg, -1, 10), ExitedWithCode(1),
		    "Fatal error: Unable to create sdl surface; .+\n$");
	EXPECT_EXIT(tovik_svg_render(svg, 10, -1), ExitedWithCode(1),
		    "Fatal error: Unable to create sdl surface; .+\n$");
	tovik_svg_free(svg);
}

} // namespace
