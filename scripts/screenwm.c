/* The smallest window manager the test screens need. Wine hands the windows
 * it calls "managed" (those with a caption, or activated) to a window
 * manager, and each time it shows or hides one it waits, up to two seconds,
 * for the manager to mark the window's WM_STATE. On a bare Xvfb nobody
 * does, so every dialog and message box cost four seconds of waiting.
 *
 * This one does only that, and only after the fact: it watches the screen's
 * top-level windows being mapped and unmapped and marks them Normal and
 * Withdrawn. It redirects nothing: every map, move, resize and restacking
 * goes to the X server straight from Wine, as on a screen without a
 * manager, so windows stand, size and take the keyboard exactly as there.
 *
 * Native program, built by scripts/env.sh: cc -O2 screenwm.c -lX11.
 * Usage: DISPLAY=:n screenwm (runs until the display goes away; ends at once
 * where another manager runs). */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>

static Atom wmState;
static int refused;

static int ignoreErrors(Display* d, XErrorEvent* e)
{
    (void)d;
    /* Another manager holds the screen: this one is not needed. Any other
     * error is a window gone before its request was served. */
    if (e->error_code == BadAccess && e->request_code == 2 /* ChangeWindowAttributes */) refused = 1;
    return 0;
}

static void setState(Display* d, Window w, long state)
{
    long data[2] = {state, None};
    XChangeProperty(d, w, wmState, wmState, 32, PropModeReplace, (unsigned char*)data, 2);
}

int main(void)
{
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "screenwm: no display\n");
        return 1;
    }
    Window root = DefaultRootWindow(d);
    wmState = XInternAtom(d, "WM_STATE", False);
    XSetErrorHandler(ignoreErrors);
    /* Only one client may redirect the root's windows: a real manager
     * refuses this one, which then leaves the screen to it. */
    XSelectInput(d, root, SubstructureRedirectMask);
    XSync(d, False);
    if (refused) return 0;
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect)
            setState(d, e.xmap.window, NormalState);
        else if (e.type == UnmapNotify && e.xunmap.event == root)
            setState(d, e.xunmap.window, WithdrawnState);
        XFlush(d);
    }
}
