// Preloaded into the game (LD_PRELOAD) by the slow-start session: making the
// renderer takes three seconds longer, as it can under valgrind or on a busy
// machine. On X11, SDL makes the game's window anew in there when the
// renderer is OpenGL, so the window that showed first goes away that late.

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

namespace {

constexpr unsigned int delay_seconds = 3;

using create_renderer_fn = SDL_Renderer *(*)(SDL_Window *, int, Uint32);

} // namespace

extern "C" SDL_Renderer *SDL_CreateRenderer(SDL_Window *window, int index, Uint32 flags)
{
	static const auto real = reinterpret_cast<create_renderer_fn>(dlsym(RTLD_NEXT, "SDL_CreateRenderer"));
	sleep(delay_seconds);
	return real(window, index, flags);
}
