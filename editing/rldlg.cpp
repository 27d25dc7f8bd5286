// The Repeat Line dialog.
#include "editing/rldlg.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "editing/rptgen.h"
#include "foundation/dlg.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "model/objtypes.h"

namespace {
// Runs a modal dialog that previews a repeated line and hands back its points on OK. rlRunDialog
// copies the caller's points into g_rl, the state all handlers share, so it has to be filled
// before the dialog starts. An edit goes through its handler into g_rl.rec and on to
// rlDlgAfterChange, which makes the result again and redraws the preview. The caller's block is
// replaced only after the dialog has ended with 1 and a result is there.
const IdTextItem kTypes[] = {
    {kRptRepeatAppend, "Repeat Append"},
    {kRptOffsetAppend, "Offset+Append"},
    {kRptFlipHoriz, "Flip Horiz. and Append"},
    {kRptFlipVert, "Flip Verti. and Append"},
};
// Must equal the number of rows in kTypes, as it goes with the table into each combo box call.
const int16_t kTypeCount = 4;
const int32_t kSpinCopiesTop = 64;
const int16_t kInset = 3;

// The one dialog open at a time: its source points (page units), the result
// of the record in force and the close choice.
struct RlState {
    // The dialog's own copy of the points, freed by rlRunDialog or by onUpdate when a result takes
    // its place.
    GmHandle src = nullptr;
    int32_t n = 0;
    int16_t lineClass = 0;
    // Offsets are kept in page units and the angle in tenths of a degree, while the angle field
    // shows whole degrees.
    CmpData rec = {};
    // Owned here until rlRunDialog hands it to the caller; null after a failed recompute.
    GmHandle result = nullptr;
    int32_t resultCount = 0;
    // Noted at each click, because the check box no longer exists when DialogBoxParamA returns.
    bool close = false;
    bool ready = false;   // false while the dialog fills its own fields
};
RlState g_rl;

void dropResult()
{
    gmFree(g_rl.result);
    g_rl.result = nullptr;
    g_rl.resultCount = 0;
}

void showRecord(HWND dlg)
{
    // Setting an edit field sends EN_CHANGE as typing does. With ready false rlDlgOnCommand
    // ignores it, so the rounded text shown cannot flow back into the record.
    g_rl.ready = false;
    dlgSetLong(dlg, kRlIdCopies, g_rl.rec.count);
    dlgSetDouble(dlg, kRlIdOffsetX, unFromPageX(g_rl.rec.stepX), 6, 2);
    dlgSetDouble(dlg, kRlIdOffsetY, unFromPageY(g_rl.rec.stepY), 6, 2);
    dlgSetLong(dlg, kRlIdAngle, g_rl.rec.rotateStep / 10);
    dlgSetDouble(dlg, kRlIdScaleX, g_rl.rec.scaleX, 6, 2);
    dlgSetDouble(dlg, kRlIdScaleY, g_rl.rec.scaleY, 6, 2);
    g_rl.ready = true;
}

void rlEnableFields(HWND dlg, int16_t type)
{
    // Offset+Append opens all fields, Repeat Append all but the offsets, and the two flips none,
    // since they use no values.
    const bool all = type == kRptOffsetAppend;
    const bool most = all || type == kRptRepeatAppend;
    for (int16_t id : {kRlIdScaleX, kRlIdScaleXSpin, kRlIdScaleY, kRlIdScaleYSpin, kRlIdCopies, kRlIdCopiesSpin,
                       kRlIdAngle, kRlIdAngleSpin})
        dlgEnableItem(dlg, id, most);
    for (int16_t id : {kRlIdOffsetX, kRlIdOffsetXSpin, kRlIdOffsetY, kRlIdOffsetYSpin}) dlgEnableItem(dlg, id, all);
}

void rlRedrawSample(HWND dlg) { InvalidateRect(GetDlgItem(dlg, kRlIdPreview), nullptr, TRUE); }

void rlDrawSample(const DRAWITEMSTRUCT* di)
{
    RECT r = di->rcItem;
    FillRect(di->hDC, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FrameRect(di->hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (!g_rl.result || g_rl.resultCount <= 0) return;
    InflateRect(&r, -kInset, -kInset);
    HGDIOBJ pen = SelectObject(di->hDC, GetStockObject(BLACK_PEN));
    // Without the null brush a polygon would be filled and cover its own crossing lines.
    HGDIOBJ brush = SelectObject(di->hDC, GetStockObject(NULL_BRUSH));
    {
        GmLock<PagePoint> p(g_rl.result);
        if (p) rptDrawSample(di->hDC, &r, p.get(), g_rl.resultCount, g_rl.lineClass);
    }
    SelectObject(di->hDC, brush);
    SelectObject(di->hDC, pen);
}

// The result of the record in force; 0, or the error code.
int rlRecompute(HWND)
{
    // The size is tested before the generator runs, so a refused count leaves the earlier result
    // in place. In Repeat Append a line of 1000 points passes with 32 copies (32000) and fails
    // with 33.
    const int32_t want = rptCount(g_rl.n, g_rl.lineClass, &g_rl.rec);
    if (want < 0 || want > kRlMaxPoints) return kRlTooManyNodes;
    int32_t count = 0;
    // Starts as a failure, so that a source that cannot be locked is reported like a generator
    // without memory.
    int answer = 1;
    {
        GmLock<PagePoint> src(g_rl.src);
        if (src) answer = rptGenerate(&g_rl.result, src.get(), g_rl.n, g_rl.lineClass, &g_rl.rec, &count);
    }
    if (answer != 0) {
        dropResult();
        return kRlNoMemory;
    }
    g_rl.resultCount = count;
    return kRlOk;
}

void rlShowError(HWND dlg, int code)
{
    switch (code) {
    case kRlNoMemory: msgError(dlg, "Failed to allocate memory for the specified curve"); break;
    case kRlOutOfRange: msgError(dlg, "Can not create because coordinates of nodes exceed drawing range."); break;
    case kRlTooManyNodes: msgError(dlg, "Can not create because the number of nodes will exceed 32,000"); break;
    default: break;
    }
}

// A stored change: the result made again. A count the line cannot take
// puts the record back as it was.
void rlDlgAfterChange(HWND dlg, int16_t field, const CmpData& before)
{
    const int code = rlRecompute(dlg);
    // Only this refusal is undone: rlRecompute has kept the result that belongs to the earlier
    // record, so the two match again. After a memory failure the new record stays and there is no
    // result. The case can arise within the copies limit: a Bezier of 1000 points with 32 offset
    // copies needs 32000 + 64 points.
    if (code == kRlTooManyNodes) {
        g_rl.rec = before;
        showRecord(dlg);
    }
    if (code != kRlOk) {
        rlShowError(dlg, code);
        dlgFocusItem(dlg, field);
    }
    rlRedrawSample(dlg);
}

// Start and start-over: the record at its start values, Repeat Append.
// False when the line has too many points (the dialog then ends).
bool rlInitDialog(HWND dlg, bool first)
{
    g_rl.rec = rlStartRecord();
    dropResult();
    HWND type = GetDlgItem(dlg, kRlIdType);
    // The items are filled in once only; Update and Undo come through here again and would double
    // them.
    if (first) cbFillFromTable(type, kTypes, kTypeCount, 0);
    cbSelectId(type, kTypes, kTypeCount, kRptRepeatAppend);
    // Room for at least two copies is required: 16000 points still give 2, while 16001 give 1 and
    // end the dialog.
    if (rlMaxCopies(g_rl.n) <= 1) {
        msgWarning(dlg, "Can not do repeat because the number of nodes is too large");
        EndDialog(dlg, 0);
        return false;
    }
    showRecord(dlg);
    rlEnableFields(dlg, kRptRepeatAppend);
    // With one copy the result has the source's own shape, so the preview starts from that.
    const int code = rlRecompute(dlg);
    if (code != kRlOk) rlShowError(dlg, code);
    rlRedrawSample(dlg);
    return true;
}

void onCopies(HWND dlg)
{
    char text[32];
    dlgGetTrimmedText(dlg, kRlIdCopies, text, sizeof text);
    // Text that is not a whole number, as can occur while typing, leaves the record alone and
    // brings no message.
    if (strIsInteger(text) != 1) {
        dlgFocusItem(dlg, kRlIdCopies);
        return;
    }
    const long v = strtol(text, nullptr, 10);
    // The limit follows the current source: 500 points allow 64 copies, so 65 is refused and the
    // stored value is shown again.
    const int32_t top = rlMaxCopies(g_rl.n);
    const char* refusal = nullptr;
    char limit[80];
    if (v == 0) {
        refusal = "The number of copies must not be 0";
    } else if (v < 0) {
        refusal = "The number of copies must be at least 1";
    } else if (v > top) {
        snprintf(limit, sizeof limit, "Too many copies.  The limit for the given line is %d", static_cast<int>(top));
        refusal = limit;
    }
    if (refusal) {
        msgWarning(dlg, refusal);
        showRecord(dlg);
        dlgFocusSelectAll(dlg, kRlIdCopies);
        return;
    }
    if (v == g_rl.rec.count) return;
    const CmpData before = g_rl.rec;
    // The cast loses nothing, as v lies between 1 and 32000 here.
    g_rl.rec.count = static_cast<int16_t>(v);
    rlDlgAfterChange(dlg, kRlIdCopies, before);
}

void onOffset(HWND dlg, int16_t id)
{
    double d = 0;
    if (!dlgGetDouble(dlg, id, &d)) {
        dlgFocusItem(dlg, id);
        return;
    }
    const int32_t page = id == kRlIdOffsetX ? unToPageX(d) : unToPageY(d);
    int32_t& stored = id == kRlIdOffsetX ? g_rl.rec.stepX : g_rl.rec.stepY;
    if (page == stored) return;
    // stored refers into g_rl.rec, so this copy must be taken before the assignment.
    const CmpData before = g_rl.rec;
    stored = page;
    rlDlgAfterChange(dlg, id, before);
}

void onAngle(HWND dlg)
{
    char text[32];
    dlgGetTrimmedText(dlg, kRlIdAngle, text, sizeof text);
    const long v = strIsInteger(text) == 1 ? strtol(text, nullptr, 10) : 0;
    // Tenths of a degree are kept in 16 bits.
    if (strIsInteger(text) != 1 || v > 3276 || v < -3276) {
        dlgFocusItem(dlg, kRlIdAngle);
        return;
    }
    if (v * 10 == g_rl.rec.rotateStep) return;
    const CmpData before = g_rl.rec;
    // The largest angle let through, 3276, gives 32760 and fits 16 bits; 3277 would give 32770.
    g_rl.rec.rotateStep = static_cast<int16_t>(v * 10);
    rlDlgAfterChange(dlg, kRlIdAngle, before);
}

void onScale(HWND dlg, int16_t id)
{
    double d = 0;
    if (!dlgGetDouble(dlg, id, &d)) {
        dlgFocusItem(dlg, id);
        return;
    }
    float& stored = id == kRlIdScaleX ? g_rl.rec.scaleX : g_rl.rec.scaleY;
    // Compared as floats because the record holds floats: 0.1 as a double differs from the stored
    // 0.1f and would look like a change each time.
    if (static_cast<float>(d) == stored) return;
    const CmpData before = g_rl.rec;
    stored = static_cast<float>(d);
    rlDlgAfterChange(dlg, id, before);
}

void onType(HWND dlg)
{
    const int32_t type = cbGetSelId(dlg, kRlIdType, kTypes, kTypeCount);
    // Zero or less is no id of the table; choosing the type in force again needs no work.
    if (type <= 0 || type == g_rl.rec.kind) return;
    const CmpData before = g_rl.rec;
    g_rl.rec.kind = static_cast<int16_t>(type);
    rlEnableFields(dlg, g_rl.rec.kind);
    rlDlgAfterChange(dlg, kRlIdType, before);
}

// "Update ": the result becomes the shape the dialog starts from.
void onUpdate(HWND dlg)
{
    if (g_rl.result && g_rl.resultCount > 0) {
        // The result changes hands without a copy. Its pointer must then be cleared, or dropResult
        // in rlInitDialog would free the new source. Ten points repeated as three appended copies
        // leave 28 points, so the copies limit falls from 3200 to 1142.
        gmFree(g_rl.src);
        g_rl.src = g_rl.result;
        g_rl.n = g_rl.resultCount;
        g_rl.result = nullptr;
        g_rl.resultCount = 0;
    }
    rlInitDialog(dlg, false);
}

void rlDlgOnSpin(HWND dlg, int code, HWND from)
{
    const int16_t top = static_cast<int16_t>(rlSpinTop(g_rl.n));
    if (dlgSpinShort(dlg, code, from, kRlIdCopiesSpin, kRlIdCopies, 1, 1, top)) return;
    if (dlgSpinReal(dlg, code, from, kRlIdOffsetXSpin, kRlIdOffsetX, 0.1, 0.0, 6.0)) return;
    if (dlgSpinReal(dlg, code, from, kRlIdOffsetYSpin, kRlIdOffsetY, 0.1, 0.0, 6.0)) return;
    if (dlgSpinShort(dlg, code, from, kRlIdAngleSpin, kRlIdAngle, 5, 0, 360)) return;
    // The lower bound of 0.01 keeps the spin from reaching 0, which would flatten a copy in that
    // direction.
    if (dlgSpinReal(dlg, code, from, kRlIdScaleXSpin, kRlIdScaleX, 0.1, 0.01, 6.0)) return;
    dlgSpinReal(dlg, code, from, kRlIdScaleYSpin, kRlIdScaleY, 0.1, 0.01, 6.0);
}

bool rlDlgOnCommand(HWND dlg, int id, int code)
{
    switch (id) {
    case kRlIdType:
        if (code == CBN_SELCHANGE && g_rl.ready) onType(dlg);
        return true;
    case kRlIdCopies:
        if (code == EN_CHANGE && g_rl.ready) onCopies(dlg);
        return true;
    case kRlIdOffsetX:
    case kRlIdOffsetY:
        if (code == EN_CHANGE && g_rl.ready) onOffset(dlg, static_cast<int16_t>(id));
        return true;
    case kRlIdAngle:
        if (code == EN_CHANGE && g_rl.ready) onAngle(dlg);
        return true;
    case kRlIdScaleX:
    case kRlIdScaleY:
        if (code == EN_CHANGE && g_rl.ready) onScale(dlg, static_cast<int16_t>(id));
        return true;
    case kRlIdClose: g_rl.close = IsDlgButtonChecked(dlg, kRlIdClose) == BST_CHECKED; return true;
    case kRlIdUpdate: onUpdate(dlg); return true;
    // Resets the record and the result only; a shape taken over by Update remains the source.
    case kRlIdUndo: rlInitDialog(dlg, false); return true;
    case kRlIdOk:
    case IDOK:
        // Without a result (the generator ran out of memory) there is
        // nothing to give the line: the dialog ends as cancelled.
        g_rl.ready = false;
        EndDialog(dlg, g_rl.result && g_rl.resultCount > 0 ? 1 : 0);
        return true;
    case kRlIdCancel:
    case IDCANCEL:
        g_rl.ready = false;
        EndDialog(dlg, 0);
        return true;
    default: return false;
    }
}

INT_PTR CALLBACK rlDialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        g_rl.ready = false;
        rlInitDialog(dlg, true);
        return TRUE;
    case WM_DRAWITEM:
        if (wp == kRlIdPreview) rlDrawSample(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_VSCROLL: rlDlgOnSpin(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp)); return TRUE;
    case WM_COMMAND: return rlDlgOnCommand(dlg, LOWORD(wp), HIWORD(wp)) ? TRUE : FALSE;
    default: return FALSE;
    }
}
}  // namespace

