// The colour window's state, its accessors and the program-level colour
// operations, shared by the colour bar and the classic palette.
#include "workspace/clr.h"
#include "workspace/clrwnd.h"
#include "workspace/palfile.h"
#include "workspace/tooltables.h"
#include "foundation/pal.h"
#include <cstring>
#include <vector>

namespace {
// Keeps the state behind the colour window and offers the program-wide operations on it. clrGetWnd
// picks the target: the bar if it exists, else the classic palette. ClrLock then locks the
// ClrBarState block whose handle sits in the window's long 0, and tests false when there is none.
// State is changed inside a short lock scope and the window repainted after it. Edits of single
// colours run through editList, which also rebuilds the GDI palette so that it follows the list.
HWND g_bar = nullptr;

// Gives the colour field of the active swatch by reference. A swatch value outside the three
// kinds, such as 0, means the foreground.
COLORREF& swatchColour(ClrBarState* s)
{
    switch (s->swatch) {
    case kClrSwatchBack: return reinterpret_cast<COLORREF&>(s->background);
    case kClrSwatchFrame: return reinterpret_cast<COLORREF&>(s->frame);
    default: return reinterpret_cast<COLORREF&>(s->foreground);
    }
}

// Replaces the GDI palette after any change of the colour list.
void rebuildPalette(ClrBarState* s)
{
    // The state owns the palette, so the old one is deleted before its handle is overwritten.
    if (s->gdiPalette) DeleteObject(s->gdiPalette);
    s->gdiPalette = palCreateFromColorBlock(s->colours, s->count);
}

void setSwatch(int16_t kind, COLORREF c)
{
    HWND w = clrGetWnd();
    {
        // The lock ends before the calls below, since clrSyncCurrentCell locks the same state
        // itself.
        ClrLock s(w);
        if (!s) return;
        if (kind == kClrSwatchFore) s->foreground = static_cast<int32_t>(c);
        else if (kind == kClrSwatchBack) s->background = static_cast<int32_t>(c);
        else s->frame = static_cast<int32_t>(c);
    }
    if (clrIsClassicWnd(w))
        clrClassicShowColor(kind == kClrSwatchFore ? 30 : kind == kClrSwatchBack ? 31 : 32, c);
    // Looks for the colour of the active swatch, which need not be the swatch just set.
    clrSyncCurrentCell();
    if (!clrIsClassicWnd(w)) clrPaintSwatches(w, nullptr);
}

COLORREF getSwatch(int16_t kind)
{
    ClrLock s(clrGetWnd());
    // Without a window the answer is 0, which cannot be told from a real black.
    if (!s) return 0;
    return static_cast<COLORREF>(kind == kClrSwatchFore ? s->foreground
                                 : kind == kClrSwatchBack ? s->background : s->frame);
}
}  // namespace

ClrLock::ClrLock(HWND w) : h_(clrStateOf(w)), p_(static_cast<ClrBarState*>(gmLock(h_)))
{
    // A block too small for the struct counts as no state. It is unlocked here because the
    // destructor unlocks only while p_ is set.
    if (p_ && gmSize(h_) < sizeof(ClrBarState)) {
        gmUnlock(h_);
        p_ = nullptr;
    }
}
ClrLock::~ClrLock() { if (p_) gmUnlock(h_); }

// The class name decides, so that clrStateOf does not take window long 0 of an unrelated window
// for a state handle.
bool clrIsColorWnd(HWND w)
{
    if (!w || !IsWindow(w)) return false;
    char name[32];
    if (!GetClassNameA(w, name, sizeof name)) return false;
    return strcmp(name, kClrBarClass) == 0 || strcmp(name, kClrClassicClass) == 0;
}

GmHandle clrStateOf(HWND w)
{
    return clrIsColorWnd(w) ? reinterpret_cast<GmHandle>(GetWindowLongPtrA(w, 0)) : nullptr;
}

