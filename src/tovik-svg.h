#ifndef TOVIK_TOVIK_SVG_H
#define TOVIK_TOVIK_SVG_H

#include <stddef.h>

#include <SDL.h>

/*
 * A parsed SVG document and its rasterizer. Every failure ends the process
 * with one log line and status 1, so nothing here returns null.
 */

typedef struct tovik_svg tovik_svg_t;

/* Parses the SVG file at file (plain or gzip-compressed). */
tovik_svg_t *tovik_svg_new_file(const char *file);

/* Parses count bytes of SVG text at buf; buf is not referred to afterwards. */
tovik_svg_t *tovik_svg_new_buffer(const char *buf, size_t count);

/* Draws svg, scaled to fit and centred, into a new transparent ARGB8888
 * surface of width by height pixels, which the caller frees. */
SDL_Surface *tovik_svg_render(tovik_svg_t *svg, int width, int height);

/* Frees svg, which must not be null. */
void tovik_svg_free(tovik_svg_t *svg);

#endif