int16_t rlLineClass(int16_t kind)
{
    switch (kind) {
    case kObtLine: case kObtInternalLine: case kObtHLine: case kObtVLine: case kObtPolyline: case kObtPolyHV:
        return kRptPolyline;
    case kObtPolygon: return kRptPolygon;
    case kObtBezier: return kRptBezier;
    default: return 0;
    }
}

// No points give 0, which also avoids a division by zero.
int32_t rlMaxCopies(int32_t n) { return n > 0 ? kRlMaxPoints / n : 0; }

int32_t rlSpinTop(int32_t n)
{
    const int32_t top = rlMaxCopies(n);
    return top < kSpinCopiesTop ? top : kSpinCopiesTop;
}

CmpData rlStartRecord()
{
    CmpData r = {};
    r.size = kCmpDataMade;
    r.kind = kRptRepeatAppend;
    r.count = 1;
    r.scaleX = 1.0f;
    r.scaleY = 1.0f;
    return r;
}

int rlRunDialog(HWND ws, GmHandle* pts, int32_t* count, int16_t kind, bool* close)
{
    if (!pts || !*pts || !count || *count <= 0) return 0;
    const int16_t lineClass = rlLineClass(kind);
    if (!lineClass) return 0;
    const int32_t bytes = *count * static_cast<int32_t>(sizeof(PagePoint));
    if (*count > 0x7FFFFFFF / static_cast<int32_t>(sizeof(PagePoint)) || gmSize(*pts) < static_cast<uint32_t>(bytes))
        return 0;
    // Working on a copy leaves the caller's points untouched on Cancel.
    GmHandle src = gmReAlloc(nullptr, bytes);
    if (!src) return 0;
    {
        GmLock<unsigned char> from(*pts);
        GmLock<unsigned char> to(src);
        memcpy(to.get(), from.get(), static_cast<size_t>(bytes));
    }
    // Clears what an earlier run left. The source must be in place before the dialog opens, since
    // WM_INITDIALOG already computes from it.
    g_rl = RlState();
    g_rl.src = src;
    g_rl.n = *count;
    g_rl.lineClass = lineClass;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "epmcopy", ws, rlDialogProc, 0);
    // DialogBoxParamA answers 0 or -1 when the dialog cannot be made, so only 1 counts as OK.
    const bool ok = r == 1 && g_rl.result && g_rl.resultCount > 0;
    if (ok) {
        gmFree(*pts);
        *pts = g_rl.result;
        *count = g_rl.resultCount;
        if (close) *close = g_rl.close;
        // The block now belongs to the caller; clearing the handle keeps dropResult below from
        // freeing it.
        g_rl.result = nullptr;
    }
    dropResult();
    gmFree(g_rl.src);
    g_rl = RlState();
    return ok ? 1 : 0;
}
