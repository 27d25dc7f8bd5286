// Entering boxes: hit test, activation by kind, focus moves, scrolling into
// view, the message line and the editing buttons.
#include "fillin/ibenter.h"
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "editor/txanywnd.h"
#include "fillin/fiserror.h"
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibinplace.h"
#include "fillin/ibleave.h"
#include "fillin/ibquery.h"
#include "fillin/ibvalue.h"
#include "formlogic/fldquery.h"
#include "foundation/map.h"
#include "model/objtypes.h"
#include "workspace/tooltables.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"

namespace {
// Activating a box that is not typed into draws its focus frame while on.
int g_focusFrames = 1;

// The step axisDelta scrolls by, so a scroll is a whole multiple of it unless the far edge needs a
// last top-up.
const int32_t kInch = 1440;

// What activation reads of a box, copied so that nothing stays locked
// while the edit opens or hooks run.
struct BoxFacts {
    int16_t kind = 0;
    int16_t dataType = 0;
    uint16_t flags = 0;
    int32_t propMask = 0;
    bool ownList = false;
    GmHandle object = nullptr;
    PageRect rect = {0, 0, 0, 0};
    // The whole record, kept for the object-link hook at the end of activation, when the box list
    // is no longer locked.
    InputBoxRec copy;
};

// Fills the facts under one short lock. An index without a box, such as -1, gives false and leaves
// the defaults.
bool factsOf(HWND w, int16_t n, BoxFacts* f)
{
    const InputBoxRec* b = ibLockBox(w, n);
    if (!b) return false;
    f->kind = b->kind;
    f->dataType = b->dataType;
    f->flags = b->flags;
    f->propMask = b->propMask;
    f->ownList = b->listItems != nullptr;
    f->object = b->object;
    f->rect = PageRect{b->rect[0], b->rect[1], b->rect[2], b->rect[3]};
    f->copy = *b;
    ibUnlockList(w);
    return true;
}

void enableTool(int16_t command, bool on)
{
    if (tboxGetWnd()) tboxEnableTool(command, on);
}

void disableTools(std::initializer_list<int16_t> commands)
{
    for (int16_t c : commands) enableTool(c, false);
}

// Marks the box as highlighted and invalidates it, so the frame appears with the repaint. The flag
// is set under the lock and the repaint asked for after it is released. With frames switched off,
// neither happens.
void drawFocusFrame(HWND w, int16_t n)
{
    if (!g_focusFrames) return;
    if (InputBoxRec* b = ibLockBox(w, n)) {
        b->flags |= kIbfHighlighted;
        ibUnlockList(w);
    }
    ibInvalidate(w, n);
}

// Text, number, date and time boxes of entry fields, list fields and cells.
bool activateTyped(HWND w, int16_t n, PagePoint click, const BoxFacts& f)
{
    if (ibIsEditType(f.dataType)) {
        // Without the tab stop flag no edit opens and activation reports false, although the box
        // is already the current one.
        const bool started = (f.flags & kIbfTabStop) && ibStartEdit(w, n, click);
        // A single bit of the mask is enough: 0x0841 is 0x0800, 0x0040 and 0x0001 together. A list
        // of the box's own counts as well, and the button is set even when no edit started.
        enableTool(kIbToolDropDown, (f.propMask & 0x0841) != 0 || f.ownList);
        return started;
    }
    if (f.dataType == 0) return false;
    drawFocusFrame(w, n);
    if (tboxGetWnd()) {
        // The drop-down is switched off for every type first and given back below to the four
        // types that use it.
        disableTools({kIbToolDropDown, kIbToolFont, kIbToolSize, kIbToolStyle});
        fisUpdateEditButtons(w);
        const int16_t t = f.dataType;
        if (t == 11 || t == 12 || t == 23 || t == 110) enableTool(kIbToolDropDown, true);
    }
    ibScrollIntoView(w, &f.rect);
    return true;
}

// One axis of the scroll: lo/hi the box's edges, from/to the client's.
int32_t axisDelta(int32_t lo, int32_t hi, int32_t from, int32_t to)
{
    int32_t d = 0;
    if (lo > to) {
        while (to + d < lo) d += kInch;
        // With a client of 0 to 2000 and a box of 3400 to 3700, one step gives d = 1440 and a far
        // edge of 3440. The box still sticks out by 260, so d becomes 1700 and the view ends
        // exactly at 3700. A box as large as the client or larger gets no top-up, which would push
        // its near edge out of view.
        if (hi - lo < to - from && hi > to + d) d += hi - (to + d);
    } else if (lo < from) {
        while (from + d > lo) d -= kInch;
    }
    return d;
}

bool isControl(int16_t kind) { return kind == kObtButton || kind == kObtCheckbox || kind == kObtRadioButton; }

// Edges that touch count as inside.
bool inside(const PageRect& a, const PageRect& b)
{
    return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
}
}  // namespace

