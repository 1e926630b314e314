#include "tovik-svg.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <cairo.h>
#include <librsvg/rsvg.h>

struct tovik_svg {
	RsvgHandle *rsvg_handle; /* the parsed document, owned */
	unsigned int width;      /* intrinsic size in whole pixels */
	unsigned int height;
};

namespace {

/* Physical units in a document are resolved at this resolution. */
constexpr double svg_dpi = 100.0;

/* A percentage (or a missing width or height, which counts as 100%) is taken
 * of this many pixels. */
constexpr double svg_percent_base = 450.0;

/* librsvg's default font size, in pixels, for lengths in em and ex. */
constexpr double svg_font_size = 12.0;

/* One length of the root element in pixels, not yet rounded. */
double length_to_pixels(const RsvgLength *length)
{
	switch (length->unit) {
	case RSVG_UNIT_PERCENT:
		return length->length * svg_percent_base;
	case RSVG_UNIT_EM:
		return length->length * svg_font_size;
	case RSVG_UNIT_EX:
		return length->length * svg_font_size * 0.5;
	case RSVG_UNIT_IN:
		return length->length * svg_dpi;
	case RSVG_UNIT_CM:
		return length->length * svg_dpi / 2.54;
	case RSVG_UNIT_MM:
		return length->length * svg_dpi / 25.4;
	case RSVG_UNIT_PT:
		return length->length * svg_dpi / 72.0;
	case RSVG_UNIT_PC:
		return length->length * svg_dpi / 6.0;
	case RSVG_UNIT_PX:
	default:
		return length->length;
	}
}

/* Rounds half up to whole pixels; nothing below 0 or past UINT_MAX. */
unsigned int round_pixels(double pixels)
{
	const double whole = std::floor(pixels + 0.5);

	if (!(whole > 0.0))
		return 0;
	if (whole >= 4294967295.0)
		return 4294967295u;
	return static_cast<unsigned int>(whole);
}

/* The document's intrinsic size: librsvg's own conversion when both lengths
 * are absolute (it knows the root's font size), else length by length. A
 * missing width or height comes back from librsvg as 100%. */
void svg_intrinsic_size(RsvgHandle *handle, unsigned int *res_width, unsigned int *res_height)
{
	gboolean has_width, has_height, has_viewbox;
	RsvgLength width, height;
	RsvgRectangle viewbox;
	double pixel_width, pixel_height;

	if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &pixel_width, &pixel_height)) {
		rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &width, &has_height,
						     &height, &has_viewbox, &viewbox);
		pixel_width = length_to_pixels(&width);
		pixel_height = length_to_pixels(&height);
	}
	*res_width = round_pixels(pixel_width);
	*res_height = round_pixels(pixel_height);
}

/* Hands librsvg's error text to SDL, without the trailing line break that
 * some of its parser messages carry. */
void set_sdl_error(const GError *error)
{
	if (!error) {
		SDL_SetError("librsvg made no document");
		return;
	}
	size_t length = strlen(error->message);
	while (length > 0 && (error->message[length - 1] == '\n' || error->message[length - 1] == '\r'))
		length--;
	SDL_SetError("%.*s", static_cast<int>(length), error->message);
}

tovik_svg_t *svg_alloc(void)
{
	tovik_svg_t *svg = static_cast<tovik_svg_t *>(calloc(1, sizeof(*svg)));

	if (!svg) {
		SDL_OutOfMemory();
		SDL_Log("Fatal error: Unable to create svg; %s\n", SDL_GetError());
		exit(1);
	}
	return svg;
}

/* Takes over a freshly parsed handle. librsvg parses as it creates the
 * handle: a failure with an error is the input's fault; one without any is
 * librsvg refusing to make a handle at all. */
