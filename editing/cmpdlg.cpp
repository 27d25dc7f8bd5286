// The composite dialog and its clone mode.
#include "editing/cmpdlg.h"
#include <cstdio>
#include <cstring>
#include "editing/cmp.h"
#include "editing/selcur.h"
#include "foundation/dlg.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/str.h"

namespace {
// The list's order is not the order of the kinds, so entries are matched by their id and not by
// their position.
const IdTextItem kCmpDlgKinds[] = {{0, "Default"}, {2, "2-Dimensional"}, {4, "Radial"}, {5, "Spiral"}, {3, "Frame"}};
const int16_t kCmpDlgKindCount = 5;
// The spin limits for copies and rows. For a clone, 8 across by 8 rows makes 64, just the total
// allowed below.
const int16_t kCopiesLimit = 64, kCloneCopiesLimit = 8;
const int32_t kCloneTotalLimit = 64;
// The first box of each colour row; the other two follow at +2 and +4, with each box's spin at the
// id after it. The order must match colourOf.
const int16_t kColourRows[3] = {kCmpIdFillRed, kCmpIdBackRed, kCmpIdLineRed};
const int16_t kCloneRemoved[] = {kCmpIdEditCenter, kCmpIdRetrieve, kCmpIdRestore, kCmpIdPreview, kCmpIdInstant};

// Outlives the dialog: the setup that Retrieve brings back and the state of the instant box carry
// over to the next composite.
CmpDlgKept g_kept = {};

struct CmpDlg {
    HWND ws;
    GmHandle composite;
    CmpData setup;
    bool clone;
    bool canRestore;
    bool filling;   // the controls are being filled: no instant previews
};

// All zero bytes mean that nothing has been kept yet. A setup read from the controls can't look
// like that, since readCopies refuses 0 copies.
bool hasPrevious()
{
    static const CmpData zero = {};
    return memcmp(&g_kept.previous, &zero, sizeof zero) != 0;
}

// Row 0 is the fill, 1 the back and 2 the line colour, as in kColourRows; no other row is valid.
int32_t* colourOf(CmpData* s, int row)
{
    int32_t* all[3] = {&s->fillInc, &s->backInc, &s->lineInc};
    return all[row];
}

void setText(HWND dlg, int16_t id, const char* text) { SetDlgItemTextA(dlg, id, text); }

void setReal(HWND dlg, int16_t id, double v) { dlgSetDouble(dlg, id, v, 0, 2); }

// The boxes the repeat kind leaves open: rows for 2 and 3; radial
// composites have no offset, spirals only the x offset.
void applyKind(HWND dlg, int kind)
{
    // Closed boxes also get their neutral value, so that the reading, which takes the offset boxes
    // whether enabled or not, finds 0 there.
    const bool rows = kind == 2 || kind == 3;
    if (!rows) setText(dlg, kCmpIdRows, "1");
    dlgEnableItem(dlg, kCmpIdRows, rows);
    dlgEnableItem(dlg, kCmpIdRowsSpin, rows);
    if (kind == 4) setText(dlg, kCmpIdStepX, "0");
    if (kind == 4 || kind == 5) setText(dlg, kCmpIdStepY, "0");
    dlgEnableItem(dlg, kCmpIdStepX, kind != 4);
    dlgEnableItem(dlg, kCmpIdStepXSpin, kind != 4);
    dlgEnableItem(dlg, kCmpIdStepY, kind != 4 && kind != 5);
    dlgEnableItem(dlg, kCmpIdStepYSpin, kind != 4 && kind != 5);
}

void fill(HWND dlg, CmpDlg* d, const CmpData& s)
{
    // Setting a box's text sends EN_CHANGE at once, and without this flag each box filled would
    // preview a half-filled dialog.
    d->filling = true;
    cbSelectId(GetDlgItem(dlg, kCmpIdKind), kCmpDlgKinds, kCmpDlgKindCount, s.kind);
    dlgSetLong(dlg, kCmpIdCopies, s.count);
    dlgSetLong(dlg, kCmpIdRows, s.rows);
    setReal(dlg, kCmpIdScaleX, s.scaleX);
    setReal(dlg, kCmpIdScaleY, s.scaleY);
    // The setup holds offsets in page units; the boxes show them converted, and cmpDlgReadControls
    // converts them back.
    setReal(dlg, kCmpIdStepX, unFromPageX(s.stepX));
    setReal(dlg, kCmpIdStepY, unFromPageY(s.stepY));
    CheckDlgButton(dlg, kCmpIdScaleSteps, (s.flags & 1) ? BST_CHECKED : BST_UNCHECKED);
    // The setup counts tenths of a degree, the box whole degrees: 450 shows as 45.
    dlgSetLong(dlg, kCmpIdRotate, s.rotateStep / 10);
    CmpData c = s;
    for (int row = 0; row < 3; ++row) {
        const uint32_t v = static_cast<uint32_t>(*colourOf(&c, row));
        // Each colour is packed with the first box in the lowest byte: 0x0080FF shows as 255, 128
        // and 0.
        for (int ch = 0; ch < 3; ++ch) dlgSetLong(dlg, static_cast<int16_t>(kColourRows[row] + 2 * ch), (v >> (8 * ch)) & 0xFF);
    }
    // Comes last so that the values fixed by the kind replace those just filled in; a radial
    // setup's offsets show as 0.
    applyKind(dlg, s.kind);
    d->filling = false;
}

// Always answers false, so a reader can report and give up in one statement. The focus is set
// after the message box has closed and marks the box to correct.
bool fail(HWND dlg, int16_t id, const char* text, unsigned icon)
{
    msgMessage(dlg, text, MB_OK | icon);
    dlgFocusSelectAll(dlg, id);
    return false;
}

// An integer box: empty reads as fallback.
bool readInt(HWND dlg, int16_t id, int32_t fallback, int32_t* out)
{
    char text[64] = "";
    dlgGetTrimmedText(dlg, id, text, sizeof text);
    if (!text[0]) {
        *out = fallback;
        return true;
    }
    // Text that is no integer leaves *out alone, and the caller chooses the message.
    if (strIsInteger(text) != 1) return false;
    *out = strToLongN(text);
    return true;
}

// An empty box keeps the old number. Numbers beyond 16 bits are clamped rather than wrapped: 40000
// becomes 32767.
bool readCopies(HWND dlg, int16_t id, int16_t old, int16_t* out)
{
    int32_t v = 0;
    if (!readInt(dlg, id, old, &v)) return fail(dlg, id, "Must enter an integer", MB_ICONINFORMATION);
    if (v == 0) return fail(dlg, id, "The number of copies must not be 0", MB_ICONEXCLAMATION);
    *out = static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
    return true;
}

bool readNumber(HWND dlg, int16_t id, double* out)
{
    if (dlgGetDouble(dlg, id, out)) return true;
    return fail(dlg, id, "Must enter a number", MB_ICONINFORMATION);
}

// For 10 across and 7 down this gives 14 + 20 - 2 = 32.
int32_t frameTotal(int32_t across, int32_t down) { return 2 * down + 2 * across - 2; }

// Reads every control into *out, which starts as the current setup. The
// first box that cannot be read says why, takes the focus and ends the
// reading.
bool cmpDlgReadControls(HWND dlg, const CmpDlg* d, CmpData* out)
{
    // Fields without a control, such as the centre offset, pass through unchanged from the current
    // setup. *out is written only when every box has been read.
    CmpData s = d->setup;
    const int32_t kind = cbGetSelId(dlg, kCmpIdKind, kCmpDlgKinds, kCmpDlgKindCount);
    // A negative id means no entry was found, and the setup's own kind stays.
    if (kind >= 0) s.kind = static_cast<int16_t>(kind);
    if (!readCopies(dlg, kCmpIdCopies, s.count, &s.count)) return false;
    if (s.kind == 2 || s.kind == 3) {
        if (!readCopies(dlg, kCmpIdRows, s.rows, &s.rows)) return false;
    } else {
        s.rows = 1;
    }
    if (d->clone) {
        // The spins' limits don't bind typed numbers, so the total is checked here. 10 by 7 is
        // refused for kind 2, with 70, but passes for kind 3, with 32.
        const int32_t total = s.kind == 2 ? static_cast<int32_t>(s.count) * s.rows
                              : s.kind == 3 ? frameTotal(s.count, s.rows) : s.count;
        if (total > kCloneTotalLimit) {
            char text[80];
            snprintf(text, sizeof text, "The total number of copies can not exceed %d", static_cast<int>(kCloneTotalLimit));
            return fail(dlg, kCmpIdCopies, text, MB_ICONINFORMATION);
        }
    }
    int32_t degrees = 0;
    if (!readInt(dlg, kCmpIdRotate, 0, &degrees)) return fail(dlg, kCmpIdRotate, "Must enter an integer", MB_ICONINFORMATION);
    // Whole turns add nothing; what is left fits the stored tenths.
    if (degrees > 360 || degrees < -360) degrees %= 360;
    // 725 degrees become 5 and are stored as 50. A full turn of 360 stays and is stored as 3600,
    // well within 16 bits.
    s.rotateStep = static_cast<int16_t>(degrees * 10);
    double sx = 0, sy = 0, ox = 0, oy = 0;
    if (!readNumber(dlg, kCmpIdScaleX, &sx) || !readNumber(dlg, kCmpIdScaleY, &sy) ||
        !readNumber(dlg, kCmpIdStepX, &ox) || !readNumber(dlg, kCmpIdStepY, &oy))
        return false;
    s.scaleX = static_cast<float>(sx);
    s.scaleY = static_cast<float>(sy);
    s.stepX = unToPageX(ox);
    s.stepY = unToPageY(oy);
    // Only the lowest bit belongs to the check box; the other flags are kept.
    s.flags = static_cast<int16_t>(IsDlgButtonChecked(dlg, kCmpIdScaleSteps) == BST_CHECKED ? (s.flags | 1) : (s.flags & ~1));
    for (int row = 0; row < 3; ++row) {
        uint32_t packed = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const int16_t id = static_cast<int16_t>(kColourRows[row] + 2 * ch);
            int32_t v = 0;
            if (!readInt(dlg, id, 0, &v))
                return fail(dlg, id, "Must enter an integer between 0 and 255.", MB_ICONINFORMATION);
            // The reverse of the split in fill: 255, 128 and 0 pack to 0x0080FF.
            packed |= (static_cast<uint32_t>(v) & 0xFF) << (8 * ch);
        }
        *colourOf(&s, row) = static_cast<int32_t>(packed);
    }
    *out = s;
    return true;
}