void clrSetBarWnd(HWND w) { g_bar = w; }
HWND clrGetBarWnd() { return g_bar && IsWindow(g_bar) ? g_bar : nullptr; }

HWND clrGetWnd()
{
    if (HWND bar = clrGetBarWnd()) return bar;
    return clrGetClassicWnd();
}

void clrDestroy()
{
    if (HWND w = clrGetWnd()) DestroyWindow(w);
}

HWND clrCreateStateWnd(const char* cls, DWORD style, HWND parent, const RECT* rect)
{
    if (!parent || !rect) return nullptr;
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    HWND w = CreateWindowExA(0, cls, "", style, rect->left, rect->top, rect->right - rect->left,
                             rect->bottom - rect->top, parent, nullptr, inst, nullptr);
    if (!w) return nullptr;
    // The accessors need a state block, so a window that comes up without one is destroyed and
    // reported as a failure.
    if (!clrStateOf(w)) {
        DestroyWindow(w);
        return nullptr;
    }
    return w;
}

// Expects a fresh, zeroed state: an earlier list would be overwritten without being freed, and
// rebuildPalette deletes whatever gdiPalette holds. The list is copied, so the caller keeps its
// own block.
void clrWndInitState(HWND w, GmHandle colours, int16_t n, COLORREF fg, COLORREF bg, COLORREF frame,
                     int16_t idPalette, int16_t idColour)
{
    GmHandle copy = nullptr;
    // A colour takes four bytes, so 20 colours need a block of at least 80. A shorter block or a
    // failed allocation leads to the start palette below.
    if (colours && n > 0 && gmSize(colours) >= 4u * static_cast<uint32_t>(n)) {
        copy = gmReAlloc(nullptr, 4 * n);
        if (copy) {
            GmLock<unsigned char> to(copy), from(colours);
            memcpy(to.get(), from.get(), 4 * static_cast<size_t>(n));
        }
    }
    // n is passed by address because it must now count the start palette's colours, not the
    // caller's.
    if (!copy) copy = palLoadStartPalette(&n);
    ClrLock s(w);
    if (!s) {
        gmFree(copy);
        return;
    }
    s->colours = copy;
    s->count = copy ? n : 0;
    s->current = -1;
    s->foreground = static_cast<int32_t>(fg);
    s->background = static_cast<int32_t>(bg);
    s->frame = static_cast<int32_t>(frame);
    s->idPalette = idPalette;
    s->idColour = idColour;
    s->first = 0;
    s->swatch = kClrSwatchFore;
    s->swatchesShown = 1;
    rebuildPalette(s.get());
}

void clrWndFreeState(HWND w)
{
    GmHandle h = clrStateOf(w);
    if (!h) return;
    {
        ClrLock s(w);
        if (s) {
            if (s->gdiPalette) DeleteObject(s->gdiPalette);
            gmFree(s->colours);
            s->gdiPalette = nullptr;
            s->colours = nullptr;
        }
    }
    // From here on clrStateOf answers null for this window, so a late message finds no state
    // rather than a freed block.
    SetWindowLongPtrA(w, 0, 0);
    gmFree(h);
    if (w == g_bar) g_bar = nullptr;
}

HWND clrCreateBar(HWND parent, const RECT* rect, GmHandle colours, int16_t n, COLORREF foreground,
                  COLORREF background, COLORREF frame, int16_t idPalette, int16_t idColour)
{
    // Style 0 selects the classic palette, any other value the bar.
    if (!clrGetStyle())
        return clrCreateClassic(parent, rect, colours, n, foreground, background, frame, idPalette, idColour);
    return clrCreateBarWnd(parent, rect, colours, n, foreground, background, frame, idPalette, idColour);
}

