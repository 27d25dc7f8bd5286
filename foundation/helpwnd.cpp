// The help window (foundation/helpwnd.h): a frame with the Back and Contents
// buttons over a scrolling page that draws the laid-out page.
#include "foundation/helpwnd.h"
#include <cstring>
#include <memory>
#include <string>
#include "foundation/flfile.h"
#include "foundation/helplayout.h"
#include "foundation/helpnav.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"

// Shows one help page at a time in a single top-level window, with a history for going back. The
// frame owns a HelpView, and the page child reaches the same object through its parent. Loading
// parses the file into a HelpDoc, updates the history, then lays the words out to the page's width
// and sets the scroll range. Painting, hit testing and the focus all work from that layout, in
// page pixels offset by the scroll position. Layout and link indexes belong to the document loaded
// last, so a new document must go through showLoaded.
const char kHlpWindowClass[] = "qz_helpwnd_class";
const char kHlpPageClass[] = "qz_helppage_class";

namespace {
enum { kIdBack = 1, kIdContents = 2, kIdPage = 3 };
const int kBarHeight = 34;
const int kButtonWidth = 90;
const int kWindowWidth = 620;
const int kWindowHeight = 600;
// 4 MiB; a larger file is reported as unreadable.
const uint32_t kMaxPageBytes = 4u << 20;

// What the window shows; owned by the frame window, freed when it goes.
struct HelpView {
    HWND frame = nullptr;
    HWND page = nullptr;
    HWND backButton = nullptr;
    HelpHistory history;
    std::string contents;   // the index page
    HelpDoc doc;
    HelpLayout layout;
    std::unique_ptr<HelpFonts> fonts;
    int top = 0;            // scroll position, page pixels
    int focus = -1;         // focused link
    int pressed = -1;       // link under a held mouse button
};

// Set by hlpShowWindow and cleared when the frame gets WM_NCDESTROY, so it is also right after the
// user closes the window.
HWND g_window = nullptr;
HINSTANCE g_instance = nullptr;

// Null until frameOnCreate has succeeded and again after frameOnDestroy; both window procedures
// rely on this to fall back to the default handling.
HelpView* viewOf(HWND w) { return w ? reinterpret_cast<HelpView*>(GetWindowLongPtrA(w, GWLP_USERDATA)) : nullptr; }

std::wstring wideOf(const std::string& s)
{
    // A length of -1 makes the count include the NUL, which the resize below cuts off again. A
    // failed conversion gives an empty string.
    const int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? static_cast<size_t>(n) : 1u, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], n);
    w.resize(wcslen(w.c_str()));
    return w;
}

// The page's bytes read into doc; false when the file cannot be read.
bool readPage(const std::string& path, HelpDoc* doc)
{
    GmHandle h = flLoadFile(path.c_str(), false);
    if (!h) {
        // An empty page is read as one without text.
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
        // Both halves of the size must be zero; a file with content that failed to load is an
        // error, not an empty page.
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || data.nFileSizeLow || data.nFileSizeHigh) return false;
        *doc = HelpDoc();
        return true;
    }
    const uint32_t size = gmSize(h);
    bool ok = false;
    {
        // The inner scope ends the lock before gmFree gives the block back.
        GmLock<char> p(h);
        if (p && size <= kMaxPageBytes) {
            hlpParsePage(p.get(), size, doc);
            ok = true;
        }
    }
    gmFree(h);
    return ok;
}

int pageHeight(const HelpView* v)
{
    RECT r;
    GetClientRect(v->page, &r);
    return r.bottom;
}

// Every change of the scroll position comes through here, so top stays within the page and agrees
// with the scroll bar.
void setScroll(HelpView* v, int top)
{
    const int room = v->layout.height - pageHeight(v);
    // The order of the two tests matters. A page 1000 high in a 400 high view stops at 600; one
    // 300 high gives room = -100, which the second test lifts to 0.
    if (top > room) top = room;
    if (top < 0) top = 0;
    v->top = top;
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    // SIF_DISABLENOSCROLL greys the bar instead of hiding it when the page fits. Hiding it would
    // widen the client area and so change the width the text was laid out to.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    // The range includes its last value. With height 1000 and a page of 400 the bar stops at 999 -
    // 400 + 1 = 600, the same limit as above.
    si.nMax = v->layout.height > 0 ? v->layout.height - 1 : 0;
    si.nPage = static_cast<UINT>(pageHeight(v) > 0 ? pageHeight(v) : 0);
    si.nPos = top;
    SetScrollInfo(v->page, SB_VERT, &si, TRUE);
    InvalidateRect(v->page, nullptr, TRUE);
}