// Shows the setup on the composite at once.
void preview(CmpDlg* d, const CmpData& s)
{
    // Becomes the current setup, from which the next reading starts.
    d->setup = s;
    if (d->clone || !d->composite) return;
    // Applying the setup measures the composite again, so it is redrawn once at its old extent and
    // once at its new one. UpdateWindow then paints at once instead of waiting for the queue.
    selRedrawObj(d->ws, d->composite);
    cmpApplySetup(d->composite, s);
    selRedrawObj(d->ws, d->composite);
    UpdateWindow(d->ws);
}

// A box that can't be read stops the preview and leaves the composite as it is. With keepPrevious,
// the setup in force before this preview becomes the one Retrieve brings back.
void previewControls(HWND dlg, CmpDlg* d, bool keepPrevious)
{
    CmpData s;
    if (!cmpDlgReadControls(dlg, d, &s)) return;
    if (keepPrevious) {
        g_kept.previous = d->setup;
        dlgEnableItem(dlg, kCmpIdRetrieve, true);
    }
    preview(d, s);
}

// The message names the scroll bar in lp, and each pair of spin and box is called with it in turn.
// The limits given here hold for the spins only.
void spin(HWND dlg, const CmpDlg* d, WPARAM wp, LPARAM lp)
{
    HWND from = reinterpret_cast<HWND>(lp);
    const int code = LOWORD(wp);
    const int16_t limit = d->clone ? kCloneCopiesLimit : kCopiesLimit;
    dlgSpinShort(dlg, code, from, kCmpIdCopiesSpin, kCmpIdCopies, 1, 1, limit);
    dlgSpinShort(dlg, code, from, kCmpIdRowsSpin, kCmpIdRows, 1, 1, limit);
    dlgSpinReal(dlg, code, from, kCmpIdScaleXSpin, kCmpIdScaleX, 0.05, 0.0, 8.0);
    dlgSpinReal(dlg, code, from, kCmpIdScaleYSpin, kCmpIdScaleY, 0.05, 0.0, 8.0);
    dlgSpinReal(dlg, code, from, kCmpIdStepXSpin, kCmpIdStepX, 0.1, 0.0, 6.0);
    dlgSpinReal(dlg, code, from, kCmpIdStepYSpin, kCmpIdStepY, 0.1, 0.0, 6.0);
    dlgSpinShort(dlg, code, from, kCmpIdRotateSpin, kCmpIdRotate, 5, 0, 360);
    for (int row = 0; row < 3; ++row)
        for (int ch = 0; ch < 3; ++ch) {
            const int16_t id = static_cast<int16_t>(kColourRows[row] + 2 * ch);
            dlgSpinShort(dlg, code, from, static_cast<int16_t>(id + 1), id, 1, 0, 255);
        }
}