int16_t ibHitTest(HWND w, PagePoint p)
{
    const int16_t n = ibCount(w);
    InputBoxRec* b = n > 0 ? ibLockList(w) : nullptr;
    if (!b) return -1;
    int16_t hit = -1;
    for (int16_t i = 0; i < n && hit < 0; ++i) {
        const InputBoxRec& x = b[i];
        // A box without a data type cannot be hit, and a table's head box must not hide the cells
        // behind it in the list.
        if (x.dataType == 0 || (x.kind == kObtTable && x.column == kIbTableHead)) continue;
        if (p.x >= x.rect[0] && p.x <= x.rect[2] && p.y >= x.rect[1] && p.y <= x.rect[3]) hit = i;
    }
    ibUnlockList(w);
    return hit;
}

bool ibActivateEx(HWND w, int16_t n, PagePoint click, bool discardUndo)
{
    ibEndTextEdit(w, 1);
    // The current box moves before the facts are read. That is how n = -1 clears the focus: the
    // index is stored, then factsOf finds no box and activation ends with false.
    ibSetCurrent(w, n);
    BoxFacts f;
    if (!factsOf(w, n, &f)) return false;
    if (discardUndo) fisHooks().rcdClearUndo(w);
    bool result = false;
    switch (f.kind) {
    case kObtListField:
        // A list-only field opens no edit; it is repainted and its list is requested through the
        // hook.
        if (fisHooks().ibListOnly(f.object)) {
            ibSetCurrent(w, n);
            ibInvalidate(w, n);
            fisHooks().fisRequestList(w);
            result = true;
            break;
        }
        result = activateTyped(w, n, click, f);
        break;
    case kObtEntry:
    case kObtTable: result = activateTyped(w, n, click, f); break;
    case kObtButton:
    case kObtCheckbox:
    case kObtRadioButton:
        drawFocusFrame(w, n);
        disableTools({kIbToolCut, kIbToolCopy, kIbToolPaste, kIbToolClear, kIbToolDropDown, kIbToolFont, kIbToolSize,
                      kIbToolStyle});
        ibScrollIntoView(w, &f.rect);
        result = true;
        break;
    case kObtReport:
        // Unlike the controls above, a report gets no focus frame, is not scrolled into view and
        // leaves the Clear button alone.
        disableTools({kIbToolCut, kIbToolCopy, kIbToolPaste, kIbToolDropDown, kIbToolFont, kIbToolSize, kIbToolStyle});
        result = true;
        break;
    default: break;
    }
    // Opening the edit and running the hooks can let the window be destroyed, so it is checked
    // before its handle is used again.
    if (!IsWindow(w)) return false;
    // Has to follow the switch, whose branches turn the drop-down off; a linked object turns it
    // back on.
    if (fisHooks().rwsCheckObjLink(w, &f.copy)) enableTool(kIbToolDropDown, true);
    if (result) ibShowStatus(w, n);
    return result;
}

bool ibActivate(HWND w, int16_t n, PagePoint click) { return ibActivateEx(w, n, click, true); }

bool ibClearFocus(HWND w)
{
    // Only the edit is asked here. Unlike ibGoTo, this does not run ibLeave for the current box.
    if (!ibEndTextEdit(w, 0)) return false;
    ibActivate(w, -1, PagePoint{0, 0});
    return true;
}

