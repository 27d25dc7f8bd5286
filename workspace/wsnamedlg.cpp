// Object-name dialogs of the design program.
#include "workspace/wsnamedlg.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "workspace/docframe.h"
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "foundation/wnd.h"
#include "formlogic/fldquery.h"
#include "formlogic/fldvaluetype.h"
#include "model/nm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "workspace/wsmode.h"
#include "workspace/wsnames.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// kList is the name list in all three dialogs, so fillNameList and the selection code work on any
// of them.
enum { kEdit = 100, kMaxText = 101, kList = 104, kCombo = 120, kRefresh = 121, kCopy = 122,
       kSelect = 123, kHelp = 900 };

// Takes the module from the owner window, so the dialog template is looked up in the module that
// created that window; without an owner the program's own module serves.
HINSTANCE dlgInstance(HWND w)
{
    return w ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(w, GWLP_HINSTANCE))
             : GetModuleHandleA(nullptr);
}

// Adds the names of the named top-level objects of the view's current page
// that pass the option.
void fillNameList(HWND list, HWND ws, int16_t option)
{
    for (GmHandle h = wsGetFirstObj(ws); h; h = obGetNext(h)) {
        char name[32];
        obGetName(h, name);
        if (name[0] && nmPassesOption(h, option)) lbAddString(list, name);
    }
}

