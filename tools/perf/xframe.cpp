// xframe: watches a program's start-up from outside, on an X display.
//
//   xframe [-t TIMEOUT_S] [-n TITLE] -- PROGRAM [ARGS...]
//
// Paints the root window a colour that nothing draws (magenta), starts the
// program, and prints, in milliseconds after the fork:
//
//   map=<ms> frame=<ms>
//
// map:   a top-level window titled TITLE was first mapped (a window shows);
// frame: every pixel of the program's mapped window differs from the root's
//        colour, that is the program has presented a frame over the whole
//        window (a window whose background is None shows what lay under it
//        until then).
//
// The program's own output goes to standard error. Then it asks the program to quit with SIGTERM (SDL turns it into SDL_QUIT)
// and waits for it. Exit status: 0 when both times were seen, 1 on a time-out
// or when the program ended first, 2 on a usage error. Run it on a display
// without a window manager (a bare Xvfb), so that the window is a child of
// the root.
//
// Build: g++ -O2 -o xframe xframe.cpp -lX11

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr unsigned long root_rgb = 0xff00ff; // magenta: no picture of the game uses it
constexpr long poll_ns = 500 * 1000;         // between two looks at the window's pixels

double now_ms()
{
	timespec ts;
	clock_gettime(CLOCK_MONOTONIC, &ts);
	return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void sleep_ns(long ns)
{
	timespec ts{0, ns};
	nanosleep(&ts, nullptr);
}

bool has_title(Display *dpy, Window win, const char *title)
{
	char *name = nullptr;
	bool same = false;
	if (XFetchName(dpy, win, &name) && name) {
		same = std::strcmp(name, title) == 0;
		XFree(name);
	}
	return same;
}

int ignore_errors(Display *, XErrorEvent *)
{
	return 0; // the window may go away between two requests
}

// Whether no pixel of the window still shows the root's colour.
bool fully_drawn(Display *dpy, Window win)
{
	XWindowAttributes wa;
	if (!XGetWindowAttributes(dpy, win, &wa) || wa.map_state != IsViewable)
		return false;
	XImage *img = XGetImage(dpy, win, 0, 0, wa.width, wa.height, AllPlanes, ZPixmap);
	if (!img)
		return false;
	bool drawn = true;
	for (int y = 0; y < wa.height && drawn; y++) {
		if (img->bits_per_pixel == 32) {
			const auto *row = reinterpret_cast<const uint32_t *>(img->data + y * img->bytes_per_line);
			for (int x = 0; x < wa.width && drawn; x++)
				drawn = (row[x] & 0xffffff) != root_rgb;
		} else {
			for (int x = 0; x < wa.width && drawn; x++)
				drawn = (XGetPixel(img, x, y) & 0xffffff) != root_rgb;
		}
	}
	XDestroyImage(img);
	return drawn;
}

void paint_root(Display *dpy)
{
	const Window root = DefaultRootWindow(dpy);
	Colormap cmap = DefaultColormap(dpy, DefaultScreen(dpy));
	XColor colour{};
	colour.red = 0xffff;
	colour.blue = 0xffff;
	colour.flags = DoRed | DoGreen | DoBlue;
	XAllocColor(dpy, cmap, &colour);
	XSetWindowBackground(dpy, root, colour.pixel);
	XClearWindow(dpy, root);
	XSync(dpy, False);
}

} // namespace

int main(int argc, char **argv)
{
	double timeout_s = 10;
	const char *title = "tovik";
	int opt;
	while ((opt = getopt(argc, argv, "t:n:")) != -1) {
		if (opt == 't')
			timeout_s = std::atof(optarg);
		else if (opt == 'n')
			title = optarg;
		else
			return 2;
	}
	if (optind >= argc) {
		std::fprintf(stderr, "usage: xframe [-t TIMEOUT_S] [-n TITLE] -- PROGRAM [ARGS...]\n");
		return 2;
	}

	Display *dpy = XOpenDisplay(nullptr);
	if (!dpy) {
		std::fprintf(stderr, "xframe: cannot open display\n");
		return 2;
	}
	XSetErrorHandler(ignore_errors);
	paint_root(dpy);
	XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
	XSync(dpy, False);

	const double t0 = now_ms();
	const pid_t pid = fork();
	if (pid == 0) {
		dup2(2, 1); // only the figures go to our standard output
		execvp(argv[optind], argv + optind);
		std::perror("xframe: exec");
		_exit(127);
	}

	Window win = 0;
	double t_map = -1, t_frame = -1;
	int status = 0;
	bool ended = false;
	while (t_frame < 0 && now_ms() - t0 < timeout_s * 1e3) {
		if (waitpid(pid, &status, WNOHANG) == pid) {
			ended = true;
			break;
		}
		while (XPending(dpy)) {
			XEvent ev;
			XNextEvent(dpy, &ev);
			// SDL may map a window, then make it anew for OpenGL: the
			// first map counts for "shows", the latest window for frames.
			if (ev.type == MapNotify && has_title(dpy, ev.xmap.window, title)) {
				if (t_map < 0)
					t_map = now_ms() - t0;
				win = ev.xmap.window;
			} else if ((ev.type == UnmapNotify && ev.xunmap.window == win) ||
				   (ev.type == DestroyNotify && ev.xdestroywindow.window == win)) {
				win = 0;
			}
		}
		if (win && fully_drawn(dpy, win))
			t_frame = now_ms() - t0;
		else
			sleep_ns(poll_ns);
	}

	if (!ended) {
		kill(pid, SIGTERM);
		waitpid(pid, &status, 0);
	}
	XCloseDisplay(dpy);
	if (t_map < 0 || t_frame < 0) {
		std::fprintf(stderr, "xframe: %s (map=%.1f frame=%.1f)\n",
			     ended ? "the program ended first" : "timed out", t_map, t_frame);
		return 1;
	}
	std::printf("map=%.1f frame=%.1f\n", t_map, t_frame);
	return 0;
}
