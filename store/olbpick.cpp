// The entry dialogs of library containers: pick, delete, undelete, and the
// drop-down list of names.
#include "store/olbpick.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "store/olbint.h"

namespace {
// A name may fill its whole field without a NUL, so the length is bounded by the field size.
std::string entryName(const LibEntry& e) { return std::string(e.name, strnlen(e.name, sizeof e.name)); }

std::string upper(std::string s)
{
    if (!s.empty()) CharUpperBuffA(&s[0], static_cast<DWORD>(s.size()));
    return s;
}

// ---- "olb": one choice among the valid entries -------------------------
struct PickRun {
    const char* caption;
    // Borrowed from the caller of olbPickIndex and read again each time the list is refilled.
    GmHandle hdr;
    const char* preselect;
    // A slot number in the directory, not a row of the list; -1 for no choice.
    int32_t chosen;
};
// The run that pickProc works on. olbPickIndex sets it before the dialog opens and puts the
// previous one back afterwards, so a pick started during another does not lose the outer state.
PickRun* g_pick = nullptr;

void fillPick(HWND dlg, const char* filter)
{
    HWND list = GetDlgItem(dlg, kOlbDlgList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    const int32_t slots = olbHdrSlots(g_pick->hdr);
    // Room for at least one slot, so that data() points to real storage even for an empty
    // directory.
    std::vector<int32_t> keep(static_cast<size_t>(slots > 0 ? slots : 1));
    const int32_t n = olbFilterSlots(g_pick->hdr, filter, keep.data(), slots);
    GmLock<unsigned char> p(g_pick->hdr);
    for (int32_t i = 0; i < n; ++i) {
        const std::string name = entryName(olbEntries(p.get())[keep[static_cast<size_t>(i)]]);
        // The list box may place the name elsewhere than at the end, so the row it returns is
        // used, not i. That row carries the slot number: if the filter keeps slots 2 and 5, their
        // rows hold 2 and 5 whatever their position.
        const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (at >= 0) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), keep[static_cast<size_t>(i)]);
    }
}

void pickSearch(HWND dlg)
{
    char text[64] = "";
    GetDlgItemTextA(dlg, kOlbDlgSearchText, text, sizeof text);
    // A search text longer than 31 characters is cut here.
    text[31] = 0;
    std::string t = text;
    const size_t first = t.find_first_not_of(" \t\r\n");
    const size_t last = t.find_last_not_of(" \t\r\n");
    t = first == std::string::npos ? std::string() : t.substr(first, last - first + 1);
    // Writing the trimmed text back also removes the newline left by Enter, which would otherwise
    // remain in the edit field.
    if (t != text) SetDlgItemTextA(dlg, kOlbDlgSearchText, t.c_str());
    if (t.empty()) {
        msgWarning(dlg, "Please enter the text to search");
        return;
    }
    fillPick(dlg, t.c_str());
    if (SendDlgItemMessageA(dlg, kOlbDlgList, LB_GETCOUNT, 0, 0) <= 0) {
        msgWarning(dlg, "No records found.  The entire list will be displayed.");
        // After a search without hits the full list returns, so the user is not left with an empty
        // box.
        fillPick(dlg, "");
    }
}