// Needed after a change of document or width. The old scroll position goes through setScroll again
// because the new layout may be shorter.
void relayout(HelpView* v)
{
    RECT r;
    GetClientRect(v->page, &r);
    HDC dc = GetDC(v->page);
    if (!dc) return;
    hlpLayoutPage(dc, *v->fonts, v->doc, r.right, &v->layout);
    ReleaseDC(v->page, dc);
    setScroll(v, v->top);
}

// Call it after doc and history have been set: the title falls back to the current page's file
// name, and the Back button follows the back list. Focus and pressed link are reset because they
// index the links of the previous document.
void showLoaded(HelpView* v)
{
    std::wstring title = v->doc.title;
    if (title.empty()) {
        const size_t slash = v->history.current.find_last_of('\\');
        title = wideOf(v->history.current.substr(slash == std::string::npos ? 0 : slash + 1));
    }
    SetWindowTextW(v->frame, title.c_str());
    EnableWindow(v->backButton, !v->history.back.empty());
    v->top = 0;
    v->focus = -1;
    v->pressed = -1;
    relayout(v);
}

// Shows the page; back: it is the page Back returned to.
bool showPage(HelpView* v, const std::string& path, bool back)
{
    HelpDoc doc;
    // Reading into a local document leaves the page on view, its links and the history as they
    // were when the file can't be read.
    if (!readPage(path, &doc)) {
        msgMessage(v->frame, ("The help page could not be read:\r\n" + path).c_str(), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    v->doc = std::move(doc);
    if (!back) hlpHistoryGo(&v->history, path);
    showLoaded(v);
    return true;
}

void goBack(HelpView* v)
{
    if (v->history.back.empty()) return;
    // hlpHistoryBack changes the history before the page is known to be readable, so a failure
    // puts this copy back.
    HelpHistory before = v->history;
    const std::string page = hlpHistoryBack(&v->history);
    if (!showPage(v, page, true)) v->history = before;
}

void followLink(HelpView* v, int link)
{
    // Also covers Enter with no link focused, where link is -1.
    if (link < 0 || link >= static_cast<int>(v->doc.links.size())) return;
    std::string target;
    switch (hlpResolveLink(v->history.current, v->doc.links[link], &target)) {
    case kHelpLinkPage: showPage(v, target, false); break;
    case kHelpLinkOutside: wndOpenUrl(v->frame, target.c_str()); break;
    default: break;
    }
}

// Moves the focus to the next (or previous) link and scrolls it into view.
void stepFocus(HelpView* v, bool forward)
{
    const int n = static_cast<int>(v->doc.links.size());
    if (n == 0) return;
    // At most one round of the links, as a link without words has no box and is passed over. With
    // three links, forward goes from -1 to 0 and from 2 to 0; backward goes from -1 or 0 to 2.
    for (int tries = 0; tries < n; ++tries) {
        v->focus = forward ? (v->focus + 1) % n : (v->focus <= 0 ? n - 1 : v->focus - 1);
        RECT box;
        if (!hlpLinkBox(v->layout, v->focus, &box)) continue;
        const int h = pageHeight(v);
        // Scrolls only when the box sticks out of the view, and leaves the margin between it and
        // the edge.
        if (box.top < v->top) setScroll(v, box.top - kHelpMargin);
        else if (box.bottom > v->top + h) setScroll(v, box.bottom - h + kHelpMargin);
        InvalidateRect(v->page, nullptr, TRUE);
        return;
    }
}

// --- the page ---

void pageOnPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    HelpView* v = viewOf(GetParent(w));
    // The focus frame is drawn only while the page has the keyboard, which is why gaining or
    // losing the focus repaints it.
    if (dc && v) hlpPaintPage(dc, *v->fonts, v->layout, v->top, ps.rcPaint, GetFocus() == w ? v->focus : -1);
    EndPaint(w, &ps);
}

int linkUnder(HelpView* v, LPARAM lp)
{
    // Mouse positions are signed 16-bit client coordinates; adding top makes them page pixels. A
    // click at y = 50 with top = 300 tests y = 350.
    POINT at = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)) + v->top};
    return hlpLinkAt(v->layout, at);
}

