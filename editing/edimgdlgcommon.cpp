// What the picture effect dialogs share: the slider tables and their
// scrolling, whole numbers read from edit fields, the copy that puts a
// saved record back, and the preview drawing.
#include "editing/edimgdlgs.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "editing/selcur.h"
#include "foundation/dlg.h"
#include "foundation/geo.h"
#include "foundation/msg.h"
#include "graphics/imgeffect.h"
#include "graphics/bmpobj.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/obxform.h"
#include "workspace/wsrelink.h"

//                                     edit  bar   range      limits     page start
const ImgSlider kImgColorSliders[4] = {{1008, 1009, -100, 100, -100, 100, 10, 0},
                                       {1010, 1011, -100, 100, -100, 100, 10, 0},
                                       {1012, 1013, -100, 100, -100, 100, 10, 0},
                                       {1014, 1015, -100, 100, -100, 100, 10, 0}};
const ImgSlider kImgSefSliders[5] = {{1001, 1002, -100, 100, -100, 100, 10, 0},
                                     {1011, 1012, 1, 100, 1, 100, 10, 1},
                                     {1021, 1022, 2, 64, 2, 64, 8, 64},
                                     {1031, 1032, 0, 100, 1, 100, 10, 0},
                                     {1041, 1042, 0, 100, 0, 100, 8, 100}};
const ImgSlider kImgNoiseSlider = {210, 211, 0, 100, 0, 100, 10, 0};
const ImgSlider kImgOilSlider = {216, 217, 1, 64, 1, 64, 10, 1};

void imgSliderShow(HWND dlg, const ImgSlider& s, int16_t value)
{
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    SetDlgItemTextA(dlg, s.edit, text);
    SetScrollPos(GetDlgItem(dlg, s.bar), SB_CTL, value, TRUE);
}

void imgSliderInit(HWND dlg, const ImgSlider* sliders, int count, const int16_t* values)
{
    for (int i = 0; i < count; ++i) {
        const ImgSlider& s = sliders[i];
        SetScrollRange(GetDlgItem(dlg, s.bar), SB_CTL, s.rangeLow, s.rangeHigh, FALSE);
        imgSliderShow(dlg, s, values ? values[i] : s.start);
    }
}

int imgSliderScroll(HWND dlg, WPARAM codePos, HWND bar, const ImgSlider* sliders, int count)
{
    const int id = GetDlgCtrlID(bar);
    const ImgSlider* s = nullptr;
    for (int i = 0; i < count && !s; ++i)
        if (sliders[i].bar == id) s = &sliders[i];
    if (!s) return 0;
    // The edit is what the user sees; the scroll bar only when the edit
    // holds no number.
    int32_t cur = 0;
    if (!imgReadInt(dlg, s->edit, &cur)) cur = GetScrollPos(bar, SB_CTL);
    int32_t v = cur;
    switch (LOWORD(codePos)) {
    case SB_LINELEFT: v = cur - 1; break;
    case SB_LINERIGHT: v = cur + 1; break;
    case SB_PAGELEFT: v = cur - s->page; break;
    case SB_PAGERIGHT: v = cur + s->page; break;
    case SB_THUMBPOSITION:
        // The position travels as 16 bits: negative values of a range below
        // zero come back through the sign.
        v = static_cast<int16_t>(HIWORD(codePos));
        if (v == cur) return 0;
        break;
    default: return 0;
    }
    if (v < s->low) v = s->low;
    if (v > s->high) v = s->high;
    imgSliderShow(dlg, *s, static_cast<int16_t>(v));
    return 1;
}

bool imgReadInt(HWND dlg, int16_t id, int32_t* out)
{
    char text[32] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    const char* start = p;
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') ++p;
    const char* end = p;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p || end - start > 9) return false;   // nine digits at most: no overflow
    *out = static_cast<int32_t>(strtol(start, nullptr, 10));
    return true;
}

GmHandle imgRestoreCopy(HWND ws, GmHandle target, GmHandle source)
{
    if (!gmIsLive(target) || !gmIsLive(source) || target == source) return nullptr;
    if (gmSize(source) < static_cast<uint32_t>(kObHeaderSize) ||
        gmSize(target) < static_cast<uint32_t>(kObHeaderSize))
        return nullptr;
    int32_t len = 0;
    {
        GmLock<ObjRec> s(source);
        len = s->length;
    }
    // The length word decides how much is copied: it must lie inside the
    // source block, and the target grows to hold it, so that a copy never
    // runs past either block.
    if (len < kObHeaderSize || static_cast<uint32_t>(len) > gmSize(source)) return nullptr;
    if (gmSize(target) < static_cast<uint32_t>(len) && !gmReAlloc(target, len)) return nullptr;
    {
        GmLock<ObjRec> t(target);
        GmLock<ObjRec> s(source);
        // The target keeps its own place among its neighbours, so that a
        // copy taken earlier cannot point it at a list that has changed.
        GmHandle prev = t->prev, next = t->next, parent = t->parent, sibling = t->nextSibling;
        memcpy(t.get(), s.get(), static_cast<size_t>(len));
        t->prev = prev;
        t->next = next;
        t->parent = parent;
        t->nextSibling = sibling;
    }
    if (ws) wsRelinkObj(ws, target);
    return target;
}

void imgDrawSample(HWND dlg, HDC dc, GmHandle work)
{
    HWND button = GetDlgItem(dlg, 150);
    if (!button || !dc) return;
    RECT client;
    GetClientRect(button, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    int32_t pw = 0, ph = 0;
    if (!work || !bmpGetSrcSize(work, &pw, &ph)) return;
    PageRect pic = {0, 0, pw, ph};
    const PageRect frame = {client.left, client.top, client.right, client.bottom};
    rcFitInto(&pic, &frame, 8, 9);
    // Fitting scales the record; its own geometry is put back field by
    // field afterwards, so that drawing the preview never shifts the copy
    // that OK puts on the page.
    int32_t cx, cy, w, h, xs, ys;
    {
        GmLock<ObjRec> r(work);
        if (!r) return;
        cx = r->cx, cy = r->cy, w = r->width, h = r->height, xs = r->xScale, ys = r->yScale;
    }
    obFitToRect(work, &pic);
    bmpDrawH(dc, work);
    GmLock<ObjRec> r(work);
    r->cx = cx, r->cy = cy, r->width = w, r->height = h, r->xScale = xs, r->yScale = ys;
}

GmHandle imgAdoptOnPage(HWND ws, GmHandle old, GmHandle h)
{
    if (!h) return old;
    if (h != old && ws) {
        wsRelinkObj(ws, h);
        selSetCurrentEx(ws, h, true);
    }
    return h;
}

GmHandle imgApplyToPage(HWND ws, GmHandle obj, int16_t code, int16_t a, int16_t b, int16_t* changed)
{
    return imgAdoptOnPage(ws, obj, imgApplyEffect(obj, code, a, b, changed));
}

void imgFieldError(HWND dlg, int16_t id, const char* text)
{
    msgMessage(dlg, text, MB_OK | MB_ICONEXCLAMATION);
    dlgFocusSelectAll(dlg, id);
}

bool imgKillFocusActs(HWND dlg)
{
    HWND cancel = GetDlgItem(dlg, IDCANCEL);
    return !cancel || GetFocus() != cancel;
}
