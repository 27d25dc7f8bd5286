// The library's name dialog and the store under the chosen name.
#include "store/olbsave.h"
#include <cstdio>
#include <cstring>
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "store/olb.h"
#include "store/olbchoose.h"

// Asks for a name in the "olbsave" dialog and stores a record under it. olbSaveToLibrary has the
// user choose a library, olbSaveObjAs loads its directory for olbSaveNameDialog, and olbAppendObj
// runs only if a name was accepted. The dialog procedure reaches the caption, directory and name
// buffer through g_saveRun, which points at the current run only while its dialog is open.
const char kOlbObjLibFilter[] = "Quillvane Object Lib (*.olb)\0*.olb\0";

namespace {
enum { kIdList = 100, kIdName = 105, kIdMax = 106 };

// The pointers are borrowed. name is both the name offered at the start and the result, so it must
// be terminated on entry and hold at least 32 bytes for a generated name.
struct SaveRun {
    const char* caption;
    GmHandle hdr;
    char* name;
};
SaveRun* g_saveRun = nullptr;

// Cuts the tail first, so that n is right for the move. "  ab " goes from n = 5 to 4, lead is 2,
// and 3 bytes move: "ab" and its terminator. A text of blanks ends up empty.
void trim(char* s)
{
    size_t n = strlen(s);
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) s[--n] = 0;
    size_t lead = strspn(s, " \t");
    if (lead) memmove(s, s + lead, n - lead + 1);
}

bool saveOnInit(HWND dlg)
{
    if (g_saveRun->caption) SetWindowTextA(dlg, g_saveRun->caption);
    HWND list = GetDlgItem(dlg, kIdList);
    olbFillListBoxAll(list, g_saveRun->hdr);
    SendDlgItemMessageA(dlg, kIdName, EM_LIMITTEXT, kOlbNameMax, 0);
    if (g_saveRun->name[0]) {
        SetDlgItemTextA(dlg, kIdName, g_saveRun->name);
        LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(g_saveRun->name));
        if (at != LB_ERR) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    SetDlgItemInt(dlg, kIdMax, kOlbNameMax, FALSE);
    wndCenterOnScreen(dlg);
    return true;
}

// True when the dialog may close with the name in the run's buffer.
bool saveOnOk(HWND dlg)
{
    char text[64] = "";
    GetDlgItemTextA(dlg, kIdName, text, sizeof text);
    // EM_LIMITTEXT restrains typing but not text set by the program, such as a name copied from
    // the list, so the length is cut here as well.
    text[kOlbNameMax] = 0;
    char msg[128];
    if (text[0]) {
        if (strchr(text, '@')) {
            snprintf(msg, sizeof msg, "Can not use '%c' in name.", '@');
            msgMessage(dlg, msg, MB_OK | MB_ICONINFORMATION);
            return false;
        }
        trim(text);
        if (text[0]) {
            HWND list = GetDlgItem(dlg, kIdList);
            // The search covers the whole list and ignores case, so "Door" also asks before
            // replacing "DOOR".
            if (SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) !=
                LB_ERR) {
                snprintf(msg, sizeof msg, "%s is already there, replace it?", text);
                if (msgMessage(dlg, msg, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return false;
            }
            strcpy(g_saveRun->name, text);
            return true;
        }
    }
    // An empty or all-blank text arrives here. The counter is kept because olbNextName may advance
    // it in the block; if the user declines, it is put back and the next try starts from the same
    // number.
    int32_t counter = 0;
    {
        GmLock<LibHdr> h(g_saveRun->hdr);
        if (h) counter = h->nameCounter;
    }
    char generated[32];
    if (!olbNextName(g_saveRun->hdr, generated)) return false;
    snprintf(msg, sizeof msg, "No name given.  Use %s?", generated);
    if (msgMessage(dlg, msg, MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
        strcpy(g_saveRun->name, generated);
        return true;
    }
    GmLock<LibHdr> h(g_saveRun->hdr);
    if (h) h->nameCounter = counter;
    return false;
}

INT_PTR CALLBACK saveNameProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: saveOnInit(dlg); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kIdList:
            if (HIWORD(wp) == LBN_SELCHANGE) {
                HWND list = GetDlgItem(dlg, kIdList);
                LRESULT sel = SendMessageA(list, LB_GETCURSEL, 0, 0);
                char text[64] = "";
                // LB_GETTEXT takes no buffer size, so the length is tested first: at most 63
                // characters and the terminator fit.
                if (sel != LB_ERR && SendMessageA(list, LB_GETTEXTLEN, sel, 0) < static_cast<LRESULT>(sizeof text)) {
                    SendMessageA(list, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(text));
                    SetDlgItemTextA(dlg, kIdName, text);
                }
            }
            return TRUE;
        case IDOK:
            // A refused name leaves the dialog open for another try.
            if (saveOnOk(dlg)) EndDialog(dlg, 1);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

int olbSaveNameDialog(HWND owner, const char* caption, GmHandle hdr, char* name)
{
    if (!name) return 0;
    SaveRun run = {caption, hdr, name};
    // The outer run is put back afterwards, so one such dialog may open while another is up. run
    // can live on the stack because DialogBoxParamA returns only after the dialog has closed.
    SaveRun* outer = g_saveRun;
    g_saveRun = &run;
    INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "olbsave", owner, saveNameProc, 0);
    g_saveRun = outer;
    // A dialog that could not be created (-1) counts as Cancel.
    return r == 1 ? 1 : 0;
}

int olbSaveObjAs(HWND owner, const char* caption, GmHandle lib, GmHandle record, char* name)
{
    GmHandle hdr = olbReadLibHdr(owner, lib);
    if (!hdr) return 0;
    int r = olbSaveNameDialog(owner, caption, hdr, name);
    gmFree(hdr);
    // A store that failed has said why; the caller must not think it saved.
    if (r == 1 && olbAppendObj(owner, lib, record, name) != 1) return 0;
    return r;
}

int olbSaveToLibrary(HWND owner, GmHandle* slot, GmHandle record, char* name)
{
    if (!record || !name) return 0;
    // A descriptor already in *slot is used again; otherwise a new one is made with an empty path.
    GmHandle lib = slot && *slot ? *slot
                                 : olbNewLib(owner, kOlbKind, nullptr, "OLB", kOlbObjLibFilter, "olb", "");
    if (!lib) return 0;
    int r = 0;
    if (olbChooseLibFile(owner, "Select or Create An Object Library", &lib))
        r = olbSaveObjAs(owner, "Save Object To Library", lib, record, name);
    // The descriptor goes back to the caller's slot even after Cancel or a failed store, and the
    // caller then owns it. Without a slot it is freed here.
    if (slot) *slot = lib;
    else olbFreeLib(lib);
    return r;
}
