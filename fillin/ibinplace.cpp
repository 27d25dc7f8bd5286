// The in-place edit of a box: its temporary object, opening, checking,
// committing, reloading and ending it.
#include "fillin/ibinplace.h"
#include <cstring>
#include <string>
#include "editor/txanywnd.h"
#include "editor/txeditlife.h"
#include "editor/txeditstate.h"
#include "fillin/fiserrlist.h"
#include "fillin/fiserror.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibentry.h"
#include "fillin/ibquery.h"
#include "fillin/ibvalue.h"
#include "fillin/fispoint.h"
#include "fillin/valnum.h"
#include "formlogic/numfmt.h"
#include "foundation/map.h"
#include "foundation/valtext.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "richtext/txformat.h"
#include "richtext/txpaint.h"
#include "richtext/txtext.h"
#include "workspace/tooltables.h"
#include "workspace/wsview.h"

namespace {
// Set only while ibEndTextEdit asks the editor to end without the check.
int g_skipCheck = 0;
// The entry hint shown last (one for the whole program).
HWND g_hintWnd = nullptr;
// The temporary object of the open box edit and its window: the edit does
// not own it, so that a window destroyed while it is open frees it here.
GmHandle g_editObj = nullptr;
HWND g_editObjWnd = nullptr;

void holdEditObj(HWND w, GmHandle obj)
{
    g_editObj = obj;
    g_editObjWnd = w;
}

bool isNumberType(int16_t t) { return (t >= 4 && t <= 7) || t == 111 || t == 112; }
bool isTextKept(int16_t t) { return t == 3 || t == 31 || t == 60 || t == 61; }
bool isEntryKind(int16_t k) { return k == kObtEntry || k == kObtListField || k == kObtEquationField; }

// The symbols a number format may carry in front of or behind the number.
char formatSymbol(int code)
{
    switch (code) {
    case 1: return '$';
    case 2: return '#';
    case 3: return '*';
    case 4: return '~';
    case 5: return '%';
    default: return 0;
    }
}

// The plain text of a text object ("" for none or an empty text).
std::string plainOf(GmHandle obj)
{
    GmHandle t = obj ? txGetPlainText(obj) : nullptr;
    if (!t) return std::string();
    std::string s;
    {
        GmLock<char> p(t);
        if (p) s.assign(p.get(), strnlen(p.get(), gmSize(t)));
    }
    gmFree(t);
    return s;
}

// The text of a text value ("" when it holds none).
std::string valueText(GmHandle value)
{
    if (!value || valKind(value) != kValText) return std::string();
    std::string buf(gmSize(value) + 1, '\0');
    if (!valCopyText(value, &buf[0], static_cast<int32_t>(buf.size()))) return std::string();
    buf.resize(strlen(buf.c_str()));
    return buf;
}

// The edit open on this window, if any.
bool editOpenOn(HWND w) { return w && txGetEditObj() && txGetEditWnd() == w; }

// Tool-box buttons follow the edit only when the main frame has a tool box.
void enableInplaceTool(int16_t command, bool on)
{
    if (tboxGetWnd()) tboxEnableTool(command, on);
}

// The page point as the packed client point of the window's mapping.
LPARAM clientPoint(HWND w, PagePoint p)
{
    if (!p.x && !p.y) return 0;
    PagePoint q = p;
    dcPushMapping();
    wsSelectMapping(w);
    POINT d = {dcPageToDevX(q.x), dcPageToDevY(q.y)};
    dcPopMapping();
    return MAKELPARAM(static_cast<WORD>(d.x), static_cast<WORD>(d.y));
}

// The editor settings every box edit carries, again after a reload.
void applyEditSettings(HWND w, int16_t dataType, int32_t format)
{
    txSetDblClkEnds(false);
    txSetLinksActive(1);
    txSetFieldKeys(1);
    const bool numeric = isNumberType(dataType) || dataType == 101 || dataType == 110;
    if (numeric) {
        ibSetNumberEntry(w, dataType, format);
        txSetMsgCallback(w, ibShowEntryHint);
    }
}

// Reformatted: the stored number shown by the format differs from what was
// typed, or (not for Short and Long Integer) the format rounds it; the value
// is then rounded in place.
int reformattedAfter(InputBoxRec* b, const std::string& typed)
{
    if (!b->value) return 0;
    char shown[kFmtTextMax] = "";
    ibFormatNumber(b->value, b->format, shown);
    int changed = typed != shown ? 1 : 0;
    if (b->dataType != 4 && b->dataType != 5 && valRoundInPlace(b->value, b->format)) changed = 1;
    return changed;
}

// A decimal box keeps the cleaned text in a decimal block.
int16_t storeDecimal(HWND w, InputBoxRec* b, const std::string& s)
{
    char clean[kIbEntryCopyMax + 1] = "";
    if (!ibCheckEntryFor(w, b, s.c_str(), b->dataType, clean, b->format)) return -1;
    GmHandle v = valNewDecimal(clean);
    if (!v) return -1;
    return ibStoreValue(b, v);
}
}  // namespace