void clrSwitchStyle()
{
    HWND w = clrGetWnd();
    if (!w) return;
    int16_t n = 0;
    // List and settings must be taken before DestroyWindow, as the new window is made only after
    // the old one is gone.
    GmHandle copy = clrCopyColors(&n);
    ClrBarState keep = {};
    {
        ClrLock s(w);
        // A plain struct copy: its handles still belong to the old window, so only the plain
        // values are used further down.
        if (s) keep = *s.get();
    }
    HWND parent = GetParent(w);
    RECT r;
    GetWindowRect(w, &r);
    // Turns screen into parent coordinates; the count of 2 treats the rectangle as its two corner
    // points.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    DestroyWindow(w);
    clrSetStyle(!clrGetStyle());
    HWND made = clrCreateBar(parent, &r, copy, n, static_cast<COLORREF>(keep.foreground),
                             static_cast<COLORREF>(keep.background), static_cast<COLORREF>(keep.frame),
                             keep.idPalette, keep.idColour);
    gmFree(copy);
    if (!made) return;
    {
        ClrLock s(made);
        if (s) {
            // The new list may be shorter than the old one: with 10 colours a kept index of 12
            // becomes -1.
            s->current = keep.current < s->count ? keep.current : -1;
            s->swatch = keep.swatch ? keep.swatch : static_cast<int16_t>(kClrSwatchFore);
        }
    }
    InvalidateRect(made, nullptr, TRUE);
}

void clrSetFgColor(COLORREF c) { setSwatch(kClrSwatchFore, c); }
void clrSetBkColor(COLORREF c) { setSwatch(kClrSwatchBack, c); }
void clrSetFrameColor(COLORREF c) { setSwatch(kClrSwatchFrame, c); }
COLORREF clrGetFgColor() { return getSwatch(kClrSwatchFore); }
COLORREF clrGetBkColor() { return getSwatch(kClrSwatchBack); }
COLORREF clrGetFrameColor() { return getSwatch(kClrSwatchFrame); }

int16_t clrGetSwatchKind()
{
    ClrLock s(clrGetWnd());
    return s ? s->swatch : 0;
}

void clrSelectSwatch(int16_t kind)
{
    // Other values are ignored and the active swatch stays as it is.
    if (kind != kClrSwatchFore && kind != kClrSwatchBack && kind != kClrSwatchFrame) return;
    HWND w = clrGetWnd();
    {
        ClrLock s(w);
        if (!s) return;
        s->swatch = kind;
    }
    clrPaintSwatches(w, nullptr);
}

HPALETTE clrGetGdiPalette()
{
    ClrLock s(clrGetWnd());
    return s ? s->gdiPalette : nullptr;
}

int16_t clrGetCurrent()
{
    ClrLock s(clrGetWnd());
    return s ? s->current : -1;
}

int16_t clrGetCount()
{
    ClrLock s(clrGetWnd());
    return s ? s->count : 0;
}

int16_t clrGetFirst() { return clrWndFirst(clrGetWnd()); }

int16_t clrWndFirst(HWND w)
{
    ClrLock s(w);
    return s ? s->first : 0;
}

void clrSetCurrent(int16_t index)
{
    HWND w = clrGetWnd();
    int16_t old;
    {
        ClrLock s(w);
        if (!s) return;
        // An index outside the list means no current cell: with 5 colours 4 is the last one
        // accepted and 5 becomes -1.
        if (index < -1 || index >= s->count) index = -1;
        old = s->current;
        s->current = index;
    }
    // The old cell loses its mark and the new one gains it, so both need repainting.
    clrInvalidateCell(w, old);
    clrInvalidateCell(w, index);
}

COLORREF clrGetColor(int index)
{
    ClrLock s(clrGetWnd());
    return s ? clrListGet(s->colours, s->count, index) : kClrWhite;
}

// Makes the cell holding the active swatch's colour the current one, or none when the list lacks
// that colour. Nothing is repainted if the current cell stays the same.
void clrSyncCurrentCell()
{
    HWND w = clrGetWnd();
    int16_t old, found;
    {
        ClrLock s(w);
        if (!s) return;
        COLORREF c = swatchColour(s.get());
        found = -1;
        if (s->colours && s->count > 0) {
            GmLock<COLORREF> list(s->colours);
            found = static_cast<int16_t>(clrFindColor(list.get(), s->count, c));
        }
        old = s->current;
        if (found == old) return;
        s->current = found;
    }
    clrInvalidateCell(w, old);
    clrInvalidateCell(w, found);
}