void initDialog(HWND dlg, CmpDlg* d)
{
    cbFillFromTable(GetDlgItem(dlg, kCmpIdKind), kCmpDlgKinds, kCmpDlgKindCount, 0);
    fill(dlg, d, d->setup);
    // A clone has no composite on the page to preview, restore or centre, so those controls are
    // removed. The return skips the lines that would set them up.
    if (d->clone) {
        SetWindowTextA(dlg, "Clone");
        for (int16_t id : kCloneRemoved) DestroyWindow(GetDlgItem(dlg, id));
        return;
    }
    CheckDlgButton(dlg, kCmpIdInstant, g_kept.instant ? BST_CHECKED : BST_UNCHECKED);
    // Instant previews make the Preview button needless, so it is open only while they are off.
    dlgEnableItem(dlg, kCmpIdPreview, !g_kept.instant);
    dlgEnableItem(dlg, kCmpIdRetrieve, hasPrevious());
    dlgEnableItem(dlg, kCmpIdRestore, d->canRestore);
}

// OK and "Edit Center on Exit...": the controls read, the setup kept as
// the previous one.
void finish(HWND dlg, CmpDlg* d, int result)
{
    // An unreadable box keeps the dialog open. The setup isn't applied here: it goes back to the
    // caller of cmpSetupDialog.
    CmpData s;
    if (!cmpDlgReadControls(dlg, d, &s)) return;
    d->setup = s;
    if (!d->clone) g_kept.previous = s;
    EndDialog(dlg, result);
}