bool svg_adopt(tovik_svg_t *svg, RsvgHandle *handle, GError *error)
{
	if (!handle && !error) {
		set_sdl_error(nullptr);
		SDL_Log("Fatal error: Unable to create svg-cairo context; %s\n", SDL_GetError());
		exit(1);
	}
	if (!handle) {
		set_sdl_error(error);
		g_error_free(error);
		return false;
	}
	rsvg_handle_set_dpi(handle, svg_dpi);
	svg->rsvg_handle = handle;
	svg_intrinsic_size(handle, &svg->width, &svg->height);
	return true;
}

/* The offset that centres a drawn length in size pixels, with a quarter-pixel
 * bias; 0 when half a pixel or less is spare. A drawn length that is not a
 * number (a degenerate document) gets 0: cairo then refuses the scale anyway. */
double centre_offset(int size, double drawn)
{
	const double whole = std::trunc(drawn + 0.5);

	if (!std::isfinite(whole))
		return 0.0;
	if (size > whole)
		return ((size - drawn) + 0.5) * 0.5;
	return 0.0;
}

} // namespace

tovik_svg_t *tovik_svg_new_file(const char *file)
{
	tovik_svg_t *svg = svg_alloc();
	GError *error = nullptr;
	RsvgHandle *handle = rsvg_handle_new_from_file(file, &error);

	if (!svg_adopt(svg, handle, error)) {
		SDL_Log("Fatal error: Unable to parse \"%s\"; %s\n", file, SDL_GetError());
		exit(1);
	}
	return svg;
}

tovik_svg_t *tovik_svg_new_buffer(const char *buf, size_t count)
{
	tovik_svg_t *svg = svg_alloc();
	GError *error = nullptr;
	RsvgHandle *handle =
		rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(buf), count, &error);

	if (!svg_adopt(svg, handle, error)) {
		SDL_Log("Fatal error: Unable to parse svg buffer; %s\n", SDL_GetError());
		exit(1);
	}
	return svg;
}

SDL_Surface *tovik_svg_render(tovik_svg_t *svg, int width, int height)
{
	const double svg_width = svg->width;
	const double svg_height = svg->height;

	SDL_Surface *sdl_surface =
		SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
	if (!sdl_surface) {
		SDL_Log("Fatal error: Unable to create sdl surface; %s\n", SDL_GetError());
		exit(1);
	}
	/* An empty picture has no pixel memory to draw into. */
	if (!sdl_surface->pixels)
		return sdl_surface;

	/* cairo draws straight into SDL's zero-filled, transparent pixels. */
	cairo_surface_t *cairo_surface = cairo_image_surface_create_for_data(
		static_cast<unsigned char *>(sdl_surface->pixels), CAIRO_FORMAT_ARGB32, width, height,
		sdl_surface->pitch);
	cairo_t *cairo = cairo_create(cairo_surface);

	/* Fit the whole document, the smaller scale winning (the vertical one
	 * on a tie or when either is not a number), then centre it. */
	const double xscale = static_cast<double>(width) / svg_width;
	const double yscale = static_cast<double>(height) / svg_height;
	const double scale = yscale > xscale ? xscale : yscale;
	const double tx = centre_offset(width, svg_width * scale);
	const double ty = centre_offset(height, svg_height * scale);

	cairo_translate(cairo, tx, ty);
	cairo_scale(cairo, scale, scale);

	/* A document without area has nothing to show (librsvg would still
	 * draw its content), and a surface or transformation that cairo refused
	 * draws nothing (librsvg would only complain about it). */
	if (svg->width > 0 && svg->height > 0 && cairo_status(cairo) == CAIRO_STATUS_SUCCESS) {
		const RsvgRectangle viewport = {0.0, 0.0, svg_width, svg_height};
		rsvg_handle_render_document(svg->rsvg_handle, cairo, &viewport, nullptr);
	}

	cairo_surface_flush(cairo_surface);
	cairo_surface_destroy(cairo_surface);
	cairo_destroy(cairo);
	return sdl_surface;
}

void tovik_svg_free(tovik_svg_t *svg)
{
	g_object_unref(svg->rsvg_handle);
	free(svg);
}
