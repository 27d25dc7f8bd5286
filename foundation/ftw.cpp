// Flashing text window. Its record is laid out as an object record head and
// the text, so that it reads like one; nothing of the object model is used.
#include "foundation/ftw.h"
#include <cstring>
#include "foundation/wnd.h"

const char kFtwClass[] = "qz_flashtxw_class";

namespace {
// Covers the three 4-byte slots at offsets 0, 4 and 8; a further slot needs this raised first.
const int32_t kFtwExtra = 12;

GmHandle recordOf(HWND w) { return reinterpret_cast<GmHandle>(GetWindowLongA(w, kFtwSlotRecord)); }
HFONT fontOf(HWND w) { return reinterpret_cast<HFONT>(GetWindowLongA(w, kFtwSlotFont)); }

// Clearing the slot matters because WM_CLOSE and WM_DESTROY both come here: the second one must
// not find the handle of a block already freed.
void freeRecord(HWND w)
{
    gmFree(recordOf(w));
    SetWindowLongA(w, kFtwSlotRecord, 0);
}

// The record's text and colours when it is a well-formed text record: at
// least the head and one NUL within the block, of type 299.
bool readRecord(GmHandle h, FtwRecordHead* head)
{
    uint32_t size = gmSize(h);
    // At least 87 bytes are required, so the 86-byte copy below stays inside the block and the
    // unsigned subtraction in the search cannot wrap.
    if (size < static_cast<uint32_t>(kFtwHeadSize) + 1) return false;
    GmLock<unsigned char> p(h);
    if (!p) return false;
    memcpy(head, p.get(), sizeof *head);
    if (head->type != kFtwRecordType) return false;
    // The search stops at the block's end. Callers rely on this result before they run strlen on
    // the text.
    return memchr(p.get() + kFtwHeadSize, 0, size - kFtwHeadSize) != nullptr;
}

// Holds a screen context with the font selected for as long as a measurement takes. The destructor
// puts the old font back before the release, so the caller's font is not left selected in the
// context.
class ScreenFont {
public:
    explicit ScreenFont(HFONT font) : dc_(GetDC(nullptr))
    {
        if (dc_ && font) old_ = SelectObject(dc_, font);
    }
    ~ScreenFont()
    {
        if (old_) SelectObject(dc_, old_);
        if (dc_) ReleaseDC(nullptr, dc_);
    }
    ScreenFont(const ScreenFont&) = delete;
    ScreenFont& operator=(const ScreenFont&) = delete;
    HDC get() const { return dc_; }
private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

void ftwOnPaint(HWND w)
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even without a usable record: they validate the update region,
    // and without that Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(w, &ps);
    GmHandle h = recordOf(w);
    FtwRecordHead head;
    if (dc && h && readRecord(h, &head)) {
        RECT client;
        GetClientRect(w, &client);
        HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(head.backColor));
        if (brush) {
            FillRect(dc, &client, brush);
            DeleteObject(brush);
        }
        HGDIOBJ oldFont = fontOf(w) ? SelectObject(dc, fontOf(w)) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, static_cast<COLORREF>(head.fillColor));
        // Undoes the packing done in ftwCreate: 0x00030007 gives x 7 and y 3. The int16_t casts
        // restore the sign of each half.
        uint32_t origin = static_cast<uint32_t>(GetWindowLongA(w, kFtwSlotOrigin));
        GmLock<char> text(h);
        if (text) {
            const char* s = text.get() + kFtwHeadSize;
            TextOutA(dc, static_cast<int16_t>(origin & 0xFFFF), static_cast<int16_t>(origin >> 16), s,
                     static_cast<int>(strlen(s)));
        }
        if (oldFont) SelectObject(dc, oldFont);
    }
    EndPaint(w, &ps);
}

