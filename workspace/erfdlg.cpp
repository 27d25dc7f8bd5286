// The entry reference dialog.
#include "workspace/erfdlg.h"
#include <cstdio>
#include <cstring>
#include "formlogic/cntmake.h"
#include "formlogic/stydlg.h"
#include "foundation/dlg.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "workspace/pgcmd.h"
#include "workspace/wspage.h"

namespace {
// Entry, list and equation fields.
const int kFieldNames = 1;
// Separates the names in the collected list; the call that gathers them and the one that fills the
// combo must be given the same character.
const char kDelim = '\n';

// Set by erfDlg to its working copy for as long as the modal dialog runs; erfProc handles no
// message while it is null.
ErfEditData* g_data = nullptr;
HWND g_erfView = nullptr;

void warnMissing(HWND dlg, const char* name)
{
    char text[160];
    snprintf(text, sizeof text, "The current reference field, %s, can not be found.  Will show blank instead.",
             name);
    msgBox(dlg, text, nullptr, MB_OK | MB_ICONWARNING);
}

void onErfInit(HWND dlg, ErfEditData* d)
{
    HWND view = g_erfView;
    SendDlgItemMessageA(dlg, kErfDlgName, CB_LIMITTEXT, kErfDlgNameMax, 0);
    GmHandle names = wsCollectNamesUpTo(view, wsGetCurPageIndex(view), kDelim, kFieldNames);
    if (names) cbFillFromListItem(dlg, kErfDlgName, names, kDelim);
    gmFree(names);
    dlgFillHAlign(dlg, kErfDlgAlignH, d->fixed.align & 3);
    dlgFillVAlign(dlg, kErfDlgAlignV, d->fixed.align & 0x1C);
    // Forces a terminator in case a stored name fills all 32 bytes, because the search and the
    // warning below read it as a C string.
    d->refName[sizeof d->refName - 1] = 0;
    if (!d->refName[0]) return;
    // A start index of -1 searches the whole list from its first row. A negative answer means no
    // match, and then the warning comes up instead of a selection.
    const LRESULT row =
        SendDlgItemMessageA(dlg, kErfDlgName, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(d->refName));
    if (row >= 0) SendDlgItemMessageA(dlg, kErfDlgName, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    else warnMissing(dlg, d->refName);
}

// Edits copies of the two values, so cancelling the border dialog changes nothing. An accepted
// border still sits only in the working copy and is lost if the outer dialog is cancelled.
void onBorder(HWND dlg, ErfEditData* d)
{
    int16_t style = d->fixed.frameStyle;
    uint32_t corner = d->fixed.corner;
    if (!styBorderDlg(dlg, "Border Style", &style, &corner)) return;
    d->fixed.frameStyle = style;
    d->fixed.corner = corner;
}

void onErfFont(HWND dlg, ErfEditData* d)
{
    LOGFONTA lf = d->fixed.font;
    int32_t changed = 0;
    if (fntChooseFont(dlg, &lf, &changed)) d->fixed.font = lf;
}

void onErfOk(HWND dlg, ErfEditData* d)
{
    char name[64] = "";
    GetDlgItemTextA(dlg, kErfDlgName, name, kErfDlgNameMax + 1);
    if (name[0]) {
        // The whole array is cleared first so that a shorter name leaves no tail of the longer one
        // before it.
        memset(d->refName, 0, sizeof d->refName);
        memcpy(d->refName, name, strnlen(name, kErfDlgNameMax));
    }
    // Only the alignment bits (0x103 and 0x1C, together 0x11F) are replaced; the other bits of the
    // word stay as stored.
    int32_t align = d->fixed.align & ~(0x103 | 0x1C);
    align |= dlgGetHAlign(dlg, kErfDlgAlignH);
    const int32_t v = dlgGetVAlign(dlg, kErfDlgAlignV);
    // A vertical answer of 0 keeps the stored bits: with 0x08 stored and 0 read back, 0x08
    // remains.
    align |= v ? v : (d->fixed.align & 0x1C);
    d->fixed.align = static_cast<int16_t>(align);
    EndDialog(dlg, 1);
}

INT_PTR CALLBACK erfProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    ErfEditData* d = g_data;
    if (!d) return FALSE;
    switch (msg) {
    case WM_INITDIALOG: onErfInit(dlg, d); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
        case 999: onErfOk(dlg, d); break;
        case IDCANCEL:
        case 998: EndDialog(dlg, 0); break;
        case kErfDlgBorder: onBorder(dlg, d); break;
        case kErfDlgFont: onErfFont(dlg, d); break;
        case kErfDlgHelp: hlpShowKeyword(dlg, "Entry Reference"); break;
        default: break;
        }
        return TRUE;
    default: return FALSE;
    }
}

// The object's type data as the dialog edits it; false for no reference.
bool readData(GmHandle obj, ErfEditData* out)
{
    memset(out, 0, sizeof *out);
    {
        GmLock<ObjRec> r(obj);
        EntryRefData* d = erfDataOf(r.get());
        if (!d) return false;
        out->fixed = *d;
    }
    erfGetRefName(obj, out->refName);
    return true;
}
}  // namespace

bool erfDlg(HWND view, char*, ErfEditData* data)
{
    if (!data) return false;
    ErfEditData work = *data;
    // The previous pointers are kept and put back afterwards, so a dialog opened while another is
    // running leaves the outer one with its own data.
    ErfEditData* outer = g_data;
    HWND outerView = g_erfView;
    g_data = &work;
    g_erfView = view;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "entf", view, erfProc, 0);
    g_data = outer;
    g_erfView = outerView;
    // Cancel gives 0 and a dialog that could not be created gives -1; in both cases the caller's
    // data stays untouched.
    if (r != 1) return false;
    *data = work;
    return true;
}

int erfEdit(HWND view, GmHandle obj)
{
    ErfEditData data;
    if (!readData(obj, &data)) return 0;
    char name[32];
    obGetName(obj, name);
    if (!erfDlg(view, name, &data)) return 0;
    // The name is stored first because it can fail; a failure returns before alignment, frame or
    // font have changed.
    if (!erfSetRefName(obj, data.refName)) return 0;
    erfSetAlign(obj, data.fixed.align);
    erfSetFrame(obj, data.fixed.frameStyle, data.fixed.corner);
    {
        // The record is locked only now, so no pointer into it is held across the setters above.
        GmLock<ObjRec> r(obj);
        if (EntryRefData* d = erfDataOf(r.get())) d->font = data.fixed.font;
    }
    obSetName(obj, name);
    return 1;
}
