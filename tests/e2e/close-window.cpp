// Closes a window the way a window manager's close button does: it sends the
// window a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. Like a window
// manager, it first checks that the window takes part in that protocol.
//
// usage: e2e-close-window WINDOW-ID   (on the display named by $DISPLAY)

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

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

} // namespace

int main(int argc, char **argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
		return 2;
	}
	char *end = nullptr;
	const Window window = std::strtoul(argv[1], &end, 0);
	if (*argv[1] == '\0' || *end != '\0') {
		std::fprintf(stderr, "%s: not a window id: %s\n", argv[0], argv[1]);
		return 2;
	}

	Display *display = XOpenDisplay(nullptr);
	if (!display) {
		std::fprintf(stderr, "%s: cannot open display\n", argv[0]);
		return 1;
	}

	const Atom wm_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
	const Atom wm_delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
	if (!takes_delete_window(display, window, wm_delete_window)) {
		std::fprintf(stderr, "%s: window 0x%lx does not take WM_DELETE_WINDOW\n", argv[0], window);
		XCloseDisplay(display);
		return 1;
	}

	XEvent ev = {};
	ev.xclient.type = ClientMessage;
	ev.xclient.window = window;
	ev.xclient.message_type = wm_protocols;
	ev.xclient.format = 32;
	ev.xclient.data.l[0] = static_cast<long>(wm_delete_window);
	ev.xclient.data.l[1] = CurrentTime;
	const Status sent = XSendEvent(display, window, False, NoEventMask, &ev);
	XSync(display, False);
	XCloseDisplay(display);
	if (!sent) {
		std::fprintf(stderr, "%s: could not send to window 0x%lx\n", argv[0], window);
		return 1;
	}
	return 0;
}