// Moves a window back onto the work area when a given position put it
// partly outside.
void keepOnScreen(HWND w)
{
    RECT area, r;
    wndGetWorkArea(&area);
    GetWindowRect(w, &r);
    int x = r.left, y = r.top;
    // Right and bottom are corrected first, left and top last, so a window larger than the work
    // area keeps its upper left corner visible. On an area from 0 to 1000, a window from 900 to
    // 1100 moves to x 800; one from 0 to 1200 first gets -200 and then 0.
    if (r.right > area.right) x -= r.right - area.right;
    if (r.bottom > area.bottom) y -= r.bottom - area.bottom;
    if (x < area.left) x = area.left;
    if (y < area.top) y = area.top;
    if (x != r.left || y != r.top) SetWindowPos(w, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Parameters of the running "objname" dialog. The dialog procedure gets no pointer to them, so
// they live in g_name, which nmObjNameDlg fills before the modal loop and puts back afterwards.
// The name held here is a private copy, not the caller's block.
struct NameDlg {
    HWND ws = nullptr;          // the view whose page is searched
    const char* title = nullptr;
    GmHandle name = nullptr;    // in: the current name; out: the new one
    // Longest name accepted; a negative value means no limit and leaves the maximum field blank.
    int16_t maximum = -1;
    // Decides through nmIsFormControl whether an empty name is refused.
    int16_t type = 0;
    // Screen position of the dialog; null leaves it where it was created.
    const POINT* pos = nullptr;
};
NameDlg g_name;

// The length is bounded by the block size, so text without a terminator is not read past its end.
// A handle that cannot be locked gives an empty string.
std::string nameBlockText(GmHandle h)
{
    GmLock<char> p(h);
    return p ? std::string(p.get(), strnlen(p.get(), gmSize(h))) : std::string();
}

void nameInit(HWND dlg)
{
    if (g_name.title) SetWindowTextA(dlg, g_name.title);
    std::string current = nameBlockText(g_name.name);
    SetDlgItemTextA(dlg, kEdit, current.c_str());
    char max[16];
    snprintf(max, sizeof max, "%d", g_name.maximum);
    SetDlgItemTextA(dlg, kMaxText, g_name.maximum >= 0 ? max : "");
    if (g_name.maximum >= 0) dlgLimitText(dlg, kEdit, g_name.maximum);
    HWND list = GetDlgItem(dlg, kList);
    fillNameList(list, g_name.ws, 0);
    if (!current.empty()) lbSelectExact(list, current.c_str());
    if (g_name.pos) {
        SetWindowPos(dlg, nullptr, g_name.pos->x, g_name.pos->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        keepOnScreen(dlg);
    }
    dlgFocusSelectAll(dlg, kEdit);
}

// Checks the entered text and puts it into g_name.name. A false answer keeps the dialog open and
// leaves the old name block as it was.
bool nameOk(HWND dlg)
{
    char text[260];
    GetDlgItemTextA(dlg, kEdit, text, sizeof text);
    strTrimBlanks(text);
    bool control = nmIsFormControl(g_name.type);
    // Tested after trimming, so a name made only of blanks counts as empty. Objects that are not
    // form controls may go unnamed.
    if (!text[0] && control) {
        msgError(dlg, "Name required for field object");
        dlgFocusSelectAll(dlg, kEdit);
        return false;
    }
    std::string old = nameBlockText(g_name.name);
    // A name that is unchanged apart from case skips the search, which could otherwise find the
    // object itself: "total" to "Total" passes at once, "total" to "Sum" is looked up.
    if (text[0] && (old.empty() || _stricmp(old.c_str(), text) != 0)) {
        if (wsFindObjByName(g_name.ws, text)) {
            msgBoxCaption(dlg, "The entered name is used by another object, please revise", "Warning",
                          MB_OK | MB_ICONERROR);
            dlgFocusSelectAll(dlg, kEdit);
            return false;
        }
        if (control && !fldCheckName(g_name.ws, dlg, text)) {
            dlgFocusSelectAll(dlg, kEdit);
            return false;
        }
    }
    // An empty name is stored as a null handle. The new block is made before the old one is freed,
    // so a failed allocation loses nothing.
    GmHandle fresh = text[0] ? gmFromStr(text) : nullptr;
    if (text[0] && !fresh) return false;
    gmFree(g_name.name);
    g_name.name = fresh;
    return true;
}

INT_PTR CALLBACK nameDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    // FALSE tells the dialog manager to keep the focus that nameInit put on the edit field.
    case WM_INITDIALOG: nameInit(dlg); return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        // Commands 999 and 998 act like OK and Cancel; OK closes the dialog only when nameOk
        // accepts the text.
        case IDOK: case 999: if (nameOk(dlg)) EndDialog(dlg, 1); return TRUE;
        case IDCANCEL: case 998: EndDialog(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
}  // namespace

// A type added here has its name required and checked by nameOk, and its objects appear under
// option 5 of the name list.
bool nmIsFormControl(int16_t type)
{
    switch (type) {
    case 41: case 42: case 43: case 44: case 45: case 54: case 57: case 58: case 96: case 124:
        return true;
    default: return false;
    }
}

bool nmPassesOption(GmHandle obj, int16_t option)
{
    int16_t type = obGetType(obj);
    switch (option) {
    case 0: return true;
    case 1: return type == 41;
    case 2: {
        if (type != 41) return false;
        GmLock<ObjRec> r(obj);
        if (!r) return false;
        // The offset depends on the name, because the type's own data starts right after it: with
        // a nameLen of 5 the value lies at kObHeaderSize + 11.
        int32_t at = kObHeaderSize + r->nameLen + 6;   // the field's data type
        // A block too short for the two bytes fails the option.
        if (at + 2 > static_cast<int32_t>(gmSize(obj))) return false;
        int16_t dataType;
        // An odd name length can leave the value unaligned, so it is copied out instead of read
        // through a pointer.
        memcpy(&dataType, reinterpret_cast<const unsigned char*>(r.get()) + at, 2);
        return fldIsNumericType(dataType);
    }
    case 3: return type == 43;
    case 4: return type == 45 || type == 54;
    case 5: return nmIsFormControl(type);
    case 6: return type == 42;
    case 7: return type == 124;   // equation fields
    // An unknown option passes nothing, which gives an empty list.
    default: return false;
    }
}

// Works on a copy of *name, so Cancel leaves the caller's block alone. After OK the caller owns
// the block now in *name, which is null when the name was cleared.
bool nmObjNameDlg(HWND owner, const char* title, GmHandle* name, int16_t maximum, int16_t type,
                  const POINT* pos)
{
    if (!name) return false;
    NameDlg saved = g_name;
    // nmNameObjectDlg sets the view beforehand; when none is set, the active view's page is
    // searched.
    if (!g_name.ws) g_name.ws = mwGetActiveWs();
    g_name.title = title;
    g_name.name = *name ? gmFromStr(nameBlockText(*name).c_str()) : nullptr;
    g_name.maximum = maximum;
    g_name.type = type;
    g_name.pos = pos;
    INT_PTR r = DialogBoxParamA(dlgInstance(owner), "objname", owner, nameDlgProc, 0);
    // Cancel answers 0 and a dialog that could not be created -1; in both cases the copy is freed
    // here.
    if (r == 1) {
        gmFree(*name);
        *name = g_name.name;
    } else {
        gmFree(g_name.name);
    }
    g_name = saved;
    g_name.name = nullptr;
    return r == 1;
}

// Edits a duplicate of the object's name and writes it back only when the text differs, so OK
// without a change does not mark the form modified.
bool nmNameObjectDlg(HWND ws, GmHandle* obj, const POINT* pos)
{
    if (!obj || !*obj) return false;
    GmHandle name = obGetNameDup(*obj);
    std::string old = nameBlockText(name);
    g_name.ws = ws;
    // One less than kObMaxNameLen leaves room for the terminator in buf below.
    bool ok = nmObjNameDlg(ws, "Name the Object", &name, kObMaxNameLen - 1, obGetType(*obj), pos);
    g_name.ws = nullptr;
    bool changed = false;
    if (ok) {
        std::string now = nameBlockText(name);
        // This comparison respects case, unlike the one in nameOk, so a change of case alone is
        // still stored.
        if (now != old) {
            char buf[kObMaxNameLen];
            strCopyN(buf, now.c_str(), kObMaxNameLen - 1);
            // The answer may be another handle, so *obj has to be replaced. When it is null, *obj
            // stays and the result is false.
            GmHandle h = obSetName(*obj, buf);
            if (h) {
                *obj = h;
                changed = true;
                wsSetModified(ws);
            }
        }
    }
    gmFree(name);
    return changed;
}

namespace {
struct PickDlg {
    HWND ws = nullptr;
    // Refers to an object still linked in the page; the dialog does not own it.
    GmHandle found = nullptr;
};
PickDlg g_pick;

// Turns the selected text back into an object by searching for its name. With nothing selected the
// dialog still closes and found is null, which looks the same as Cancel to the caller of
// nmPickObjectDlg.
void pickChosen(HWND dlg)
{
    GmHandle sel = lbGetSelTextItem(dlg, kList);
    std::string name = nameBlockText(sel);
    gmFree(sel);
    g_pick.found = name.empty() ? nullptr : wsFindObjByName(g_pick.ws, name.c_str());
    EndDialog(dlg, 1);
}

INT_PTR CALLBACK pickDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: fillNameList(GetDlgItem(dlg, kList), g_pick.ws, 0); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || (LOWORD(wp) == kList && HIWORD(wp) == LBN_DBLCLK)) {
            pickChosen(dlg);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
}  // namespace

GmHandle nmPickObjectDlg(HWND ws)
{
    // Cleared before and after the run, so no handle of an earlier pick can be answered or kept.
    g_pick = PickDlg();
    g_pick.ws = ws;
    DialogBoxParamA(dlgInstance(ws), "scanobjname", ws, pickDlgProc, 0);
    GmHandle found = g_pick.found;
    g_pick = PickDlg();
    return found;
}

namespace {
// The ids are the option numbers of nmPassesOption, in display order. The count 8 is written out
// in the calls that use this table and must change with it.
const IdTextItem kOptions[] = {{0, "All"},         {3, "Button"},     {5, "All Fields"},
                               {7, "Equation Field"}, {1, "Entry Field"}, {6, "List Field"},
                               {2, "Numeric Field"}, {4, "Table"}};
struct ShowState {
    HWND frame = nullptr;
    // Outlives the window, so reopening the list shows the last filter chosen.
    int16_t option = 0;
};
ShowState g_show;

// Asked afresh at each use, because the active view can change while this modeless window is open.
HWND showWs() { return mwGetActiveWs(); }

void showFill(HWND dlg)
{
    HWND list = GetDlgItem(dlg, kList);
    lbReset(list);
    fillNameList(list, showWs(), g_show.option);
}

void showCopy(HWND dlg)
{
    GmHandle sel = lbGetSelTextItem(dlg, kList);
    std::string name = nameBlockText(sel);
    gmFree(sel);
    // With nothing selected the function leaves before the clipboard is emptied, so its content
    // stays.
    if (name.empty() || !wndOpenClipboard(dlg)) return;
    EmptyClipboard();
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, name.size() + 1);
    if (g) {
        char* p = static_cast<char*>(GlobalLock(g));
        memcpy(p, name.c_str(), name.size() + 1);
        GlobalUnlock(g);
        // Once SetClipboardData succeeds the system owns the block; only a failed call leaves it
        // to be freed here.
        if (!SetClipboardData(CF_TEXT, g)) GlobalFree(g);
    }
    CloseClipboard();
}

void showSelect(HWND dlg)
{
    HWND ws = showWs();
    if (!ws || wsGetMode(ws) != 2) {
        msgMessageId(dlg, 520, MB_OK);
        return;
    }
    GmHandle sel = lbGetSelTextItem(dlg, kList);
    std::string name = nameBlockText(sel);
    gmFree(sel);
    // The name is looked up in the page that is current now, which may not be the one the list was
    // filled from; a name not found there is ignored.
    GmHandle obj = name.empty() ? nullptr : wsFindObjByName(ws, name.c_str());
    if (!obj) return;
    // Posted, so the view handles the command after this handler has returned.
    PostMessageA(ws, WM_COMMAND, 398, reinterpret_cast<LPARAM>(obj));
    SetFocus(ws);
}

// The dialog is modeless, so it closes with DestroyWindow instead of EndDialog. WM_DESTROY then
// clears the registered window, and nmShowNames can create a new one.
INT_PTR CALLBACK showDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (g_show.frame) wndAlignToWindow(dlg, g_show.frame, 18);
        cbFillSelect(dlg, kCombo, kOptions, 8, g_show.option);
        showFill(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kRefresh: showFill(dlg); return TRUE;
        case kCombo:
            if (HIWORD(wp) == CBN_SELCHANGE) {
                g_show.option = static_cast<int16_t>(cbGetSelId(dlg, kCombo, kOptions, 8));
                showFill(dlg);
            }
            return TRUE;
        case kCopy: showCopy(dlg); return TRUE;
        case kSelect: showSelect(dlg); return TRUE;
        case kHelp: hlpShowKeyword(dlg, "List Object Names"); return TRUE;
        case kList:
            if (HIWORD(wp) == LBN_DBLCLK) DestroyWindow(dlg);
            return TRUE;
        case IDOK: case IDCANCEL: DestroyWindow(dlg); return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        nmSetShowNamesWindow(nullptr);
        return FALSE;
    }
    return FALSE;
}
}  // namespace

HWND nmShowNames(HWND frame)
{
    HWND open = nmGetShowNamesWindow();
    if (open) return open;
    g_show.frame = frame;
    HWND w = CreateDialogParamA(dlgInstance(frame), "shownames", frame, showDlgProc, 0);
    nmSetShowNamesWindow(w);
    return w;
}

void nmShowNamesSelect(const char* name)
{
    HWND w = nmGetShowNamesWindow();
    if (w && name) lbSelectExact(GetDlgItem(w, kList), name);
}