bool ibIsEditType(int16_t t)
{
    switch (t) {
    case 3: case 4: case 5: case 6: case 7: case 14: case 31: case 60: case 61: case 111: case 112: return true;
    default: return false;
    }
}

int32_t ibEditLimit(HWND w, int16_t n)
{
    const InputBoxRec* b = ibLockBox(w, n);
    if (!b) return -1;
    int32_t limit = -1;
    if (b->kind == kObtEntry || b->kind == kObtListField) limit = b->maxChars > 0 ? b->maxChars : -1;
    ibUnlockList(w);
    return limit;
}

void ibEditFormat(const InputBoxRec* box, TxFormat* format, int32_t colours[3], PageRect* rect)
{
    TxFormat f;
    memset(&f, 0, sizeof f);
    int32_t c[3] = {0, 0, 0};
    if (box && (isEntryKind(box->kind) || box->kind == kObtTable)) ibBoxFormat(box, &f, c);
    int32_t flags = f.flags | kIbEfNoGrow;
    const int16_t t = box ? box->dataType : 0;
    flags |= t == 14 ? kIbEfMultiLine : kIbEfPlain;
    if (flags & kIbEfMultiLine) flags |= kIbEfFixedWidth;
    else flags &= ~kIbEfFixedWidth;
    if (t == 3 || t == 31) {
        flags |= kIbEfPlainKeys | kIbEfCell;
    } else if (isNumberType(t) || t == 60 || t == 61) {
        // Treated like a cell edit, so Tab and the control-arrow keys reach
        // the page window and move between boxes.
        flags &= ~kIbEfMultiLine;
        flags |= kIbEfPlainKeys | kIbEfCell;
    }
    f.flags = flags;
    if (format) *format = f;
    if (colours) memcpy(colours, c, sizeof c);
    if (rect) {
        PageRect r = {0, 0, 0, 0};
        if (box) ibTextRect(box, &r);
        *rect = r;
    }
}

namespace {
// Vertical text is edited as right-to-left vertical text.
GmHandle markVertical(GmHandle obj)
{
    GmLock<ObjRec> o(obj);
    TxFormat* f = o ? txFormatOf(o.get()) : nullptr;
    if (f && (f->flags & kTxfVertical)) f->flags |= kTxfRightToLeft;
    return obj;
}

GmHandle makeEditObj(const InputBoxRec* box);
}  // namespace

GmHandle ibMakeEditObj(const InputBoxRec* box) { return markVertical(makeEditObj(box)); }

namespace {
GmHandle makeEditObj(const InputBoxRec* box)
{
    if (!box) return nullptr;
    TxFormat f;
    int32_t colours[3];
    PageRect r;
    ibEditFormat(box, &f, colours, &r);
    const int16_t t = box->dataType;
    if (!box->value) return txCreateObj(&r, colours, &f, "");
    if (isTextKept(t)) return txCreateObj(&r, colours, &f, valueText(box->value).c_str());
    if (isNumberType(t)) {
        char shown[kFmtTextMax] = "";
        ibFormatNumber(box->value, box->format, shown);
        return txCreateObj(&r, colours, &f, shown);
    }
    if (t != 14 || !obIsWellFormed(box->value)) return nullptr;
    GmHandle copy = gmPrefixDup(box->value);
    if (!copy) return nullptr;
    bool filled = false;
    {
        GmLock<ObjRec> o(box->object);
        filled = o && o->fillKind != 0;
    }
    {
        GmLock<ObjRec> o(copy);
        TxFormat* cf = o ? txFormatOf(o.get()) : nullptr;
        if (cf) {
            cf->background = filled ? 2 : 1;
            cf->flags |= kIbEfMultiLine | kIbEfFixedWidth;
        }
    }
    PageRect have;
    obGetRect(copy, &have);
    if (have.bottom - have.top < r.bottom - r.top || have.right - have.left < r.right - r.left) {
        obSetRect(copy, &r);
        txSetTextSize(copy, r.right - r.left, r.bottom - r.top);
    }
    return copy;
}
}  // namespace

