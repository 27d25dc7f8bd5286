// The shopping cart's window: showing it, its font, fields and column widths.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdcart.h"
#include "rtcommands/rcmdcartcmds.h"
#include "rtcommands/rcmdlines.h"
#include "fillin/fisstate.h"
#include "fillin/fislogextra.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvcart.h"

namespace {
// Puts the shopping cart's window on the screen and changes its look on command. The page leads to
// its cart, and the cart remembers its window: scShow builds one through makeWindow and records it
// there, and the other commands look it up again. Those others change a window that is already
// there and never create one, so fonts, fields and widths take effect only after a show.
enum { kCartWindowId = 9211, kDefaultW = 400, kDefaultH = 260, kCornerW = 500, kCornerH = 260, kMargin = 10 };
enum { kFaceMax = 32 };

// The bottom right corner of the work area.
RECT cornerRect()
{
    // The full screen is the starting value, so a failed query for the work area still leaves a
    // usable rectangle.
    RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    RECT r = {area.right - kCornerW, area.bottom - kCornerH, area.right, area.bottom};
    // With a work area of 1920 by 1040 the window first spans 1420 to 1920 and 780 to 1040, then
    // shifts to 1410 to 1910 and 770 to 1030.
    if (r.right > area.right - kMargin) OffsetRect(&r, area.right - kMargin - r.right, 0);
    if (r.bottom > area.bottom - kMargin) OffsetRect(&r, 0, area.bottom - kMargin - r.bottom);
    // In a small work area the left or top edge moves in, which shrinks the window instead of
    // letting it stick out.
    if (r.left < area.left + kMargin) r.left = area.left + kMargin;
    if (r.top < area.top + kMargin) r.top = area.top + kMargin;
    return r;
}

// The n numbers in v are x, y, width and height. "20 30" gives the rectangle 20, 30, 420, 290; a
// negative coordinate or a missing position falls back to the corner.
HWND makeWindow(HWND page, GmHandle cart, int n, const int32_t* v)
{
    RECT r;
    if (n >= 2 && v[0] >= 0 && v[1] >= 0) {
        const int32_t w = n == 4 && v[2] > 0 ? v[2] : kDefaultW;
        const int32_t h = n == 4 && v[3] > 0 ? v[3] : kDefaultH;
        r = {v[0], v[1], v[0] + w, v[1] + h};
    } else {
        r = cornerRect();
    }
    HWND w = dvCreateCartWindow(page, "Shopping Cart", &r, kCartWindowId);
    if (!w) return nullptr;
    char path[MAX_PATH];
    if (cartPath(cart, path) && dvOpenDbFile(w, path)) {
        // The columns the user chose when the cart last closed come back.
        if (GmHandle kept = fisGetLogExtra(page)) dvApplyColumns(w, kept);
    }
    // Recorded even when no database could be opened, so the next scShow finds this window instead
    // of making a second one.
    cartSetWindow(cart, w);
    return w;
}
}  // namespace

int16_t scShow(const RcmdCall& c)
{
    GmHandle cart = fisGetCart(c.page);
    std::string rest = rcmdTrimArg(c.arg);
    bool relative = false;
    if (!rest.empty() && rest[0] == '-') {
        // For "-r 20 30" the word becomes "-R" and the rest "20 30". Any other word with a leading
        // minus is an error.
        const size_t end = rest.find_first_of(" \t,");
        std::string word = rest.substr(0, end);
        for (char& ch : word) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        rest = end == std::string::npos ? "" : rcmdTrimArg(rest.c_str() + end);
        if (word != "-R") {
            cartReportError(c.page, kCartNotDefined, "sc_show");
            return kRcmdFailed;
        }
        relative = true;
    }
    if (!cart) {
        cartReportError(c.page, kCartNotDefined, "sc_show");
        return kRcmdFailed;
    }
    int32_t v[4] = {0, 0, 0, 0};
    int error = 0;
    int n = rest.empty() ? 0 : rcmdIntegers(rest.c_str(), 4, v, &error);
    // Unreadable numbers count as none given: the cart still shows, at its default or present
    // place.
    if (error) n = 0;
    if (n == 1 || n == 3) return kRcmdFailed;
    // Only the position shifts: with the page at 100, 50, "20 30" becomes 120, 80.
    if (relative && n >= 2) {
        RECT pr;
        GetWindowRect(c.page, &pr);
        v[0] += pr.left;
        v[1] += pr.top;
    }
    HWND w = cartWindow(cart);
    if (w) {
        // An open window moves only when all four numbers are there and the size is positive.
        if (n == 4 && v[2] > 0 && v[3] > 0) MoveWindow(w, v[0], v[1], v[2], v[3], TRUE);
    } else {
        w = makeWindow(c.page, cart, n, v);
        if (!w) return kRcmdFailed;
    }
    // Shown without activation, so the cart does not take the focus from the form.
    ShowWindow(w, SW_SHOWNOACTIVATE);
    return kRcmdDone;
}

int16_t scSetFont(const RcmdCall& c)
{
    GmHandle cart = fisGetCart(c.page);
    std::string rest = rcmdTrimArg(c.arg);
    std::string face;
    bool ok = cart && !rest.empty();
    // The face is optional and stands in quotes before the size: "Arial" 12.
    if (ok && rest[0] == '"') {
        const size_t close = rest.find('"', 1);
        ok = close != std::string::npos;
        if (ok) {
            face = rcmdTrimArg(rest.substr(1, close - 1).c_str());
            if (face.size() > kFaceMax) face.resize(kFaceMax);
            rest = rcmdTrimArg(rest.c_str() + close + 1);
            ok = !rest.empty();
        }
    }
    char* end = nullptr;
    const long size = ok ? strtol(rest.c_str(), &end, 10) : 0;
    // Nothing but blanks may follow the number, and zero or less is refused.
    if (ok) ok = end && end != rest.c_str() && rcmdTrimArg(end).empty() && size > 0;
    if (!ok) {
        cartReportError(c.page, kCartSyntax, "sc_setfont");
        return kRcmdFailed;
    }
    if (HWND w = cartWindow(cart)) dvSetFont(w, face.empty() ? nullptr : face.c_str(), static_cast<int32_t>(size));
    return kRcmdDone;
}

int16_t scShowFields(const RcmdCall& c)
{
    int32_t count = 0;
    int error = 0;
    GmHandle list = rcmdWordList(c.arg ? c.arg : "", '\n', &count, &error);
    if (!list || count == 0) {
        gmFree(list);
        return kRcmdFailed;
    }
    if (HWND w = cartWindow(fisGetCart(c.page))) {
        // The lock ends with this block, before the list is freed.
        GmLock<char> t(list);
        if (t) dvSetShownFields(w, t.get(), '\n');
    }
    gmFree(list);
    return kRcmdDone;
}

int16_t scColumnWidths(const RcmdCall& c)
{
    int32_t count = 0;
    int error = 0;
    GmHandle widths = rcmdIntegerList(c.arg ? c.arg : "", &count, &error);
    HWND w = cartWindow(fisGetCart(c.page));
    if (w && widths && count > 0) {
        GmLock<int32_t> p(widths);
        if (p) dvSetColumnWidths(w, p.get(), count);
    }
    gmFree(widths);
    return kRcmdDone;
}

int16_t scUniformWidth(const RcmdCall& c)
{
    int32_t width = 0;
    int error = 0;
    const int n = rcmdIntegers(c.arg ? c.arg : "", 1, &width, &error);
    HWND w = cartWindow(fisGetCart(c.page));
    if (w && n == 1 && !error) dvSetUniformWidth(w, width);
    return kRcmdDone;
}
