/*
 * Records, in call order, the SDL calls the stage makes: the linker sends each wrapped call here,
 * where it is logged into spy_log and then, unless a failure mode is set, passed to SDL through
 * its real_ name. The anonymous-namespace state decides whether the output-size query answers from
 * SDL, from a fixed size or with a failure, and whether clearing fails; spy_reset empties the log
 * and restores both. The render and free callbacks log into the same vector, and spy_output builds
 * a software renderer and stage, resetting the spy before and after.
 */
#include "stage_spy.h"

#include <gtest/gtest.h>

#include <cmath>

std::vector<spy_call> spy_log;

namespace {

// real forwards the size query to SDL, fixed answers with output_width by output_height, failing
// writes junk and returns an error.
enum class output_mode { real, fixed, failing };

output_mode output = output_mode::real;
// Read only in fixed mode; spy_reset leaves them as they are, which is harmless because it also
// leaves fixed mode.
int output_width, output_height;
// Null lets clears through; otherwise each clear fails with this text. Only the pointer is kept,
// so the text must outlive the failing calls.
const char *clear_error = nullptr;

} // namespace

/* The linker sends the stage's SDL calls to the wrap_ functions below and
 * lets them reach SDL's own through the real_ names. */
extern "C" {
int real_get_output_size(SDL_Renderer *, int *, int *) __asm__("__real_SDL_GetRendererOutputSize");
int real_render_clear(SDL_Renderer *) __asm__("__real_SDL_RenderClear");
int real_set_alpha_mod(SDL_Texture *, Uint8) __asm__("__real_SDL_SetTextureAlphaMod");
int real_render_copy(SDL_Renderer *, SDL_Texture *, const SDL_Rect *, const SDL_Rect *)
	__asm__("__real_SDL_RenderCopy");
int real_render_copy_ex(SDL_Renderer *, SDL_Texture *, const SDL_Rect *, const SDL_Rect *, double,
			const SDL_Point *, SDL_RendererFlip) __asm__("__real_SDL_RenderCopyEx");
void real_destroy_texture(SDL_Texture *) __asm__("__real_SDL_DestroyTexture");

int wrap_get_output_size(SDL_Renderer *, int *, int *) __asm__("__wrap_SDL_GetRendererOutputSize");
int wrap_render_clear(SDL_Renderer *) __asm__("__wrap_SDL_RenderClear");
int wrap_set_alpha_mod(SDL_Texture *, Uint8) __asm__("__wrap_SDL_SetTextureAlphaMod");
int wrap_render_copy(SDL_Renderer *, SDL_Texture *, const SDL_Rect *, const SDL_Rect *)
	__asm__("__wrap_SDL_RenderCopy");
int wrap_render_copy_ex(SDL_Renderer *, SDL_Texture *, const SDL_Rect *, const SDL_Rect *, double,
			const SDL_Point *, SDL_RendererFlip) __asm__("__wrap_SDL_RenderCopyEx");
void wrap_destroy_texture(SDL_Texture *) __asm__("__wrap_SDL_DestroyTexture");
}

int wrap_get_output_size(SDL_Renderer *renderer, int *w, int *h)
{
	// Neither the fixed nor the failing case reaches SDL, so a fixed size is reported even if it
	// differs from the surface's.
	switch (output) {
	case output_mode::fixed:
		*w = output_width;
		*h = output_height;
		return 0;
	case output_mode::failing:
		*w = 12345;
		*h = -6789;
		// SDL_SetError returns -1, so the caller sees a failure and must not trust w and h, which
		// now hold 12345 and -6789.
		return SDL_SetError("no output size");
	case output_mode::real:
		break;
	}
	return real_get_output_size(renderer, w, h);
}

int wrap_render_clear(SDL_Renderer *renderer)
{
	// Logged before the failure check, so a failed clear still counts in the log.
	spy_log.push_back({.kind = spy_kind::clear});
	if (clear_error)
		return SDL_SetError("%s", clear_error);
	return real_render_clear(renderer);
}

int wrap_set_alpha_mod(SDL_Texture *texture, Uint8 alpha)
{
	spy_log.push_back({.kind = spy_kind::alpha_mod, .texture = texture, .value = double(alpha)});
	return real_set_alpha_mod(texture, alpha);
}

