// Object Search and its dialog "oidx".
#include "editing/objsearch.h"
#include <cstdlib>
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "workspace/cmdfilews.h"
#include "workspace/wsview.h"

namespace {
// Lets the author pick a named object from the form's index and hands back its name and page.
// objSearchDlg has the index rebuilt, then runs a modal dialog that fills its list through
// objIndexNames and looks the chosen name up again through objIndexPage. Both get their lines from
// linesOf, which holds the bounds checks on the block.
const char kNothingNamed[] = "No objects have been named.  Can not do search";
const int32_t kIndexHeader = 8;

// The lines of the index: at most its count, each "name\tpage".
std::vector<std::string> linesOf(GmHandle index)
{
    std::vector<std::string> out;
    GmLock<char> p(index);
    const uint32_t size = p ? gmSize(index) : 0;
    if (size < static_cast<uint32_t>(kIndexHeader)) return out;
    // The count lies at byte 6, behind the int32 size and int16 kind; a negative one gives no
    // lines.
    int16_t count = 0;
    memcpy(&count, p.get() + 6, sizeof count);
    const char* at = p.get() + kIndexHeader;
    const char* end = p.get() + size;
    while (static_cast<int16_t>(out.size()) < count && at < end && *at) {
        const char* nl = static_cast<const char*>(memchr(at, '\n', static_cast<size_t>(end - at)));
        const char* stop = nl ? nl : end;
        // A zero byte inside a line cuts it there and ends the list, whatever the count says.
        const char* nul = static_cast<const char*>(memchr(at, 0, static_cast<size_t>(stop - at)));
        if (nul) stop = nul;
        out.emplace_back(at, stop);
        if (stop == end || *stop == 0) break;
        at = stop + 1;
    }
    return out;
}

// Without a tab, find gives npos and the whole line is the name.
std::string nameOf(const std::string& line) { return line.substr(0, line.find('\t')); }

struct OidxState {
    GmHandle index;
    char name[32];
    int page;
};

// Clears the old choice first, so with nothing selected page stays -1, which objSearchDlg treats
// like Cancel even though the dialog ends with IDOK.
void takeChoice(HWND dlg, OidxState* s)
{
    s->page = -1;
    s->name[0] = 0;
    GmHandle text = lbGetSelTextItem(dlg, kOidxList);
    if (GmLock<char> t{text}) {
        strncpy(s->name, t.get(), sizeof s->name - 1);
        s->name[sizeof s->name - 1] = 0;
    }
    gmFree(text);
    if (s->name[0]) s->page = objIndexPage(s->index, s->name);
}

INT_PTR CALLBACK oidxProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    OidxState* s = reinterpret_cast<OidxState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        // Messages that come before this one find a null state; they must not use s.
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        s = reinterpret_cast<OidxState*>(lp);
        HWND list = GetDlgItem(dlg, kOidxList);
        for (const std::string& n : objIndexNames(s->index)) lbAddString(list, n.c_str());
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kOidxList:
            // A double click chooses like OK.
            if (HIWORD(wp) != LBN_DBLCLK) return FALSE;
            takeChoice(dlg, s);
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDOK:
            takeChoice(dlg, s);
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

std::vector<std::string> objIndexNames(GmHandle index)
{
    std::vector<std::string> out;
    for (const std::string& line : linesOf(index)) {
        if (line.empty()) break;
        out.push_back(nameOf(line));
    }
    return out;
}

int objIndexPage(GmHandle index, const char* name)
{
    if (!name) return -1;
    for (const std::string& line : linesOf(index)) {
        const size_t tab = line.find('\t');
        // Only a whole name matches, and the first match decides, even when its page turns out
        // unreadable.
        if (tab == std::string::npos || _stricmp(line.substr(0, tab).c_str(), name) != 0) continue;
        const char* digits = line.c_str() + tab + 1;
        char* stop = nullptr;
        const long page = strtol(digits, &stop, 10);
        // "Logo\t3" gives 3; "Logo\t" has no digits, so stop equals digits and the answer is -1.
        // The upper limit keeps the page within the int16_t that objSearchDlg returns.
        return stop == digits || page < 0 || page > 32767 ? -1 : static_cast<int>(page);
    }
    return -1;
}

bool objSearchDlg(HWND ws, int16_t* page, char name[32])
{
    if (name) name[0] = 0;
    if (!wsGetForm(ws)) return false;
    GmHandle index = frmBuildObjIndex(ws);
    if (!index) {
        msgMessage(ws, kNothingNamed, MB_OK);
        return false;
    }
    // The form keeps the index; the dialog only reads it.
    OidxState s = {index, "", -1};
    // The call is modal, so the state on this stack frame outlives the dialog that points to it.
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "oidx", ws, oidxProc, reinterpret_cast<LPARAM>(&s));
    if (r != IDOK || s.page < 0) return false;
    if (page) *page = static_cast<int16_t>(s.page);
    if (name) memcpy(name, s.name, sizeof s.name);
    return true;
}