void pageOnVScroll(HelpView* v, int code)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    // The position is asked for here because the one carried in WM_VSCROLL has only 16 bits, too
    // few for a very long page.
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(v->page, SB_VERT, &si);
    const int line = v->fonts->bodyPixels() * 2;
    // A page step is one line step short of the view, so some text stays visible across it.
    const int page = pageHeight(v) - line;
    switch (code) {
    case SB_LINEUP: setScroll(v, v->top - line); break;
    case SB_LINEDOWN: setScroll(v, v->top + line); break;
    case SB_PAGEUP: setScroll(v, v->top - page); break;
    case SB_PAGEDOWN: setScroll(v, v->top + page); break;
    case SB_TOP: setScroll(v, 0); break;
    // Deliberately too far; setScroll brings it back to the last position.
    case SB_BOTTOM: setScroll(v, v->layout.height); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: setScroll(v, si.nTrackPos); break;
    default: break;
    }
}

// Answers whether the key was used. Unused ones go on to DefWindowProc, so that Alt+F4 and the
// system menu still work.
bool pageOnKey(HelpView* v, WPARAM key, bool alt)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (alt) {
        if (key == VK_LEFT || key == 'B') goBack(v);
        else if (key == 'C') showPage(v, v->contents, false);
        else return false;
        return true;
    }
    switch (key) {
    case VK_TAB: stepFocus(v, !shift); break;
    case VK_RETURN: followLink(v, v->focus); break;
    case VK_BACK: goBack(v); break;
    // Posted rather than sent: closing at once would free the view while this key is still being
    // handled.
    case VK_ESCAPE: PostMessageA(v->frame, WM_CLOSE, 0, 0); break;
    case VK_UP: pageOnVScroll(v, SB_LINEUP); break;
    case VK_DOWN: pageOnVScroll(v, SB_LINEDOWN); break;
    case VK_PRIOR: pageOnVScroll(v, SB_PAGEUP); break;
    case VK_NEXT: pageOnVScroll(v, SB_PAGEDOWN); break;
    case VK_HOME: pageOnVScroll(v, SB_TOP); break;
    case VK_END: pageOnVScroll(v, SB_BOTTOM); break;
    default: return false;
    }
    return true;
}

