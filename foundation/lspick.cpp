// The single-list editor ("lseditlist") and the item picker ("lsselitem",
// "lsselitemnosort").
#include "foundation/lsedit.h"
#include <cstring>
#include <string>
#include "foundation/dlg.h"
#include "foundation/flfile.h"
#include "foundation/ls.h"
#include "foundation/msg.h"
#include "foundation/pwd.h"
#include "foundation/strdef.h"
#include "foundation/wnd.h"

namespace {
// Runs two modal dialogs, one that edits a single section of a list file and one that picks an
// entry from such a section. The dialog procedures ignore their last parameter, so lsEditList and
// lsPickItem fill a global record before DialogBoxParamA, and the procedures work on that record.
// Edits go into an in-memory copy of the sections and reach the file only on the editor's OK
// button. The picker can open the editor on its own section and fills its list again when the
// editor ends with 1.
enum { kPickItemEdit = 101, kPickItems = 102, kAdd = 110, kDel = 111, kRepl = 112, kEditList = 140,
       kListOk = 999, kPickHelp = 800 };
// Reading the file, filling the list box and collecting its items must all use this one delimiter,
// or entries would run together. Pair mode reads its section with '\n' instead.
const char kPickDelim = '\r';

// Finds the module whose resources hold the dialog templates. Without an owner, or when the owner
// yields no instance, it is the module of the running executable.
HINSTANCE pickInstanceOf(HWND owner)
{
    HINSTANCE inst = owner ? wndGetInstance(owner) : nullptr;
    return inst ? inst : GetModuleHandleA(nullptr);
}

struct ListEditState {
    std::string title, path, section, help;
    GmHandle sections = nullptr;
    int32_t count = 0;
    GmHandle preamble = nullptr;
    // Set once listEditInit has got sections or a preamble out of the file. It stays false when
    // the file does not exist, and OK then writes nothing.
    bool read = false;
};
ListEditState g_le;

// Takes the whole list box as the section's new contents, in memory only. The new items block
// passes to the section array, so the block it replaces is freed first; if the array can not be
// locked, the new block is freed here because nothing else would own it.
void storeList(HWND dlg)
{
    int32_t at = lsFindSection(g_le.sections, g_le.count, g_le.section.c_str(), nullptr);
    if (at >= 0) {
        GmHandle items = lbGetAllItems(dlg, kPickItems, kPickDelim);
        GmLock<LsSection> p(g_le.sections);
        if (p) {
            gmFree(p.get()[at].items);
            p.get()[at].items = items;
            p.get()[at].count = lbGetCount(GetDlgItem(dlg, kPickItems));
        } else {
            gmFree(items);
        }
    }
    SetDlgItemTextA(dlg, kPickItemEdit, "");
}

void listEditInit(HWND dlg)
{
    if (flExists(g_le.path.c_str())) {
        g_le.sections = lsReadAll(dlg, g_le.path.c_str(), &g_le.count, kPickDelim, &g_le.preamble);
        // A file with a preamble but no sections still counts as read, so OK can write the
        // preamble back.
        g_le.read = g_le.sections != nullptr || g_le.preamble != nullptr;
        LsSection s;
        if (lsFindSection(g_le.sections, g_le.count, g_le.section.c_str(), &s) >= 0)
            lbFill(GetDlgItem(dlg, kPickItems), s.items, kPickDelim);
    }
    // The caption joins title and path, so "Names" and "a.lst" give "Names, a.lst". An empty title
    // keeps the template's own caption.
    if (!g_le.title.empty()) SetWindowTextA(dlg, (g_le.title + ", " + g_le.path).c_str());
    if (g_le.help.empty()) dlgShowItem(dlg, kPickHelp, false);
}

INT_PTR CALLBACK listEditProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        listEditInit(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kPickItemEdit:
            if (HIWORD(wp) == EN_SETFOCUS) dlgSelectAllText(dlg, kPickItemEdit);
            return TRUE;
        case kPickItems:
            if (HIWORD(wp) == LBN_SELCHANGE) lbSelToEdit(dlg, kPickItems, kPickItemEdit);
            return TRUE;
        case kAdd: {
            GmHandle h = dlgGetTextHandle(dlg, kPickItemEdit, nullptr);
            GmLock<char> p(h);
            if (p) lbAddString(GetDlgItem(dlg, kPickItems), p.get());
            gmFree(h);
            storeList(dlg);
            return TRUE;
        }
        case kDel:
            lbDeleteSel(GetDlgItem(dlg, kPickItems));
            storeList(dlg);
            return TRUE;
        case kRepl:
            lbReplaceFromEdit(dlg, kPickItems, kPickItemEdit);
            storeList(dlg);
            return TRUE;
        case kListOk:
            // After a failed read there is nothing to write: the file stays.
            if (g_le.read) lsWriteAll(dlg, g_le.path.c_str(), g_le.sections, g_le.count, g_le.preamble);
            EndDialog(dlg, 1);
            return TRUE;
        // The changes live only in the sections in memory, which lsEditList frees after the
        // dialog, so leaving this way drops them and the file is untouched.
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        case kPickHelp:
            hlpShowKeyword(dlg, g_le.help.c_str());
            return TRUE;
        }
        break;
    }
    return FALSE;
}