GmHandle ibMakeEditObjAt(HWND w, int16_t n)
{
    const InputBoxRec* b = ibLockBox(w, n);
    if (!b) return nullptr;
    GmHandle obj = ibMakeEditObj(b);
    ibUnlockList(w);
    return obj;
}

namespace {
// The edit stops short of the box's list button: a click on the button
// while the box is edited must reach the page window, not place the caret.
void clearListButton(HWND w, int16_t n, GmHandle obj)
{
    int32_t left = 0;
    if (!fisListButtonLeft(w, n, &left)) return;
    PageRect r;
    obGetRect(obj, &r);
    if (r.right <= left || left <= r.left) return;
    r.right = left;
    obSetRect(obj, &r);
    txSetTextSize(obj, r.right - r.left, r.bottom - r.top);
}
}  // namespace

bool ibStartEdit(HWND w, int16_t n, PagePoint click)
{
    if (!ibEndTextEdit(w, 0)) return false;
    int32_t format = 0;
    const int16_t type = ibGetTypeFormat(w, n, &format);
    GmHandle obj = ibMakeEditObjAt(w, n);
    if (!obj) return false;
    clearListButton(w, n, obj);
    int32_t flags = 0;
    {
        GmLock<ObjRec> o(obj);
        if (const TxFormat* f = o ? txFormatOf(o.get()) : nullptr) flags = f->flags;
    }
    SetFocus(w);
    if (!txEditField(w, obj, ibEditLimit(w, n), kIbCmdEditEnded, clientPoint(w, click), 0, ibCheckEditText)) {
        obFreeTree(obj);
        return false;
    }
    holdEditObj(w, obj);
    applyEditSettings(w, type, format);
    const bool plainKeys = (flags & kIbEfPlainKeys) != 0;
    enableInplaceTool(kIbToolFont, !plainKeys);
    enableInplaceTool(kIbToolSize, !plainKeys);
    enableInplaceTool(kIbToolStyle, type == 3 || type == 14 || type == 31);
    enableInplaceTool(kIbToolClear, true);
    fisSetEditBox(w, n);
    ibInvalidate(w, n);
    return true;
}

bool ibEndTextEdit(HWND w, int skipCheck)
{
    if (!editOpenOn(w)) return true;
    g_skipCheck = skipCheck;
    SendMessageA(w, kTxMsgEndEdit, 0, 0);
    g_skipCheck = 0;
    if (editOpenOn(w)) return false;
    txSetFieldKeys(0);
    return true;
}

int ibCheckEditText(GmHandle obj, HWND w, int, void*, GmHandle)
{
    if (g_skipCheck || !obj) return 1;
    const int16_t n = fisCurBox(w);
    if (n < 0) return 1;
    int32_t format = 0;
    const int16_t type = ibGetTypeFormat(w, n, &format);
    if (!isNumberType(type)) return 1;
    const std::string text = plainOf(obj);
    if (text.empty() || ibCheckEntryText(w, n, text.c_str(), type, nullptr, format)) return 1;
    SendMessageA(w, WM_COMMAND, kTxCmdSelectAll, 0);
    fisShowLastError(w);
    return 0;
}

void ibShowEntryHint(HWND w, int show, int, const char* text)
{
    if (g_hintWnd && IsWindow(g_hintWnd)) DestroyWindow(g_hintWnd);
    g_hintWnd = nullptr;
    if (!show || !text || !*text) return;
    const int16_t n = fisCurBox(w);
    PageRect r;
    if (ibGetRect(w, n, &r)) g_hintWnd = fisShowTip(w, n, &r, text);
}