INT_PTR CALLBACK pickProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (g_pick->caption) SetWindowTextA(dlg, g_pick->caption);
        fillPick(dlg, "");
        // LB_SELECTSTRING looks for a row that begins with the text, ignoring case, from the top
        // of the list. Without a match no row is selected.
        if (g_pick->preselect && g_pick->preselect[0])
            SendDlgItemMessageA(dlg, kOlbDlgList, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(g_pick->preselect));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kOlbDlgList:
            if (HIWORD(wp) != LBN_DBLCLK) return FALSE;
            [[fallthrough]];   // a double-click is OK
        case IDOK: {
            const LRESULT at = SendDlgItemMessageA(dlg, kOlbDlgList, LB_GETCURSEL, 0, 0);
            // OK without a selection still closes the dialog, but leaves -1, which the caller of
            // olbPickIndex sees just like a cancel.
            g_pick->chosen = at < 0 ? -1 : static_cast<int32_t>(SendDlgItemMessageA(dlg, kOlbDlgList, LB_GETITEMDATA, at, 0));
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case kOlbDlgReload: fillPick(dlg, ""); return TRUE;
        case kOlbDlgSearch: pickSearch(dlg); return TRUE;
        case kOlbDlgSearchText: {
            // Enter typed into the multi-line edit searches.
            if (HIWORD(wp) != EN_CHANGE) return FALSE;
            char text[64] = "";
            GetDlgItemTextA(dlg, kOlbDlgSearchText, text, sizeof text);
            const size_t n = strlen(text);
            if (n && text[n - 1] == '\n') pickSearch(dlg);
            return TRUE;
        }
        default: return FALSE;
        }
    default: return FALSE;
    }
}

// ---- "olbmultisel": several names -------------------------------------
struct MultiRun {
    const char* caption;
    // Points to the caller's names, which must live until the dialog closes.
    const std::vector<std::string>* names;
    std::vector<std::string> chosen;
    // Set for deleting: no row is selected at the start, and OK asks before it goes on.
    bool confirm;
};
// The run that multiProc works on, set and restored by runMulti in the same way as g_pick.
MultiRun* g_multi = nullptr;

