#ifndef TOVIK_BENCH_RSVG_ALONE_H
#define TOVIK_BENCH_RSVG_ALONE_H

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

/* The yardstick for the game's rasterizer: librsvg alone drawing handle,
 * fitted by itself, into a new plain cairo image surface of width by height. */
inline void rsvg_alone_render(RsvgHandle *handle, int width, int height)
{
	const RsvgRectangle viewport = {0.0, 0.0, static_cast<double>(width),
					static_cast<double>(height)};
	cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
	cairo_t *cairo = cairo_create(surface);
	rsvg_handle_render_document(handle, cairo, &viewport, nullptr);
	cairo_surface_flush(surface);
	benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
	cairo_destroy(cairo);
	cairo_surface_destroy(surface);
}

#endif