int ibCommitEditObj(HWND w, int16_t n, GmHandle obj, int* reformatted)
{
    if (reformatted) *reformatted = 0;
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return 2;
    const int16_t t = b->dataType;
    const bool hasText = obj && txGetTextLen(obj) != 0;
    int16_t r = 2;
    int again = 0;
    if (hasText && isTextKept(t)) {
        // A maximum of 0 sets no limit: the whole text is kept, so that
        // nothing typed is lost silently.
        const std::string s = plainOf(obj);
        r = ibSetValueText(w, b, s.c_str(), static_cast<int32_t>(s.size()) + 1);
    } else if (hasText && isNumberType(t)) {
        const std::string s = plainOf(obj);
        if (t == 111 || t == 112) r = storeDecimal(w, b, s);
        else r = ibSetValueText(w, b, s.c_str(), static_cast<int32_t>(s.size()) + 1);
        if (r != -1) again = reformattedAfter(b, s);
    } else if (hasText && t == 14) {
        std::string bytes;
        {
            GmLock<char> p(obj);
            if (p) bytes.assign(p.get(), gmSize(obj));
        }
        r = ibSetValueText(w, b, bytes.data(), static_cast<int32_t>(bytes.size()));
    } else {
        r = ibSetValueText(w, b, "", 0);
        if (r == -1) {
            r = b->value ? 1 : 2;
            ibFreeValue(b);
        }
    }
    ibUnlockList(w);
    if (reformatted) *reformatted = again;
    return r;
}

int ibCommitEdit(HWND w)
{
    if (!editOpenOn(w)) return 3;
    if (!txIsModified()) return 2;
    GmHandle obj = txBuildEditObj(w);
    int again = 0;
    return ibCommitEditObj(w, fisGetEditBox(w), obj, &again);
}

bool ibReloadEdit(HWND w)
{
    const int16_t n = fisGetEditBox(w);
    if (!ibIsValid(w, n) || !editOpenOn(w)) return false;
    GmHandle obj = ibMakeEditObjAt(w, n);
    if (!obj) return false;
    int32_t format = 0;
    const int16_t type = ibGetTypeFormat(w, n, &format);
    txReloadEdit(w, obj, ibEditLimit(w, n));
    holdEditObj(w, obj);
    // The reload keeps only the window procedure and the callbacks.
    txSetEndNotify(kIbCmdEditEnded);
    txSetEndRedraw(0);
    applyEditSettings(w, type, format);
    ibInvalidate(w, n);
    return true;
}

int ibOnEditEnded(HWND w, GmHandle notice)
{
    if (!notice) return 0;
    TxEditEndRec rec;
    memset(&rec, 0, sizeof rec);
    bool sound = false;
    if (gmSize(notice) >= sizeof rec) {
        GmLock<TxEditEndRec> p(notice);
        if (p && p->size == static_cast<int32_t>(sizeof rec)) {
            rec = *p.get();
            sound = true;
        }
    }
    gmFree(notice);
    if (!sound) return 1;
    if (rec.obj == g_editObj) holdEditObj(nullptr, nullptr);
    const int16_t n = fisGetEditBox(w);
    // No edit is open any more: the page paints the box's value again.
    fisSetEditBox(w, -1);
    if (rec.modified) {
        int again = 0;
        const int r = ibCommitEditObj(w, n, rec.obj, &again);
        if (r != -1) {
            ibSetChanged(w, n, r == 1 ? 1 : 0);
            if (again) ibInvalidate(w, n);
        }
    }
    ibInvalidate(w, n);
    obFreeTree(rec.obj);
    if (rec.command) PostMessageA(w, WM_COMMAND, static_cast<WPARAM>(static_cast<uint16_t>(rec.command)), rec.lParam);
    return 1;
}

int ibOnEditGrown(HWND w, const PageRect* grown)
{
    PageRect r;
    if (!grown || !ibGetRect(w, fisCurBox(w), &r) || r.bottom >= grown->bottom) return 0;
    wndInvalidatePage(w, grown, 1);
    return 1;
}

void ibSetNumberEntry(HWND w, int16_t dataType, int32_t format)
{
    const int kind = format & 0xFF;
    if (kind == 2 || kind == 4) return;
    const bool point = !(dataType == 4 || dataType == 5 || dataType == 101 || dataType == 110);
    const bool separators = kind == 5 || kind == 6 || (kind >= 10 && kind <= 12);
    const int16_t decimals = static_cast<int16_t>(kind ? (format >> 8) & 0xFF : 2);
    txSetNumFilter(w, 1, point ? 1 : 0, separators ? 1 : 0, 10, decimals, dataType,
                   formatSymbol((format >> 24) & 0xFF), formatSymbol((format >> 16) & 0xFF));
}

void ibDropEditObj(HWND w)
{
    if (!w || w != g_editObjWnd) return;
    // Closed without its end notice (the window went with it): the object
    // would otherwise be lost.
    if (!editOpenOn(w)) obFreeTree(g_editObj);
    holdEditObj(nullptr, nullptr);
}

bool fisIsTextEditing(HWND w) { return wsGetMode(w) == kTxEditMode && editOpenOn(w); }