bool ibGoTo(HWND w, int16_t n)
{
    // The edit ends before ibLeave runs, so a refused text keeps the focus where it is and the
    // box's leaving never starts.
    if (!ibEndTextEdit(w, 0)) return false;
    const int16_t cur = fisCurBox(w);
    // With no current box there is nothing to leave, which counts as having left.
    const int left = cur >= 0 ? ibLeave(w, cur) : kIbLeft;
    // The exit commands may have closed the window.
    if (!IsWindow(w)) return false;
    switch (left) {
    case kIbStay:
        // The edit was closed above, so the box that refused is activated again before the error
        // is shown.
        ibActivate(w, cur, PagePoint{0, 0});
        fisShowLastError(w);
        return false;
    case kIbLeft: ibActivate(w, n, PagePoint{0, 0}); return true;
    // Any other outcome means the focus is not ours to move any more, so box n is not activated.
    default: return false;
    }
}

void ibScrollDelta(const PageRect* box, const PageRect* client, int32_t* dx, int32_t* dy)
{
    int32_t x = 0, y = 0;
    // A box that covers the whole client area is left alone, since no scroll could show more of
    // it. A missing rectangle also gives 0 for both directions.
    if (box && client && !inside(*box, *client) && !inside(*client, *box)) {
        y = axisDelta(box->top, box->bottom, client->top, client->bottom);
        x = axisDelta(box->left, box->right, client->left, client->right);
    }
    if (dx) *dx = x;
    if (dy) *dy = y;
}

bool ibScrollIntoView(HWND w, const PageRect* box)
{
    if (!box || !wsGetState(w)) return false;
    PageRect client;
    // The page mapping is selected only while the client area is read, so that it comes in the
    // same units as the box, and is restored before any scrolling.
    dcPushMapping();
    wsSelectMapping(w);
    wndGetClientPage(w, &client);
    dcPopMapping();
    int32_t dx = 0, dy = 0;
    ibScrollDelta(box, &client, &dx, &dy);
    if (dx) wsScrollH(w, dx);
    if (dy) wsScrollV(w, dy);
    return dx || dy;
}

void ibShowStatus(HWND w, int16_t n)
{
    char text[80] = "";
    if (const InputBoxRec* b = ibLockBox(w, n)) {
        char name[33];
        // The name field may fill all 32 bytes without a terminator, so it is copied and closed
        // with a zero before printing.
        memcpy(name, b->name, 32);
        name[32] = 0;
        if (b->kind == kObtTable) snprintf(text, sizeof text, "%s (%d, %d)", name, b->column, b->row);
        // Buttons, check boxes and radio buttons are named too, so that the
        // user walking the form with Tab sees where the focus is.
        else if (fldIsEntryType(b->kind) || isControl(b->kind)) snprintf(text, sizeof text, "%s", name);
        ibUnlockList(w);
    }
    fisSetStatusText(w, text);
}

void fisShowCurStatus(HWND w) { ibShowStatus(w, fisCurBox(w)); }

// Only later activations are affected; frames already shown are not repainted.
void ibSetFocusFrames(int flag) { g_focusFrames = flag; }

void fisUpdateEditButtons(HWND w)
{
    if (!tboxGetWnd()) return;
    const int16_t n = fisCurBox(w);
    // All three start false and each button is set at the end, so a state left by the previous box
    // cannot linger.
    bool cutCopy = false, paste = false, hasValue = false;
    if (n >= 0) {
        hasValue = ibGetValue(w, n) != nullptr;
        if (fisIsTextEditing(w)) {
            cutCopy = txEditHasSelection();
        } else {
            cutCopy = hasValue;
            paste = fisHooks().rwsCanPaste(w);
        }
    } else if (GmHandle range = fisGetBoxRange(w)) {
        // With no current box, a non-empty box range allows cut and copy; Clear and Paste stay
        // off.
        cutCopy = gmSize(range) > 0;
    }
    enableTool(kIbToolClear, hasValue);
    enableTool(kIbToolCut, cutCopy);
    enableTool(kIbToolCopy, cutCopy);
    enableTool(kIbToolPaste, paste);
}