struct PickState {
    std::string title, path, section, editTitle;
    // Only the pointer is kept, so the caller's string must stay valid until the dialog has ended.
    const char* password = nullptr;
    bool pair = false;
    bool edit = false;
    // Pair mode only: the section's full lines, from which fillPick lists the names and pickOk
    // later fetches the whole line. Replaced on each refill and freed by lsPickItem.
    GmHandle pairText = nullptr;
    GmHandle result = nullptr;
};
PickState g_pick;

// False when the dialog is to end at once.
bool fillPick(HWND dlg)
{
    HWND list = GetDlgItem(dlg, kPickItems);
    lbReset(list);
    // In pair mode the dialog opens even if the section could not be read; its list is then empty.
    // The plain mode below ends the dialog unless at least one item was filled in.
    if (g_pick.pair) {
        gmFree(g_pick.pairText);
        g_pick.pairText = lsReadSection(dlg, g_pick.path.c_str(), g_pick.section.c_str(), '\n');
        GmLock<char> p(g_pick.pairText);
        if (p) strListDefNames(list, p.get(), '\n');
        return true;
    }
    if (lsFillFromFile(list, g_pick.path.c_str(), g_pick.section.c_str(), true) > 0) return true;
    if (lsGetError() == kLsErrNoSection)
        msgMessage(dlg, ("Can not find list data for " + g_pick.section).c_str(), MB_ICONERROR);
    else if (lsGetError() == kLsErrNoFile)
        msgMessage(dlg, ("Failed to open " + g_pick.path).c_str(), MB_ICONERROR);
    return false;
}

// Leaves the chosen text in g_pick.result for lsPickItem. In pair mode the full line belonging to
// the chosen name takes the name's place; if no line is found, the name itself is the result.
void pickOk(HWND dlg)
{
    GmHandle chosen = lbGetSelTextItem(dlg, kPickItems);
    if (chosen && g_pick.pair) {
        GmLock<char> text(g_pick.pairText);
        GmHandle line = nullptr;
        {
            // The inner block ends this lock before the name's handle is freed further down.
            GmLock<char> name(chosen);
            if (text && name) line = strFindDefLine(text.get(), name.get(), '\n');
        }
        if (line) {
            gmFree(chosen);
            chosen = line;
        }
    }
    g_pick.result = chosen;
    EndDialog(dlg, 1);
}

void editList(HWND dlg)
{
    // A null or empty password means no question is asked. Otherwise a failed answer leaves the
    // list as it is.
    if (g_pick.password && *g_pick.password && !pwAsk(dlg, g_pick.password, 2)) return;
    if (lsEditList(dlg, g_pick.editTitle.c_str(), g_pick.path.c_str(), g_pick.section.c_str(), nullptr) == 1)
        fillPick(dlg);
}

INT_PTR CALLBACK pickProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Ending with 0 here makes lsPickItem answer null, as it does on Cancel.
        if (!fillPick(dlg)) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        if (!g_pick.title.empty()) SetWindowTextA(dlg, g_pick.title.c_str());
        if (!g_pick.edit) dlgShowItem(dlg, kEditList, false);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kPickItems:
            if (HIWORD(wp) == LBN_DBLCLK) pickOk(dlg);
            return TRUE;
        case IDOK:
            pickOk(dlg);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        case kEditList:
            editList(dlg);
            return TRUE;
        }
        break;
    }
    return FALSE;
}
}  // namespace

// Answers 1 only when the dialog was left with OK, and 0 on Cancel, on a missing or empty section
// name, or when the dialog could not be created. Without a help keyword the help button is hidden.
int lsEditList(HWND owner, const char* title, const char* path, const char* section,
               const char* helpKeyword)
{
    if (!section || !*section) return 0;
    ListEditState saved = g_le;   // the picker may open this from another one
    g_le = ListEditState();
    g_le.title = title ? title : "";
    g_le.path = path ? path : "";
    g_le.section = section;
    g_le.help = helpKeyword ? helpKeyword : "";
    INT_PTR r = DialogBoxParamA(pickInstanceOf(owner), "lseditlist", owner, listEditProc, 0);
    lsFreeAll(&g_le.sections, &g_le.count);
    gmFree(g_le.preamble);
    g_le = saved;
    return r == 1 ? 1 : 0;
}

// The caller owns the returned handle. The sorted flag only selects the dialog template. There is
// a single picker record and it is reset on entry, so a picker must not be opened while another is
// still running.
GmHandle lsPickItem(HWND owner, const char* title, const char* path, const char* section, bool sorted,
                    bool editAllowed, const char* password, bool pairMode, const char* editTitle)
{
    g_pick = PickState();
    g_pick.title = title ? title : "";
    g_pick.path = path ? path : "";
    g_pick.section = section ? section : "";
    g_pick.editTitle = editTitle ? editTitle : "";
    g_pick.password = password;
    g_pick.pair = pairMode;
    g_pick.edit = editAllowed;
    INT_PTR r = DialogBoxParamA(pickInstanceOf(owner), sorted ? "lsselitem" : "lsselitemnosort", owner,
                                pickProc, 0);
    // The result has to be taken out before the record is reset below, which would lose the
    // handle.
    GmHandle result = r == 1 ? g_pick.result : nullptr;
    if (r != 1) gmFree(g_pick.result);
    gmFree(g_pick.pairText);
    g_pick = PickState();
    return result;
}