int wrap_render_copy(SDL_Renderer *renderer, SDL_Texture *texture, const SDL_Rect *src,
		     const SDL_Rect *dst)
{
	EXPECT_EQ(src, nullptr);
	// dst is dereferenced unchecked, so every copy made by the stage must pass a destination
	// rectangle.
	spy_log.push_back({.kind = spy_kind::copy, .texture = texture, .rect = *dst});
	return real_render_copy(renderer, texture, src, dst);
}

int wrap_render_copy_ex(SDL_Renderer *renderer, SDL_Texture *texture, const SDL_Rect *src,
			const SDL_Rect *dst, double angle, const SDL_Point *centre,
			SDL_RendererFlip flip)
{
	EXPECT_EQ(src, nullptr);
	// The centre is kept only as whether it was null; its coordinates are not recorded.
	spy_log.push_back({.kind = spy_kind::copy_ex,
			   .texture = texture,
			   .rect = *dst,
			   .value = angle,
			   .centre_null = centre == nullptr,
			   .flip = flip});
	/* SDL's software renderer crashes on a NaN angle; the call is only recorded */
	if (std::isnan(angle))
		return SDL_SetError("NaN angle");
	return real_render_copy_ex(renderer, texture, src, dst, angle, centre, flip);
}

void wrap_destroy_texture(SDL_Texture *texture)
{
	// Logged before destruction, so the recorded pointer is only good for comparing addresses
	// afterwards.
	spy_log.push_back({.kind = spy_kind::destroy, .texture = texture});
	real_destroy_texture(texture);
}

void spy_reset()
{
	spy_log.clear();
	output = output_mode::real;
	clear_error = nullptr;
}

std::vector<spy_call> spy_calls(spy_kind kind)
{
	std::vector<spy_call> calls;
	for (const spy_call &call : spy_log)
		if (call.kind == kind)
			calls.push_back(call);
	return calls;
}

std::vector<void *> spy_objects(spy_kind kind)
{
	std::vector<void *> objects;
	for (const spy_call &call : spy_log)
		if (call.kind == kind)
			objects.push_back(call.object);
	return objects;
}

void spy_set_output_size(int w, int h)
{
	output = output_mode::fixed;
	output_width = w;
	output_height = h;
}

void spy_fail_output_size()
{
	output = output_mode::failing;
}

void spy_fail_clear(const char *error)
{
	clear_error = error;
}

int spy_render(SDL_Renderer *renderer, void *object, int width, int height, SDL_Texture **texture)
{
	// texture is the slot on entry and made the slot on return: an empty slot and 239 by 90 give a
	// new texture in made, while a zero width leaves both null.
	spy_call call{.kind = spy_kind::render, .object = object, .texture = *texture};
	call.rect = {0, 0, width, height};
	if (!*texture && width > 0 && height > 0) {
		*texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
					     SDL_TEXTUREACCESS_STATIC, width, height);
		EXPECT_NE(*texture, nullptr) << SDL_GetError();
	}
	call.made = *texture;
	spy_log.push_back(call);
	return 0;
}

int spy_render_nothing(SDL_Renderer *, void *object, int width, int height, SDL_Texture **texture)
{
	spy_call call{.kind = spy_kind::render, .object = object, .texture = *texture};
	call.rect = {0, 0, width, height};
	call.made = *texture;
	// The value 1 and the -1 result tell this callback's entries apart from spy_render's, which
	// logs 0 and returns 0.
	call.value = 1.0;
	spy_log.push_back(call);
	return -1;
}

void spy_free(void *object)
{
	spy_log.push_back({.kind = spy_kind::free_object, .object = object});
}

spy_output::spy_output(int width, int height)
{
	// Resetting first keeps failure modes and log entries from an earlier test out of this one.
	spy_reset();
	surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
	EXPECT_NE(surface, nullptr) << SDL_GetError();
	renderer = SDL_CreateSoftwareRenderer(surface);
	EXPECT_NE(renderer, nullptr) << SDL_GetError();
	stage = stage_new(renderer, SPY_ASPECT_RATIO);
	EXPECT_NE(stage, nullptr);
}

spy_output::~spy_output()
{
	// Released in reverse order of creation, stage before its renderer and renderer before its
	// surface; the log is emptied afterwards.
	stage = stage_free(stage);
	SDL_DestroyRenderer(renderer);
	SDL_FreeSurface(surface);
	spy_reset();
}