LRESULT CALLBACK ftwWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_DESTROY:
    // Returning 0 keeps WM_CLOSE from DefWindowProc, which would destroy the window. It stays,
    // without a record, and paints nothing until ftwSetText stores a new one.
    case WM_CLOSE: freeRecord(w); return 0;
    case WM_PAINT: ftwOnPaint(w); return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}
}  // namespace

// Must succeed before ftwCreate is called. The class is looked up by name and instance, and
// ftwCreate passes the parent's instance, so register with that one. No background brush is set;
// ftwOnPaint does the filling.
ATOM ftwRegister(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ftwWndProc;
    wc.cbWndExtra = kFtwExtra;
    wc.hInstance = instance;
    wc.lpszClassName = kFtwClass;
    return RegisterClassA(&wc);
}

GmHandle ftwMakeRecord(const char* text, COLORREF textColour, COLORREF background)
{
    if (!text || !*text) return nullptr;
    size_t n = strlen(text);
    // Keeps the total, which is 87 more than the text length, within int32.
    if (n > 0x7FFF0000u) return nullptr;
    int32_t total = static_cast<int32_t>(n) + kFtwHeadSize + 1;
    GmHandle h = gmReAlloc(nullptr, total);
    if (!h) return nullptr;
    GmLock<unsigned char> p(h);
    FtwRecordHead head;
    memset(&head, 0, sizeof head);
    head.length = total;
    head.type = kFtwRecordType;
    head.fillColor = static_cast<int32_t>(textColour);
    head.backColor = static_cast<int32_t>(background);
    memcpy(p.get(), &head, sizeof head);
    // The NUL is copied along, as readRecord rejects a block without one. "abc" makes a record of
    // 86 + 3 + 1 = 90 bytes.
    memcpy(p.get() + kFtwHeadSize, text, n + 1);
    return h;
}

// A null text measures as an empty one, and without a screen context all results are 0. With an
// average width of 7, a text of 50 by 16 needs 64 by 23.
void ftwMeasure(const char* text, HFONT font, RECT* out, int32_t* a, int32_t* twoA)
{
    if (!text) text = "";
    ScreenFont screen(font);
    TEXTMETRICA tm = {};
    SIZE ext = {0, 0};
    if (screen.get()) {
        GetTextMetricsA(screen.get(), &tm);
        GetTextExtentPoint32A(screen.get(), text, static_cast<int>(strlen(text)), &ext);
    }
    int32_t avg = tm.tmAveCharWidth;
    if (out) SetRect(out, 0, 0, ext.cx + 2 * avg, ext.cy + avg);
    if (a) *a = avg;
    if (twoA) *twoA = 2 * avg;
}

HWND ftwCreate(HWND parent, int16_t x, int16_t y, HFONT font, GmHandle record, int16_t align,
               int show)
{
    if (!record) return nullptr;
    RECT box = {0, 0, 0, 0};
    int32_t a = 0, twoA = 0;
    FtwRecordHead head;
    // A malformed record leaves the box and origin at 0, yet the window is still created and takes
    // the record over.
    if (readRecord(record, &head)) {
        GmLock<char> text(record);
        ftwMeasure(text.get() + kFtwHeadSize, font, &box, &a, &twoA);
        int32_t w = box.right - box.left;
        // With x 100 and a width of 40, alignment 2 starts at 60, alignment 1 at 80 and the others
        // at 100.
        int32_t left = align == 2 ? x - w : align == 1 ? x - w / 2 : x;
        OffsetRect(&box, left, y);
        RECT c = {0, 0, 0, 0};
        GetClientRect(parent, &c);
        // Only a box that crosses an edge is moved: a left of -10 gives dx 14 and ends at 4. The
        // right and bottom tests come last and override, so they decide for a box crossing both
        // opposite edges.
        int32_t dx = 0, dy = 0;
        if (box.left < 0) dx = 4 - box.left;
        if (box.right > c.right) dx = c.right - 4 - box.right;
        if (box.top < 0) dy = 4 - box.top;
        if (box.bottom > c.bottom) dy = c.bottom - 4 - box.bottom;
        OffsetRect(&box, dx, dy);
    }
    // The text starts a to the right and a / 2 down, which splits the margins added by ftwMeasure
    // evenly. For a = 7 the packed value is 0x00030007.
    uint32_t origin = static_cast<uint16_t>(twoA / 2) | (static_cast<uint32_t>(a / 2) << 16);
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    HWND w = CreateWindowExA(0, kFtwClass, "", WS_CHILD | WS_BORDER, box.left, box.top,
                             box.right - box.left, box.bottom - box.top, parent, nullptr, inst,
                             nullptr);
    // The record goes into its slot only after this test, so after a failed creation it still
    // belongs to the caller, and ftwOpen can free it.
    if (!w) return nullptr;
    SetWindowLongA(w, kFtwSlotFont, static_cast<LONG>(reinterpret_cast<intptr_t>(font)));
    SetWindowLongA(w, kFtwSlotRecord, static_cast<LONG>(reinterpret_cast<intptr_t>(record)));
    SetWindowLongA(w, kFtwSlotOrigin, static_cast<LONG>(origin));
    BringWindowToTop(w);
    // The slots must be filled by now, since UpdateWindow sends WM_PAINT at once and the paint
    // code reads them.
    if (show) {
        ShowWindow(w, SW_SHOWNORMAL);
        UpdateWindow(w);
    }
    return w;
}

