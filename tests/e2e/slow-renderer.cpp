// Preloaded into the game (LD_PRELOAD) by the slow-start session: making the
// renderer takes three seconds longer, as it can under valgrind or on a busy
// machine. On X11, SDL makes the game's window anew in there when the
// renderer is OpenGL, so the window that showed first goes away that late.
// Prints the window's X id before and after, for the session to follow:
//     slow-renderer: window BEFORE became AFTER

#include <SDL.h>
#include <SDL_syswm.h>
#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

namespace {

constexpr unsigned int delay_seconds = 3;

using create_renderer_fn = SDL_Renderer *(*)(SDL_Window *, int, Uint32);

unsigned long x11_window(SDL_Window *window)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
		return 0;
	return info.info.x11.window;
}

} // namespace

extern "C" SDL_Renderer *SDL_CreateRenderer(SDL_Window *window, int index, Uint32 flags)
{
	static const auto real = reinterpret_cast<create_renderer_fn>(dlsym(RTLD_NEXT, "SDL_CreateRenderer"));
	const unsigned long before = x11_window(window);
	sleep(delay_seconds);
	SDL_Renderer *renderer = real(window, index, flags);
	std::fprintf(stderr, "slow-renderer: window %lu became %lu\n", before, x11_window(window));
	return renderer;
}
