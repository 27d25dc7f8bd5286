/* The smallest window manager the test screens need. Wine hands the windows
 * it calls "managed" (those with a caption, or activated) to a window
 * manager, and each time it shows or hides one it waits, up to two seconds,
 * for the manager to mark the window's WM_STATE. On a bare Xvfb nobody
 * does, so every dialog and message box cost four seconds of waiting.
 *
 * This manager does only that: it maps what asks to be mapped and marks it
 * Normal, marks what is withdrawn Withdrawn, and passes every move, resize
 * and restacking through as asked. No frames, no placement, no focus: the
 * windows stand and take the keyboard exactly as on a screen without one.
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
    XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    if (refused) return 0;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        switch (e.type) {
        case MapRequest:
            setState(d, e.xmaprequest.window, NormalState);
            XMapWindow(d, e.xmaprequest.window);
            break;
        case UnmapNotify:
            /* A withdrawal (the client's own unmap, or the synthetic notice
             * XWithdrawWindow sends to the root). */
            if (e.xunmap.event == root || e.xunmap.send_event) setState(d, e.xunmap.window, WithdrawnState);
            break;
        case ConfigureRequest: {
            XWindowChanges c;
            c.x = e.xconfigurerequest.x;
            c.y = e.xconfigurerequest.y;
            c.width = e.xconfigurerequest.width;
            c.height = e.xconfigurerequest.height;
            c.border_width = e.xconfigurerequest.border_width;
            c.sibling = e.xconfigurerequest.above;
            c.stack_mode = e.xconfigurerequest.detail;
            XConfigureWindow(d, e.xconfigurerequest.window, (unsigned)e.xconfigurerequest.value_mask, &c);
            break;
        }
        case CirculateRequest:
            if (e.xcirculaterequest.place == PlaceOnTop)
                XRaiseWindow(d, e.xcirculaterequest.window);
            else
                XLowerWindow(d, e.xcirculaterequest.window);
            break;
        default:
            break;
        }
        XFlush(d);
    }
}