void restoreToBase(HWND dlg)
{
    // Only the answer is given here; the caller must dissolve the composite.
    if (msgMessage(dlg, "Restore to base will restore the object to its non-composite form and end dialog, please confirm.",
                   MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        EndDialog(dlg, kCmpRestore);
}

void retrieve(HWND dlg, CmpDlg* d)
{
    if (!hasPrevious()) return;
    const CmpData s = g_kept.previous;
    // The boxes fill without previews, then the kept setup itself is shown once, not a new reading
    // of the boxes. It stays kept, so Retrieve can be used again.
    fill(dlg, d, s);
    preview(d, s);
}

bool isEditBox(int id)
{
    switch (id) {
    case kCmpIdCopies: case kCmpIdRows: case kCmpIdScaleX: case kCmpIdScaleY: case kCmpIdStepX:
    case kCmpIdStepY: case kCmpIdRotate: return true;
    // Accepts offsets 0, 2 and 4 from the first box of a colour row; the odd ids between them are
    // spins.
    default: return (id >= kCmpIdFillRed && id <= kCmpIdFillRed + 4 && (id - kCmpIdFillRed) % 2 == 0) ||
                    (id >= kCmpIdBackRed && id <= kCmpIdBackRed + 4 && (id - kCmpIdBackRed) % 2 == 0) ||
                    (id >= kCmpIdLineRed && id <= kCmpIdLineRed + 4 && (id - kCmpIdLineRed) % 2 == 0);
    }
}

// Keeps EN_CHANGE from previewing while the code itself fills the boxes.
bool instantOn(const CmpDlg* d) { return !d->clone && !d->filling && g_kept.instant; }

INT_PTR command(HWND dlg, CmpDlg* d, int id, int code)
{
    switch (id) {
    case IDOK:
    // Windows sends IDCANCEL for Esc, and IDOK for Enter when the dialog has no default button, so
    // both ids are taken beside the dialog's own.
    case kCmpIdOk: finish(dlg, d, kCmpOk); return TRUE;
    case IDCANCEL:
    case kCmpIdCancel: EndDialog(dlg, kCmpCancel); return TRUE;
    case kCmpIdEditCenter: finish(dlg, d, kCmpOkCenter); return TRUE;
    case kCmpIdRestore: restoreToBase(dlg); return TRUE;
    case kCmpIdRetrieve: retrieve(dlg, d); return TRUE;
    case kCmpIdPreview: previewControls(dlg, d, true); return TRUE;
    case kCmpIdHelp: hlpShowKeyword(dlg, "Composite Dialog"); return TRUE;
    case kCmpIdInstant:
        g_kept.instant = IsDlgButtonChecked(dlg, kCmpIdInstant) == BST_CHECKED;
        dlgEnableItem(dlg, kCmpIdPreview, !g_kept.instant);
        // Shows what the boxes hold now. Instant previews don't replace the kept setup, or each
        // keystroke would overwrite what Retrieve is to bring back.
        if (g_kept.instant) previewControls(dlg, d, false);
        return TRUE;
    case kCmpIdKind:
        if (code != CBN_SELCHANGE) return FALSE;
        // applyKind may rewrite rows and offsets; the flag holds their notices back so that one
        // preview follows with all boxes settled.
        d->filling = true;
        applyKind(dlg, cbGetSelId(dlg, kCmpIdKind, kCmpDlgKinds, kCmpDlgKindCount));
        d->filling = false;
        if (instantOn(d)) previewControls(dlg, d, false);
        return TRUE;
    case kCmpIdScaleSteps:
        if (instantOn(d)) previewControls(dlg, d, false);
        return TRUE;
    default:
        if (code == EN_CHANGE && isEditBox(id) && instantOn(d)) {
            previewControls(dlg, d, false);
            return TRUE;
        }
        return FALSE;
    }
}

INT_PTR CALLBACK cmpDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG stores it; messages such as WM_SETFONT arrive earlier, hence the
    // tests below.
    CmpDlg* d = reinterpret_cast<CmpDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        initDialog(dlg, reinterpret_cast<CmpDlg*>(lp));
        return TRUE;
    case WM_VSCROLL:
        if (d) spin(dlg, d, wp, lp);
        return TRUE;
    case WM_COMMAND: return d ? command(dlg, d, LOWORD(wp), HIWORD(wp)) : FALSE;
    default: return FALSE;
    }
}
}  // namespace

