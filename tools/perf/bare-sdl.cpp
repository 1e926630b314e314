// bare-sdl: the game's start-up and frame loop with nothing in it, as a floor
// for the start-up and idle figures: SDL with audio and video, the mixer's
// audio device, an 800 by 450 resizable window titled "tovik" and a renderer
// with synchronised present, then clear and present until SDL_QUIT.
//
// Build: g++ -O2 -o bare-sdl bare-sdl.cpp $(pkg-config --cflags --libs sdl2 SDL2_mixer)

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

int main(int, char **)
{
	if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) != 0)
		return 1;
	atexit(SDL_Quit);
	if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) == -1)
		return 1;
	SDL_Window *window = SDL_CreateWindow("tovik", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
					      800, 450, SDL_WINDOW_RESIZABLE);
	if (!window)
		return 1;
	SDL_Renderer *renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
	if (!renderer)
		return 1;
	for (;;) {
		SDL_Event ev;
		while (SDL_PollEvent(&ev))
			if (ev.type == SDL_QUIT || ev.type == SDL_APP_TERMINATING)
				goto out;
		SDL_RenderClear(renderer);
		SDL_RenderPresent(renderer);
	}
out:
	SDL_DestroyRenderer(renderer);
	SDL_DestroyWindow(window);
	Mix_CloseAudio();
	return 0;
}
