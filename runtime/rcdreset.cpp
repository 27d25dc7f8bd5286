// Undo, Reset Page, Reset All Pages, Clear Field and Refresh of a runtime
// page window.
#include "runtime/rcdreset.h"
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibenter.h"
#include "fillin/ibinplace.h"
#include "fillin/ibrecalc.h"
#include "fillin/ibstamp.h"
#include "fillin/ibmsgtext.h"
#include "fillin/ibvalue.h"
#include "fillin/prec.h"
#include "runtime/rcdundo.h"
#include "rtdatabase/tbsort.h"
#include "runtime/rwsforms.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// The text editor's commands while a box is edited in place: empty the
// edited text, and set the edit's frame (a RECT in page units).
enum : int { kTxCmdClearText = 495, kTxCmdFrameRect = 494 };

bool ready(HWND page) { return page && IsWindow(page) && wsGetState(page) && fisGetHandle(page); }

// ---- restoring by kind ----

// Kind 2: the page record goes back into the current page's boxes.
void restorePage(HWND page, GmHandle record, int16_t box)
{
    if (box >= 0) ibEndTextEdit(page, 1);
    if (!ready(page)) return;
    ibInvalidateAll(page);
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(page, &count);
    {
        GmLock<unsigned char> r(record);
        if (r) precLoad(boxes, count, r.get(), static_cast<int32_t>(gmSize(record)));
    }
    ibInvalidateAll(page);
    if (box >= 0 && ibIsValid(page, box)) ibActivate(page, box, PagePoint{0, 0});
}

// Kind 4: {int16 count, count handles}, one per selected cell in the order
// of the cell selection. A selection that changed meanwhile is matched as
// far as both go; a saved handle of none empties its cell.
void restoreCells(HWND page, GmHandle saved)
{
    const uint32_t size = gmSize(saved);
    if (size < 2) return;
    std::vector<GmHandle> values;
    {
        GmLock<unsigned char> p(saved);
        if (!p) return;
        int16_t count = 0;
        memcpy(&count, p.get(), 2);
        for (int16_t i = 0; i < count && 2 + 4u * (i + 1) <= size; ++i) {
            GmHandle v;
            memcpy(&v, p.get() + 2 + 4 * i, 4);
            values.push_back(v);
        }
    }
    GmHandle sel = nullptr;
    const int16_t selected = fisGetCellSel(page, &sel);
    std::vector<int16_t> cells;
    {
        GmLock<int16_t> s(sel);
        for (int16_t i = 0; s && i < selected && 2u * (i + 1) <= gmSize(sel); ++i) cells.push_back(s.get()[i]);
    }
    for (size_t i = 0; i < cells.size() && i < values.size(); ++i) {
        InputBoxRec* b = ibLockBox(page, cells[i]);
        if (!b) continue;
        if (values[i]) {
            GmHandle copy = gmDup(values[i]);
            if (copy) ibReplaceValue(b, copy);
        } else {
            ibFreeValue(b);
        }
        ibUnlockList(page);
        ibInvalidate(page, cells[i]);
    }
}

// Kind 6: "file\nbackup"; the backup is copied over the file when it is
// still there. The text comes from the porting code: it is read only when
// a NUL ends it inside its block.
void restoreBackup(GmHandle text)
{
    GmLock<char> t(text);
    if (!t || !memchr(t.get(), 0, gmSize(text))) return;
    const char* lf = strchr(t.get(), '\n');
    if (!lf || !lf[1] || lf == t.get()) return;
    const std::string file(t.get(), static_cast<size_t>(lf - t.get()));
    const char* backup = lf + 1;
    if (GetFileAttributesA(backup) == INVALID_FILE_ATTRIBUTES) return;
    CopyFileA(backup, file.c_str(), FALSE);
}

// ---- clearing ----

// The selected cells emptied, after their values went into the snapshot.
// True when one of them held a value.
bool clearCells(HWND page, GmHandle sel, int16_t selected)
{
    rcdSaveUndo(page, 4, -1, nullptr);
    std::vector<int16_t> cells;
    {
        GmLock<int16_t> s(sel);
        for (int16_t i = 0; s && i < selected && 2u * (i + 1) <= gmSize(sel); ++i) cells.push_back(s.get()[i]);
    }
    const int16_t editBox = fisIsTextEditing(page) ? fisGetEditBox(page) : -1;
    bool any = false;
    for (int16_t n : cells) {
        InputBoxRec* b = ibLockBox(page, n);
        if (!b) continue;
        any = any || b->value != nullptr;
        ibFreeValue(b);
        ibUnlockList(page);
        ibInvalidate(page, n);
        // An edit open on a cleared cell would write its text back when it ends.
        if (n == editBox) SendMessageA(page, WM_COMMAND, kTxCmdClearText, 0);
    }
    if (!any) rcdClearUndo(page);
    return any;
}