LRESULT CALLBACK pageProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    HelpView* v = viewOf(GetParent(w));
    // Messages sent while the children are being created arrive before the view is attached to the
    // frame.
    if (!v) return DefWindowProcA(w, msg, wp, lp);
    switch (msg) {
    case WM_PAINT: pageOnPaint(w); return 0;
    case WM_SIZE: relayout(v); return 0;
    case WM_VSCROLL: pageOnVScroll(v, LOWORD(wp)); return 0;
    // Three body text heights per notch: with 15 pixel text a delta of 120 moves 45 pixels, up for
    // a positive delta.
    case WM_MOUSEWHEEL: setScroll(v, v->top - GET_WHEEL_DELTA_WPARAM(wp) * v->fonts->bodyPixels() * 3 / WHEEL_DELTA); return 0;
    // Keeps a dialog-style message loop from taking Tab, Enter and Esc away from the page.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(w, nullptr, TRUE); return 0;
    case WM_KEYDOWN:
        if (pageOnKey(v, wp, false)) return 0;
        break;
    case WM_SYSKEYDOWN:
        if (pageOnKey(v, wp, true)) return 0;
        break;
    case WM_LBUTTONDOWN:
        SetFocus(w);
        v->pressed = linkUnder(v, lp);
        return 0;
    case WM_LBUTTONUP: {
        const int link = linkUnder(v, lp);
        // A link is followed only when the button goes down and up on the same one; moving off
        // before release cancels it.
        const bool same = link >= 0 && link == v->pressed;
        v->pressed = -1;
        if (same) {
            // Set before following: a new page clears the focus again, while a link leading
            // outside keeps it.
            v->focus = link;
            followLink(v, link);
        }
        return 0;
    }
    case WM_SETCURSOR:
        // Over the scroll bar and border the default handling picks the cursor. The message
        // carries no position, so the pointer is looked up and moved into page pixels.
        if (LOWORD(lp) == HTCLIENT) {
            POINT at;
            GetCursorPos(&at);
            ScreenToClient(w, &at);
            at.y += v->top;
            SetCursor(LoadCursor(nullptr, hlpLinkAt(v->layout, at) >= 0 ? IDC_HAND : IDC_ARROW));
            return TRUE;
        }
        break;
    default: break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// --- the frame ---

void frameOnSize(HelpView* v, int cx, int cy)
{
    MoveWindow(v->page, 0, kBarHeight, cx, cy > kBarHeight ? cy - kBarHeight : 0, TRUE);
}

void frameOnCommand(HelpView* v, int id)
{
    if (id == kIdBack) goBack(v);
    else if (id == kIdContents) showPage(v, v->contents, false);
    // A clicked button would otherwise keep the keyboard, and the page's keys would stop working.
    SetFocus(v->page);
}

// On failure the unique_ptr frees the view and WM_CREATE answers -1, which makes CreateWindowExA
// return null.
bool frameOnCreate(HWND w)
{
    auto v = std::make_unique<HelpView>();
    v->frame = w;
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // 11 point text: at 96 dpi this is 11 * 96 / 72, rounded to 15 pixels.
    v->fonts = std::make_unique<HelpFonts>(MulDiv(11, dpi, 72));
    HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    v->backButton = CreateWindowA("BUTTON", "&Back", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | WS_DISABLED,
                                  6, 5, kButtonWidth, kBarHeight - 10, w, reinterpret_cast<HMENU>(kIdBack),
                                  g_instance, nullptr);
    HWND contents = CreateWindowA("BUTTON", "&Contents", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                  12 + kButtonWidth, 5, kButtonWidth, kBarHeight - 10, w,
                                  reinterpret_cast<HMENU>(kIdContents), g_instance, nullptr);
    // The 10 by 10 size is only a start; the frame's WM_SIZE fits the page below the bar.
    v->page = CreateWindowExA(WS_EX_CLIENTEDGE, kHlpPageClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP,
                              0, kBarHeight, 10, 10, w, reinterpret_cast<HMENU>(kIdPage), g_instance, nullptr);
    if (!v->backButton || !contents || !v->page) return false;
    SendMessageA(v->backButton, WM_SETFONT, reinterpret_cast<WPARAM>(gui), 0);
    SendMessageA(contents, WM_SETFONT, reinterpret_cast<WPARAM>(gui), 0);
    // From here the frame window owns the view. It is attached last, when all three children
    // exist, so the handlers needn't test them.
    SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(v.release()));
    return true;
}

void frameOnDestroy(HWND w)
{
    delete viewOf(w);
    SetWindowLongPtrA(w, GWLP_USERDATA, 0);
    if (g_window == w) g_window = nullptr;
}

LRESULT CALLBACK frameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: return frameOnCreate(w) ? 0 : -1;
    // WM_NCDESTROY comes after the children are destroyed, so the page can use the view until its
    // own end.
    case WM_NCDESTROY: frameOnDestroy(w); break;
    default: break;
    }
    HelpView* v = viewOf(w);
    if (!v) return DefWindowProcA(w, msg, wp, lp);
    switch (msg) {
    case WM_SIZE: frameOnSize(v, LOWORD(lp), HIWORD(lp)); return 0;
    case WM_COMMAND: frameOnCommand(v, LOWORD(wp)); return 0;
    case WM_SETFOCUS: SetFocus(v->page); return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}