INT_PTR CALLBACK multiProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        if (g_multi->caption) SetWindowTextA(dlg, g_multi->caption);
        HWND list = GetDlgItem(dlg, kOlbDlgList);
        for (const std::string& s : *g_multi->names)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
        // Bringing entries back starts with the first row selected. For deleting nothing is, so
        // pressing OK at once deletes nothing.
        if (!g_multi->confirm && !g_multi->names->empty()) SendMessageA(list, LB_SETSEL, TRUE, 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            HWND list = GetDlgItem(dlg, kOlbDlgList);
            const LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
            std::vector<std::string> picked;
            for (LRESULT i = 0; i < n; ++i) {
                // The result is positive for a selected row, 0 for an unselected one and negative
                // for an error.
                if (SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0) continue;
                char text[40] = "";
                // LB_GETTEXT takes no buffer size, so the length is tested first. Names have at
                // most 32 characters and fit the 40 bytes.
                if (SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < static_cast<LRESULT>(sizeof text))
                    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                picked.push_back(text);
            }
            // Declining the question returns without EndDialog, so the dialog stays open with its
            // selection. An empty selection is not questioned.
            if (g_multi->confirm && !picked.empty() &&
                msgMessage(dlg, "Are you sure you want to delete the selected object(s)?",
                           MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                return TRUE;
            g_multi->chosen = picked;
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

bool runMulti(HWND owner, const char* caption, const std::vector<std::string>& names, bool confirm,
              std::vector<std::string>* chosen)
{
    MultiRun run{caption, &names, {}, confirm};
    MultiRun* outer = g_multi;
    g_multi = &run;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "olbmultisel", owner, multiProc, 0);
    g_multi = outer;
    // chosen is written after OK alone; on a cancel or a dialog that could not open it keeps its
    // contents. After OK it can still be empty.
    if (r != IDOK) return false;
    *chosen = run.chosen;
    return true;
}

// The pointers lead into the strings of v, so v must outlive the result and stay unchanged while
// it is used.
std::vector<const char*> pointers(const std::vector<std::string>& v)
{
    std::vector<const char*> out;
    for (const std::string& s : v) out.push_back(s.c_str());
    return out;
}

// The record of a slot of the file at the path, read by the directory.
GmHandle readPickedSlot(const char* path, GmHandle hdr, int32_t slot)
{
    if (slot < 0 || slot >= olbHdrSlots(hdr)) return nullptr;
    LibEntry e;
    {
        GmLock<unsigned char> p(hdr);
        // The entry is copied out so that the directory is unlocked again before the file is
        // opened and read.
        e = olbEntries(p.get())[slot];
    }
    uint32_t size = 0;
    OlbFile file(flOpenReadEx(path, &size, true));
    // olbReadEntry takes the file size as a signed 32-bit number, so larger files are refused.
    if (!file.ok() || size > 0x7FFFFFFF) return nullptr;
    return olbReadEntry(file.get(), static_cast<int32_t>(size), &e);
}

// name may be null; otherwise it needs 32 bytes, for 31 characters and the NUL.
void copyName(GmHandle hdr, int32_t slot, char* name)
{
    char n[32] = "";
    olbGetEntryName(hdr, slot, n);
    if (name) {
        memcpy(name, n, 31);
        name[31] = 0;
    }
}
}  // namespace

// Writes the matching slots in slot order and returns how many, at most room. The text may stand
// anywhere in the name, in upper or lower case; null or empty text keeps every valid entry. If
// slots 0 to 2 hold "Bolt", "Nut" and "Bolt M8", the text "bolt" gives 0 and 2 and returns 2. With
// a room of 1 the callers use it to ask whether there is anything to pick.
int32_t olbFilterSlots(GmHandle hdr, const char* text, int32_t* slots, int32_t room)
{
    const int32_t n = olbHdrSlots(hdr);
    const std::string want = upper(text ? text : "");
    GmLock<unsigned char> p(hdr);
    if (!p) return 0;
    int32_t k = 0;
    for (int32_t i = 0; i < n && k < room; ++i) {
        const LibEntry& e = olbEntries(p.get())[i];
        if (!olbEntryIsValid(&e)) continue;
        if (!want.empty() && upper(entryName(e)).find(want) == std::string::npos) continue;
        slots[k++] = i;
    }
    return k;
}

// Changes the directory block in memory; the file keeps its state until the block is written with
// olbWriteLibHdr. Returns the number of entries marked, and names without a match are passed over.
int32_t olbMarkNamesDeleted(GmHandle hdr, const char* const* names, int32_t n)
{
    int32_t done = 0;
    for (int32_t i = 0; names && i < n; ++i) {
        const int32_t slot = olbFindEntry(hdr, names[i]);
        if (slot >= 0 && olbMarkDeleted(hdr, slot)) ++done;
    }
    return done;
}

// Searches for itself because it needs entries that are marked deleted. If several of them share a
// name, the one in the lowest slot is taken.
int32_t olbUnmarkNamesDeleted(GmHandle hdr, const char* const* names, int32_t n)
{
    int32_t done = 0;
    const int32_t slots = olbHdrSlots(hdr);
    for (int32_t i = 0; names && i < n; ++i) {
        int32_t slot = -1;
        {
            // This scope ends the lock before olbUnmarkDeleted works on the same block.
            GmLock<unsigned char> p(hdr);
            for (int32_t k = 0; k < slots && slot < 0; ++k) {
                const LibEntry& e = olbEntries(p.get())[k];
                // The name test keeps a null or empty text from matching a deleted slot without a
                // name, since olbNameIs treats null as empty.
                if (e.deleted && e.name[0] && olbNameIs(&e, names[i])) slot = k;
            }
        }
        if (slot >= 0 && olbUnmarkDeleted(hdr, slot)) ++done;
    }
    return done;
}

// Returns the chosen slot, or -1 for an unsound block, a cancel, a dialog that could not open or
// an OK without a selection.
int32_t olbPickIndex(HWND owner, const char* caption, GmHandle hdr, const char* preselect)
{
    if (!olbHdrIsSound(hdr)) return -1;
    PickRun run{caption, hdr, preselect, -1};
    PickRun* outer = g_pick;
    g_pick = &run;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "olb", owner, pickProc, 0);
    g_pick = outer;
    return r == IDOK ? run.chosen : -1;
}

