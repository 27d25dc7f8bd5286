// The "pagename" dialog.
#include <cstring>
#include "foundation/msg.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgsel.h"
#include "workspace/pgdlgs.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Names, renames or unnames the page whose handle the caller passes. pgNameDlg gathers the old
// name and the titles of the form's pages into a PageNameDlg and runs the modal dialog on it. On
// OK pgNameDecide turns the typed text into an action, which is left in the same struct. The title
// is changed and the view marked modified only after the dialog has closed, so Cancel leaves the
// page as it was.
enum { kIdName = 101, kIdList = 102, kIdMax = 103, kMaxName = 256 };

// Lives on pgNameDlg's stack while the modal dialog runs. chosen and action carry the result out;
// the other fields are input.
struct PageNameDlg {
    std::vector<std::string> titles;   // "%d. name" lines
    std::vector<std::string> others;   // names of the other pages
    std::string old;
    std::string chosen;
    int cur;
    PgNameAction action;
};

// Strips blanks and tabs at both ends. When the text holds nothing else, a already stands at the
// end, b cannot pass it, and the result is empty.
std::string trim(const char* s)
{
    const char* a = s;
    while (*a == ' ' || *a == '\t') ++a;
    const char* b = a + strlen(a);
    while (b > a && (b[-1] == ' ' || b[-1] == '\t')) --b;
    return std::string(a, b);
}

INT_PTR CALLBACK pageNameProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    PageNameDlg* d = reinterpret_cast<PageNameDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        d = reinterpret_cast<PageNameDlg*>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        for (const std::string& t : d->titles)
            SendDlgItemMessageA(dlg, kIdList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
        SendDlgItemMessageA(dlg, kIdList, LB_SETCURSEL, static_cast<WPARAM>(d->cur), 0);
        SendDlgItemMessageA(dlg, kIdName, EM_LIMITTEXT, kMaxName, 0);
        SetDlgItemTextA(dlg, kIdName, d->old.c_str());
        SetDlgItemInt(dlg, kIdMax, kMaxName, FALSE);
        return TRUE;
    case WM_COMMAND:
        if (!d) return FALSE;
        if (LOWORD(wp) == IDOK) {
            // Two bytes more than the 256 characters the edit control accepts, so a full name fits
            // with its terminator.
            char text[kMaxName + 2] = "";
            GetDlgItemTextA(dlg, kIdName, text, sizeof text);
            d->action = pgNameDecide(d->old.c_str(), text, d->others, &d->chosen);
            // The dialog stays open after a clash, and the next OK decides afresh.
            if (d->action == kPgNameRefuse) {
                msgError(dlg, "The entered name has been used by another page, please revise");
                SetFocus(GetDlgItem(dlg, kIdName));
                return TRUE;
            }
            EndDialog(dlg, 1);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

// The order of the tests matters: an emptied name removes, an unchanged one is kept, and only then
// are the other pages searched. With the old name "Intro", typing "INTRO " gives kPgNameKeep, so
// the stored spelling stays.
PgNameAction pgNameDecide(const char* oldName, const char* typed, const std::vector<std::string>& others,
                          std::string* name)
{
    *name = trim(typed ? typed : "");
    if (name->empty()) return kPgNameRemove;
    if (oldName && _stricmp(oldName, name->c_str()) == 0) return kPgNameKeep;
    for (const std::string& o : others)
        if (!o.empty() && _stricmp(o.c_str(), name->c_str()) == 0) return kPgNameRefuse;
    return kPgNameStore;
}

int pgNameDlg(HWND view, GmHandle* page)
{
    if (!page || !*page) return 0;
    PageNameDlg d;
    d.cur = wsGetCurPageIndex(view);
    d.action = kPgNameKeep;
    if (GmHandle old = pgGetTitleDup(*page)) {
        if (GmLock<char> p{old}) d.old.assign(p.get(), strnlen(p.get(), gmSize(old)));
        gmFree(old);
    }
    GmHandle list = qzfPageTitles(wsGetState(view));
    if (GmLock<char> p{list}) {
        const char* s = p.get();
        const char* end = s + strnlen(s, gmSize(list));
        int i = 0;
        while (s < end) {
            const char* e = static_cast<const char*>(memchr(s, kPgListDelim, end - s));
            // The last entry may lack its delimiter and then runs to the end of the text.
            if (!e) e = end;
            std::string line(s, e);
            d.titles.push_back(line);
            const size_t dot = line.find(". ");
            // In "3. Part. Two" the first ". " is at offset 1, so the name starts at 3 and keeps
            // its own dot. The current page is left out, or its own name would count as a clash.
            if (i != d.cur) d.others.push_back(dot == std::string::npos ? std::string() : line.substr(dot + 2));
            ++i;
            s = e + 1;
        }
    }
    gmFree(list);
    const INT_PTR rc =
        DialogBoxParamA(GetModuleHandleA(nullptr), "pagename", view, pageNameProc, reinterpret_cast<LPARAM>(&d));
    // Cancel gives 0 and a dialog that cannot be created gives -1; both reach the caller with the
    // page unchanged.
    if (rc != 1) return static_cast<int>(rc);
    switch (d.action) {
    case kPgNameRemove:
        // Leaving an unnamed page unnamed is no change and must not mark the view modified.
        if (!d.old.empty()) {
            *page = pgSetTitle(*page, nullptr);
            wsSetModified(view);
        }
        break;
    case kPgNameStore:
        *page = pgSetTitle(*page, d.chosen.c_str());
        wsSetModified(view);
        break;
    default: break;
    }
    return 1;
}