// The current box emptied. True when it held a value.
bool clearBox(HWND page, int16_t n)
{
    // The typed text counts as the box's value: it is committed first.
    fisCommitValues(page);
    const InputBoxRec* b = ibLockBox(page, n);
    if (!b) return false;
    const bool held = b->value != nullptr;
    ibUnlockList(page);
    // A single box's value goes into the page snapshot, so that Undo
    // brings a cleared field back as it does a reset page.
    if (held) rcdSaveUndo(page, 2, n, nullptr);
    PageRect rect = {0, 0, 0, 0};
    if (InputBoxRec* x = ibLockBox(page, n)) {
        ibTextRect(x, &rect);
        ibUnlockList(page);
    }
    ibInvalidate(page, n);
    if (InputBoxRec* x = ibLockBox(page, n)) {
        ibFreeValue(x);
        ibUnlockList(page);
    }
    if (fisIsTextEditing(page) && fisGetEditBox(page) == n) {
        // The edit shows the emptied box, in the frame it was opened with.
        RECT frame = {rect.left, rect.top, rect.right, rect.bottom};
        SendMessageA(page, WM_COMMAND, kTxCmdClearText, 0);
        if (IsWindow(page)) SendMessageA(page, WM_COMMAND, kTxCmdFrameRect, reinterpret_cast<LPARAM>(&frame));
    }
    return held;
}
}  // namespace

bool rcdHasUndo(HWND page) { return fisGetUndo(page, nullptr) != nullptr; }

int rcdUndo(HWND page, LPARAM)
{
    const int16_t box = fisCurBox(page);
    int16_t kind = 0;
    // Taken out of the fill-in state first: ending the edit and entering a
    // box on the way discard whatever snapshot the state holds.
    GmHandle snapshot = rcdTakeUndo(page, &kind);
    if (!snapshot) return 0;
    switch (kind) {
    case 1: rcdShowRecordFocus(page, snapshot); break;
    case 2: restorePage(page, snapshot, box); break;
    case 3: tbSortUndo(page, snapshot); break;
    case 4: restoreCells(page, snapshot); break;
    case 6: restoreBackup(snapshot); break;
    default: break;
    }
    // The values brought back differ from what is stored: the form counts
    // as changed, so that closing it asks rather than drops them (a reset
    // of a one-page form had cleared the mark).
    if ((kind == 1 || kind == 2 || kind == 4) && ready(page)) wsSetModified(page);
    rcdFreeUndo(page, snapshot, kind);
    return 1;
}

int rcdResetPage(HWND page, LPARAM)
{
    if (!ready(page)) return 0;
    ibEndTextEdit(page, 1);
    if (!ready(page)) return 0;
    rcdSaveUndo(page, 2, -1, nullptr);
    ibInvalidateAll(page);
    {
        int16_t count = 0;
        GmHandle boxes = fisGetCurBoxes(page, &count);
        const int16_t held = ibHeldCount(boxes, count);
        GmLock<InputBoxRec> b(boxes);
        for (int16_t i = 0; b && i < held; ++i) ibFreeValue(&b.get()[i]);
    }
    ibResetPageValues(page);
    ibStampAll(page);
    ibRecalcAll(page);
    ibInvalidateAll(page);
    if (!ready(page)) return 0;
    const int first = rwsFirstTabBox(page);
    // Entered as a program enters it: no entry commands, and the snapshot
    // just taken stays.
    if (first >= 0) ibActivateEx(page, static_cast<int16_t>(first), PagePoint{0, 0}, false);
    if (!ready(page)) return 0;
    if (wsGetPageCount(page) == 1) wsClearModified(page);
    else wsSetModified(page);
    return 1;
}

int rcdResetAll(HWND page, LPARAM)
{
    if (!ready(page)) return 0;
    ibEndTextEdit(page, 1);
    if (!ready(page)) return 0;
    fisClearCurrent(page);
    rcdSaveUndo(page, 1, -1, nullptr);
    ibInvalidateAll(page);
    fisBuildPage(page, -1, false);
    fisEnterPage(page);
    ibStampEmpty(page);
    ibRecalcAll(page);
    InvalidateRect(page, nullptr, TRUE);
    wsClearModified(page);
    return 1;
}

int rcdClearField(HWND page, LPARAM)
{
    if (!ready(page)) return 0;
    bool cleared = false;
    GmHandle sel = nullptr;
    const int16_t selected = fisGetCellSel(page, &sel);
    if (selected > 0 && sel) {
        cleared = clearCells(page, sel, selected);
    } else {
        const int16_t n = fisCurBox(page);
        if (n >= 0) cleared = clearBox(page, n);
    }
    if (!cleared || !ready(page)) return 0;
    wsSetModified(page);
    fisUpdateEditButtons(page);
    return 1;
}

int rcdRefreshComputed(HWND page, LPARAM)
{
    if (!ready(page)) return 0;
    if (ibCommitEdit(page) == -1) return 0;
    ibInvalidateAll(page);
    ibStampAll(page);
    ibRecalcAll(page);
    return 1;
}