// Replaces the list with a copy, so the caller still owns its block. A null block or a count of 0
// or less empties the palette; a block with fewer than four bytes per colour changes nothing.
void clrSetColors(GmHandle colours, int16_t n)
{
    HWND w = clrGetWnd();
    if (!clrStateOf(w)) return;
    GmHandle copy = nullptr;
    if (colours && n > 0) {
        if (gmSize(colours) < 4u * static_cast<uint32_t>(n)) return;
        copy = gmReAlloc(nullptr, 4 * n);
        if (!copy) return;   // the palette stays as it was
        GmLock<unsigned char> to(copy), from(colours);
        memcpy(to.get(), from.get(), 4 * static_cast<size_t>(n));
    }
    {
        ClrLock s(w);
        if (!s) {
            gmFree(copy);
            return;
        }
        // The old list goes only once the copy exists, so a failed allocation above leaves it
        // whole.
        gmFree(s->colours);
        s->colours = copy;
        s->count = copy ? n : 0;
        // The list may have shrunk, and an index past its end must not stay current.
        if (s->current >= s->count) s->current = -1;
        rebuildPalette(s.get());
    }
    InvalidateRect(w, nullptr, TRUE);
}

GmHandle clrCopyColors(int16_t* n)
{
    // Set first, so that each early return reports 0 colours along with the null handle.
    if (n) *n = 0;
    ClrLock s(clrGetWnd());
    if (!s || !s->colours || s->count <= 0) return nullptr;
    GmHandle copy = gmReAlloc(nullptr, 4 * s->count);
    if (!copy) return nullptr;
    {
        GmLock<unsigned char> to(copy), from(s->colours);
        memcpy(to.get(), from.get(), 4 * static_cast<size_t>(s->count));
    }
    if (n) *n = s->count;
    return copy;
}

namespace {
// Runs one list edit on the window's list, rebuilds the GDI palette and
// repaints the cells from the given index on.
template <class Edit>
int editList(int from, Edit edit)
{
    HWND w = clrGetWnd();
    int rc;
    {
        ClrLock s(w);
        if (!s) return -1;
        rc = edit(s.get());
        // -2 is clrDeleteColor's answer for an emptied list; it goes on to the rebuild and
        // repaint. Other negative answers stop here with palette and window untouched.
        if (rc < 0 && rc != -2) return rc;
        rebuildPalette(s.get());
    }
    clrInvalidateFrom(w, from);
    return rc;
}
}  // namespace

int clrAppendColor(COLORREF c)
{
    // The count before the edit is the new colour's index: with 20 colours the repaint starts at
    // cell 20.
    int16_t n = clrGetCount();
    return editList(n, [c](ClrBarState* s) { return clrListAppend(&s->colours, &s->count, c); });
}

int clrInsertColor(int index, COLORREF c)
{
    // The colours from index on move one cell along, so the repaint starts there and not just at
    // one cell.
    return editList(index, [index, c](ClrBarState* s) { return clrListInsert(&s->colours, &s->count, index, c); });
}

int clrDeleteColor(int index)
{
    return editList(index, [index](ClrBarState* s) {
        // A bad index is caught here, because the -1 from clrListDelete would be turned into -2
        // below and pass for a change.
        if (index < 0 || index >= s->count) return -1;
        int next = clrListDelete(&s->colours, &s->count, index);
        s->current = static_cast<int16_t>(next);
        // An emptied palette answers negative but is still a change.
        return next < 0 ? -2 : next;
    });
}

int clrReplaceColor(int index, COLORREF c)
{
    // One entry is overwritten in place, so the handle and count go by value, unlike in the edits
    // that resize the list.
    return editList(index, [index, c](ClrBarState* s) { return clrListReplace(s->colours, s->count, index, c); });
}