bool registerClasses()
{
    if (!g_instance) g_instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    // The classes outlive a window closed by the user and go only in hlpCloseWindow, so a second
    // opening finds them registered.
    if (!GetClassInfoA(g_instance, kHlpWindowClass, &wc)) {
        wc = WNDCLASSA();
        wc.lpfnWndProc = frameProc;
        wc.hInstance = g_instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kHlpWindowClass;
        if (!RegisterClassA(&wc)) return false;
    }
    if (!GetClassInfoA(g_instance, kHlpPageClass, &wc)) {
        wc = WNDCLASSA();
        wc.lpfnWndProc = pageProc;
        wc.hInstance = g_instance;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = kHlpPageClass;
        if (!RegisterClassA(&wc)) return false;
    }
    return true;
}

// The window's first place: centred over the owner's top window, on the
// work area.
RECT firstPlace(HWND owner)
{
    RECT r = {0, 0, kWindowWidth, kWindowHeight};
    RECT area;
    wndGetWorkArea(&area);
    if (r.right > area.right - area.left) r.right = area.right - area.left;
    if (r.bottom > area.bottom - area.top) r.bottom = area.bottom - area.top;
    // The work area stands in for an owner that is missing, hidden or minimised.
    RECT ref = area;
    if (owner && IsWindow(owner) && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &ref);
    // Centres by the sum of the edges: an owner from 100 to 900 and a width of 620 give left =
    // (1000 - 620) / 2 = 190.
    OffsetRect(&r, (ref.left + ref.right - r.right) / 2, (ref.top + ref.bottom - r.bottom) / 2);
    wndFitToWorkArea(&r);
    return r;
}

std::string contentsFor(const std::string& page)
{
    const char* file = hlpFile();
    if (file) {
        const size_t n = strlen(file);
        // A .chm file is no HTML page the window could show, so contents then means index.htm in
        // the folder of the first page opened.
        if (!(n >= 4 && _stricmp(file + n - 4, ".chm") == 0)) return file;
    }
    const size_t slash = page.find_last_of('\\');
    return (slash == std::string::npos ? std::string() : page.substr(0, slash + 1)) + "index.htm";
}
}  // namespace

HWND hlpShowWindow(HWND owner, const char* page)
{
    if (!page || !page[0]) return nullptr;
    HelpDoc probe;
    // Read before any window is made, so a bad path neither opens an empty window nor replaces the
    // page on view.
    if (!readPage(page, &probe)) {
        msgMessage(owner, (std::string("The help page could not be read:\r\n") + page).c_str(),
                   MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    if (!g_window) {
        if (!registerClasses()) return nullptr;
        HWND top = owner ? GetAncestor(owner, GA_ROOTOWNER) : nullptr;
        const RECT r = firstPlace(top);
        g_window = CreateWindowExA(0, kHlpWindowClass, "Help", WS_OVERLAPPEDWINDOW, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, top, nullptr, g_instance, nullptr);
        if (!g_window) return nullptr;
        // Set once per window; pages asked for later leave the Contents target alone.
        viewOf(g_window)->contents = contentsFor(page);
        ShowWindow(g_window, SW_SHOWNORMAL);
    } else if (IsIconic(g_window)) {
        ShowWindow(g_window, SW_RESTORE);
    }
    HelpView* v = viewOf(g_window);
    v->doc = std::move(probe);
    // Must come before showLoaded, which reads the history for the title and the Back button.
    hlpHistoryGo(&v->history, page);
    showLoaded(v);
    SetForegroundWindow(g_window);
    SetFocus(v->page);
    return g_window;
}

HWND hlpGetWindow() { return g_window; }

// The pointer is into the view's history: it holds only until another page is shown or the window
// closes.
const char* hlpWindowPage()
{
    HelpView* v = viewOf(g_window);
    return v ? v->history.current.c_str() : "";
}

bool hlpWindowTakes(MSG* msg)
{
    if (!g_window || !msg || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return false;
    if (msg->hwnd != g_window && !IsChild(g_window, msg->hwnd)) return false;
    TranslateMessage(msg);
    DispatchMessageA(msg);
    // True means the message has already been dispatched; the calling loop must not dispatch it
    // again.
    return true;
}

void hlpCloseWindow()
{
    // The window must go first, since Windows refuses to unregister a class that still has
    // windows.
    if (g_window) DestroyWindow(g_window);
    g_window = nullptr;
    if (g_instance) {
        UnregisterClassA(kHlpPageClass, g_instance);
        UnregisterClassA(kHlpWindowClass, g_instance);
    }
}
