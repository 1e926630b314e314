// Does for the end-to-end sessions what xdotool cannot, on the display named
// by $DISPLAY: sends a window X events, or sets the screen's background.
//
//   e2e-xsend close WINDOW-ID
//       Closes the window the way a window manager's close button does: sends
//       it a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW, after
//       checking, as a window manager does, that the window takes part in
//       that protocol.
//
//   e2e-xsend early-presses NAME SECONDS
//       Waits for a window called NAME to be created and, from that moment on,
//       mapped or not, sends it key presses (Return, space) and mouse button
//       presses for SECONDS: input that comes while the window is still
//       opening. Prints the first such window's id.
//
//   e2e-xsend root white|black
//       Gives the screen (the root window) that background and repaints it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

bool takes_delete_window(Display *display, Window window, Atom delete_window)
{
	Atom *protocols = nullptr;
	int count = 0;
	bool found = false;

	if (!XGetWMProtocols(display, window, &protocols, &count))
		return false;
	for (int i = 0; i < count; i++)
		found = found || protocols[i] == delete_window;
	XFree(protocols);
	return found;
}

int close_window(Display *display, Window window)
{
	const Atom wm_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
	const Atom wm_delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
	if (!takes_delete_window(display, window, wm_delete_window)) {
		std::fprintf(stderr, "e2e-xsend: window 0x%lx does not take WM_DELETE_WINDOW\n", window);
		return 1;
	}

	XEvent ev = {};
	ev.xclient.type = ClientMessage;
	ev.xclient.window = window;
	ev.xclient.message_type = wm_protocols;
	ev.xclient.format = 32;
	ev.xclient.data.l[0] = static_cast<long>(wm_delete_window);
	ev.xclient.data.l[1] = CurrentTime;
	if (!XSendEvent(display, window, False, NoEventMask, &ev)) {
		std::fprintf(stderr, "e2e-xsend: could not send to window 0x%lx\n", window);
		return 1;
	}
	XSync(display, False);
	return 0;
}

// Adds the windows below root whose WM_NAME is name to found; returns how
// many windows found holds.
size_t find_named(Display *display, Window root, const char *name, std::vector<Window> &found)
{
	Window parent_unused, *children = nullptr;
	unsigned int count = 0;

	if (!XQueryTree(display, root, &root, &parent_unused, &children, &count))
		return found.size();
	for (unsigned int i = 0; i < count; i++) {
		char *window_name = nullptr;
		if (XFetchName(display, children[i], &window_name) && window_name) {
			if (std::strcmp(window_name, name) == 0)
				found.push_back(children[i]);
			XFree(window_name);
		}
		find_named(display, children[i], name, found);
	}
	if (children)
		XFree(children);
	return found.size();
}

// Sends one press and release of a key or (when keycode is 0) of button 1.
void press(Display *display, Window window, unsigned int keycode)
{
	XEvent ev = {};
	const bool key = keycode != 0;
	for (int type : {key ? KeyPress : ButtonPress, key ? KeyRelease : ButtonRelease}) {
		ev = {};
		ev.type = type;
		ev.xany.window = window;
		if (key) {
			ev.xkey.root = DefaultRootWindow(display);
			ev.xkey.x = ev.xkey.y = 100;
			ev.xkey.same_screen = True;
			ev.xkey.keycode = keycode;
			ev.xkey.time = CurrentTime;
		} else {
			ev.xbutton.root = DefaultRootWindow(display);
			ev.xbutton.x = ev.xbutton.y = 100;
			ev.xbutton.same_screen = True;
			ev.xbutton.button = Button1;
			ev.xbutton.time = CurrentTime;
		}
		const long mask = key ? (type == KeyPress ? KeyPressMask : KeyReleaseMask)
				      : (type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
		XSendEvent(display, window, True, mask, &ev);
	}
}

int early_presses(Display *display, const char *name, double seconds)
{
	const auto wait_until = clock_type::now() + std::chrono::seconds(30);
	std::vector<Window> windows;
	while (!find_named(display, DefaultRootWindow(display), name, windows)) {
		if (clock_type::now() > wait_until) {
			std::fprintf(stderr, "e2e-xsend: no window called %s within 30 s\n", name);
			return 1;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	std::printf("0x%lx\n", windows.front());
	std::fflush(stdout);

	// A program may replace its first window with another one of the same
	// name (SDL does so to give it a GL visual): the presses go to every
	// window of that name, looked up afresh each time.
	const unsigned int keys[] = {
		XKeysymToKeycode(display, XK_Return),
		XKeysymToKeycode(display, XK_space),
		0, // a mouse button
	};
	const auto stop = clock_type::now() + std::chrono::duration<double>(seconds);
	for (unsigned int i = 0; clock_type::now() < stop; i++) {
		windows.clear();
		find_named(display, DefaultRootWindow(display), name, windows);
		for (Window window : windows)
			press(display, window, keys[i % 3]);
		XFlush(display);
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	XSync(display, False);
	return 0;
}

int root_background(Display *display, bool white)
{
	const int screen = DefaultScreen(display);
	const Window root = RootWindow(display, screen);
	XSetWindowBackground(display, root, white ? WhitePixel(display, screen) : BlackPixel(display, screen));
	XClearWindow(display, root);
	XSync(display, False);
	return 0;
}

int usage()
{
	std::fprintf(stderr, "usage: e2e-xsend close WINDOW-ID\n"
			     "       e2e-xsend early-presses NAME SECONDS\n"
			     "       e2e-xsend root white|black\n");
	return 2;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc < 2)
		return usage();
	const bool close = std::strcmp(argv[1], "close") == 0 && argc == 3;
	const bool early = std::strcmp(argv[1], "early-presses") == 0 && argc == 4;
	const bool root = std::strcmp(argv[1], "root") == 0 && argc == 3 &&
			  (std::strcmp(argv[2], "white") == 0 || std::strcmp(argv[2], "black") == 0);
	if (!close && !early && !root)
		return usage();

	Window window = 0;
	if (close) {
		char *end = nullptr;
		window = std::strtoul(argv[2], &end, 0);
		if (*argv[2] == '\0' || *end != '\0')
			return usage();
	}

	Display *display = XOpenDisplay(nullptr);
	if (!display) {
		std::fprintf(stderr, "e2e-xsend: cannot open display\n");
		return 1;
	}
	// A window that goes away while events are sent to it is no error here.
	XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
	const int status = close ? close_window(display, window)
			   : early ? early_presses(display, argv[2], std::atof(argv[3]))
				   : root_background(display, std::strcmp(argv[2], "white") == 0);
	XCloseDisplay(display);
	return status;
}