HWND ftwOpen(HWND parent, int16_t x, int16_t y, HFONT font, const char* text,
             COLORREF textColour, COLORREF background, int16_t align, int show)
{
    GmHandle record = ftwMakeRecord(text, textColour, background);
    if (!record) return nullptr;
    HWND w = ftwCreate(parent, x, y, font, record, align, show);
    // Without a window nobody owns the record.
    if (!w) gmFree(record);
    return w;
}

HWND ftwOpenShown(HWND parent, int16_t x, int16_t y, HFONT font, const char* text,
                  COLORREF textColour, COLORREF background)
{
    return ftwOpen(parent, x, y, font, text, textColour, background, 0, 1);
}

BOOL ftwSetText(HWND window, const char* text, int16_t align)
{
    if (!IsWindow(window)) return FALSE;
    COLORREF textColour = 0x000000, background = 0xFFFFFF;
    FtwRecordHead head;
    GmHandle old = recordOf(window);
    // The colours live only in the old record, so they are read before it is freed.
    if (old && readRecord(old, &head)) {
        textColour = static_cast<COLORREF>(head.fillColor);
        background = static_cast<COLORREF>(head.backColor);
    }
    freeRecord(window);
    // An empty or null text gives no record: the window then paints nothing and its colours are
    // lost, so the next text appears black on white.
    GmHandle fresh = ftwMakeRecord(text, textColour, background);
    SetWindowLongA(window, kFtwSlotRecord, static_cast<LONG>(reinterpret_cast<intptr_t>(fresh)));
    ftwFitText(window, text, align);
    return InvalidateRect(window, nullptr, TRUE);
}

// Changes only the width. For a window from 100 to 150 that needs 80, alignment 0 gives 70 to 150,
// 9 gives 85 to 165 and the others 100 to 180. The codes differ from those of ftwCreate, where 0
// keeps x as the left edge.
void ftwFitText(HWND window, const char* text, int16_t align)
{
    if (!IsWindow(window)) return;
    RECT r;
    wndGetRectInParent(GetParent(window), window, &r);
    RECT need;
    ftwMeasure(text, fontOf(window), &need, nullptr, nullptr);
    int32_t needed = need.right - need.left;
    if (r.right - r.left >= needed) return;
    if (align == 0) {
        r.left = r.right - needed;
    } else if (align == 9) {
        r.left = (r.left + r.right - needed) / 2;
        r.right = r.left + needed;
    } else {
        r.right = r.left + needed;
    }
    wndMoveToRect(window, r, true);
}
