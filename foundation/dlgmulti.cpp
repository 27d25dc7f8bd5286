// The multiple-choice list dialog.
#include "foundation/dlgmulti.h"
#include <cstring>
#include <string>
#include <vector>

namespace {
// Splits a delimited text into items, shows them in a modal list box and joins the selected ones
// again. The state lives on dlgMultiSelect's stack; its address reaches multiProc with
// WM_INITDIALOG and is kept in DWLP_USER, which holds good because the dialog ends before the
// function returns. The chosen names preselect rows at the start and are refilled on OK, and only
// then is the caller's block replaced.
struct MultiState {
    const char* title;
    std::vector<std::string> items;
    std::vector<std::string> chosen;
    char delim;
};

std::vector<std::string> splitList(const char* text, char delim)
{
    std::vector<std::string> out;
    if (!text) return out;
    const char* p = text;
    while (*p) {
        const char* end = strchr(p, delim);
        if (!end) end = p + strlen(p);
        // Empty items are skipped: "a||b|" split at '|' gives "a" and "b".
        if (end > p) out.emplace_back(p, end);
        p = *end ? end + 1 : end;
    }
    return out;
}

bool isChosen(const MultiState& s, const std::string& item)
{
    for (const std::string& c : s.chosen)
        if (_stricmp(c.c_str(), item.c_str()) == 0) return true;
    return false;
}

INT_PTR CALLBACK multiProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    MultiState* s = reinterpret_cast<MultiState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        s = reinterpret_cast<MultiState*>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        if (s->title) SetWindowTextA(dlg, s->title);
        HWND box = GetDlgItem(dlg, kDlgMultiList);
        // Row i of the box is taken to be items[i] here and again on OK, so the list box must not
        // sort its rows.
        for (size_t i = 0; i < s->items.size(); ++i) {
            SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s->items[i].c_str()));
            if (isChosen(*s, s->items[i])) SendMessageA(box, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            HWND box = GetDlgItem(dlg, kDlgMultiList);
            s->chosen.clear();
            for (size_t i = 0; i < s->items.size(); ++i)
                if (SendMessageA(box, LB_GETSEL, i, 0) > 0) s->chosen.push_back(s->items[i]);
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

bool dlgMultiSelect(HWND owner, const char* title, const char* list, char delim, int flags, GmHandle* chosen)
{
    (void)flags;
    MultiState s;
    s.title = title;
    s.delim = delim;
    s.items = splitList(list, delim);
    if (chosen && *chosen) {
        GmLock<char> p(*chosen);
        // The length is bounded by the block's size in case the text has no terminator. The
        // temporary string lasts until splitList has copied the items out.
        if (p) s.chosen = splitList(std::string(p.get(), strnlen(p.get(), gmSize(*chosen))).c_str(), delim);
    }
    // Cancel and a dialog that could not be made both end here, with *chosen untouched.
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "dlgmultisel", owner, multiProc, reinterpret_cast<LPARAM>(&s)) !=
        IDOK)
        return false;
    if (!chosen) return true;
    std::string out;
    for (const std::string& c : s.chosen) out += c + delim;
    gmFree(*chosen);
    *chosen = out.empty() ? nullptr : gmFromStr(out.c_str());
    return true;
}