// name works both ways: its text preselects a row, and after a successful read it receives the
// picked name. It needs 32 bytes or may be null. The caller owns the returned record.
GmHandle olbPickObj(HWND owner, const char* caption, GmHandle lib, char* name)
{
    OlbBlock hdr(olbReadLibHdr(owner, lib));
    if (!hdr.get()) return nullptr;
    int32_t any = 0;
    // A room of 1 is enough to learn whether a valid entry exists; the slot put in any is not
    // used.
    if (olbFilterSlots(hdr.get(), "", &any, 1) == 0) {
        msgMessage(owner, "Nothing to select", MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    const int32_t slot = olbPickIndex(owner, caption, hdr.get(), name);
    if (slot < 0) return nullptr;
    char path[kFlPathMax];
    olbCopyPath(lib, path);
    GmHandle record = readPickedSlot(path, hdr.get(), slot);
    // When the record cannot be read, name keeps the text it came with.
    if (record) copyName(hdr.get(), slot, name);
    return record;
}

// Works like olbPickObj for a path instead of a descriptor, with the same rules for name and the
// returned record.
GmHandle olbPickByPath(HWND owner, const char* caption, const char* path, char* name)
{
    int code = 0;
    OlbBlock hdr(olbReadHdrFile(owner, path, &code));
    if (!hdr.get()) return nullptr;
    int32_t any = 0;
    if (olbFilterSlots(hdr.get(), "", &any, 1) == 0) {
        msgMessage(owner, "Nothing to select", MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    const int32_t slot = olbPickIndex(owner, caption, hdr.get(), name);
    if (slot < 0) return nullptr;
    GmHandle record = readPickedSlot(path, hdr.get(), slot);
    if (record) copyName(hdr.get(), slot, name);
    return record;
}

namespace {
// The entries that may be marked (the live ones to delete, the deleted ones
// to bring back), chosen in the multiple pick, marked so and the header
// written back.
int markChosen(HWND owner, const char* caption, GmHandle lib, bool deleting)
{
    // The result is 1 when the header was written, 0 when writing failed, and -1 when it ended
    // before any entry was marked: directory unreadable, nothing to offer, or cancelled.
    OlbBlock hdr(olbReadLibHdr(owner, lib));
    if (!hdr.get()) return -1;
    std::vector<std::string> names;
    {
        const int32_t slots = olbHdrSlots(hdr.get());
        GmLock<unsigned char> p(hdr.get());
        for (int32_t i = 0; i < slots; ++i) {
            const LibEntry& e = olbEntries(p.get())[i];
            // Deleted slots with an empty name are not offered, as there would be nothing to show
            // or to find them by.
            if (deleting ? olbEntryIsValid(&e) : e.deleted && e.name[0]) names.push_back(entryName(e));
        }
    }
    if (names.empty()) {
        msgMessage(owner, deleting ? "Nothing to delete" : "Nothing to undelete", MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    std::vector<std::string> chosen;
    if (!runMulti(owner, caption, names, deleting, &chosen)) return -1;
    // These point into chosen, which therefore has to stay alive until the marking is done.
    const std::vector<const char*> p = pointers(chosen);
    if (deleting) olbMarkNamesDeleted(hdr.get(), p.data(), static_cast<int32_t>(p.size()));
    else olbUnmarkNamesDeleted(hdr.get(), p.data(), static_cast<int32_t>(p.size()));
    // Up to here just the block in memory has changed. If this write fails, the marks are dropped
    // together with the block.
    return olbWriteLibHdr(owner, lib, hdr.get()) ? 1 : 0;
}
}  // namespace

// A cancel and a failed write both come back as false; olbMarkDialog keeps them apart.
bool olbDeleteDialog(HWND owner, const char* caption, GmHandle lib) { return markChosen(owner, caption, lib, true) == 1; }

bool olbUndeleteDialog(HWND owner, const char* caption, GmHandle lib)
{
    return markChosen(owner, caption, lib, false) == 1;
}

int olbMarkDialog(HWND owner, const char* caption, GmHandle lib, bool deleting)
{
    return markChosen(owner, caption, lib, deleting);
}

// Works on a directory the caller already holds and does not write it, so saving is up to the
// caller. Returns the number of entries brought back, which is 0 after a cancel.
int32_t olbUndeleteDlg(HWND owner, GmHandle hdr, const char* caption)
{
    std::vector<std::string> names;
    {
        const int32_t slots = olbHdrSlots(hdr);
        GmLock<unsigned char> p(hdr);
        for (int32_t i = 0; i < slots; ++i) {
            const LibEntry& e = olbEntries(p.get())[i];
            if (e.deleted && e.name[0]) names.push_back(entryName(e));
        }
    }
    if (names.empty()) {
        msgMessage(owner, "Nothing to undelete", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    std::vector<std::string> chosen;
    if (!runMulti(owner, caption, names, false, &chosen)) return 0;
    const std::vector<const char*> p = pointers(chosen);
    return olbUnmarkNamesDeleted(hdr, p.data(), static_cast<int32_t>(p.size()));
}

bool olbNameDropDown(HWND owner, const char* path, const char* preselect, POINT anchor, int lines, int id,
                     int* error)
{
    // Cleared first, so that false with an error of 0 tells the caller that the directory was read
    // but has no valid names.
    if (error) *error = 0;
    OlbBlock hdr(olbReadHdrFile(owner, path, error));
    if (!hdr.get()) return false;
    const int32_t slots = olbHdrSlots(hdr.get());
    std::vector<int32_t> keep(static_cast<size_t>(slots > 0 ? slots : 1));
    const int32_t n = olbFilterSlots(hdr.get(), "", keep.data(), slots);
    if (n == 0) return false;
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(owner, WM_GETFONT, 0, 0));
    // The size is measured in the font the box will use: the owner's, or the default one if the
    // owner reports none.
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HDC dc = GetDC(owner);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    // The old font must be back in the device context before it is released.
    if (old) SelectObject(dc, old);
    ReleaseDC(owner, dc);
    const int lineHeight = tm.tmHeight > 0 ? tm.tmHeight : 16;
    const int width = 32 * (tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 7);
    // The height of a combo box includes its dropped list: the closed field, the wanted lines and
    // half a line to spare. With 8 lines of 16 pixels that is 9 * 16 + 8 = 152.
    const int height = (lines + 1) * lineHeight + lineHeight / 2;
    HWND box = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, anchor.x,
                               anchor.y, width, height, owner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleA(nullptr), nullptr);
    if (!box) {
        if (error) *error = kOlbDropNoBox;
        return false;
    }
    if (font) SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    {
        GmLock<unsigned char> p(hdr.get());
        for (int32_t i = 0; i < n; ++i) {
            const std::string name = entryName(olbEntries(p.get())[keep[static_cast<size_t>(i)]]);
            // The box has no CBS_SORT style, so the names stay in slot order.
            SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
    }
    const LRESULT at = SendMessageA(box, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(preselect ? preselect : ""));
    // If no name begins with the preselected text, the first row is chosen.
    SendMessageA(box, CB_SETCURSEL, at >= 0 ? static_cast<WPARAM>(at) : 0, 0);
    RECT r;
    GetWindowRect(box, &r);
    const int closed = static_cast<int>(SendMessageA(box, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 6;
    // Moves the box up by its closed height, so that the list rather than the field opens at the
    // anchor. With an anchor at y = 100 and a field height of 16 + 6 = 22, the box goes to y = 78.
    SetWindowPos(box, nullptr, anchor.x, anchor.y - closed, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The focus comes before the drop, because a combo box closes its list when it loses the
    // focus. The box outlives this call as a child of owner, which receives its notifications
    // under id.
    SetFocus(box);
    SendMessageA(box, CB_SHOWDROPDOWN, TRUE, 0);
    return true;
}