int cmpSetupDialog(HWND ws, GmHandle composite, CmpData* setup, bool clone, bool canRestore)
{
    if (!setup) return kCmpCancel;
    // Lives on the stack, which is enough because the modal call returns only after the dialog has
    // closed.
    CmpDlg d = {};
    d.ws = ws;
    d.composite = clone ? nullptr : composite;
    d.setup = *setup;
    d.clone = clone;
    d.canRestore = canRestore && !clone;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "composite", ws, cmpDlgProc, reinterpret_cast<LPARAM>(&d));
    // Cancel and restore leave *setup as it came in, even though previews may already have written
    // other values to the composite's record.
    if (r == kCmpOk || r == kCmpOkCenter) *setup = d.setup;
    // A dialog that can't be created gives -1, which counts as cancelled.
    return r == kCmpOk || r == kCmpOkCenter || r == kCmpRestore ? static_cast<int>(r) : kCmpCancel;
}

// Starts from the default setup, not from what *setup holds, and writes *setup only on OK. Answers
// 1 then, else 0.
int cmpCloneDialog(HWND ws, CmpData* setup)
{
    if (!setup) return 0;
    CmpData s;
    cmpSetupDefault(&s);
    if (cmpSetupDialog(ws, nullptr, &s, true, false) != kCmpOk) return 0;
    *setup = s;
    return 1;
}

// This pair lets other code carry the kept values over; setting them replaces both the instant
// state and the setup for Retrieve.
CmpDlgKept cmpDlgGetKept() { return g_kept; }
void cmpDlgSetKept(const CmpDlgKept& kept) { g_kept = kept; }
