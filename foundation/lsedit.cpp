// The list source file editor ("lseditor") and the label source editor
// ("labelsrc_editor", label mode) share one dialog procedure over a section
// array read from the file.
#include "foundation/lsedit.h"
#include <cstring>
#include <string>
#include "foundation/dlg.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/ls.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "foundation/wnd.h"

namespace {
// Edits a list-source file as an array of named sections held in memory. Opening a file reads it
// into the array and fills the section list; picking a section shows its items. Item edits change
// the list box first and are then copied back into the array by storeItems, while saving writes
// the array and the preamble out again. All handlers share one static state, so one editor runs at
// a time, and its changed flag decides whether the user is asked to save.
enum { kItemEdit = 101, kItems = 102, kAddItem = 110, kDelItem = 111, kReplItem = 112,
       kAddSec = 120, kDelSec = 121, kReplSec = 122, kSecEdit = 131, kSections = 130,
       kPath = 150, kPathLabel = 152, kOpen = 200, kNew = 201, kSave = 202, kSaveAs = 203,
       kExit = 204, kHelp = 800 };
const char kFilter[] = "List Source (*.dat)\0*.dat\0";
// Separates the items inside a section's block. Reading, filling and collecting must all use this
// same character, or a block would be split in the wrong places.
const char kDelim = '\r';

// Owns the section array, with its names and items, and the preamble block; freeSections must
// release them before the state is overwritten.
struct EditorState {
    std::string title;
    std::string help;
    char path[kFlPathMax] = "";
    GmHandle sections = nullptr;
    int32_t count = 0;
    GmHandle preamble = nullptr;
    bool changed = false;
    bool label = false;
};
EditorState g_ed;

// The text is copied out and its block freed here, so callers have nothing to release. No block
// reads as an empty string.
std::string ctlText(HWND dlg, int id)
{
    GmHandle h = dlgGetTextHandle(dlg, static_cast<int16_t>(id), nullptr);
    GmLock<char> p(h);
    std::string s = p ? p.get() : "";
    gmFree(h);
    return s;
}

std::string selSection(HWND dlg)
{
    GmHandle h = lbGetSelTextItem(dlg, kSections);
    GmLock<char> p(h);
    std::string s = p ? p.get() : "";
    gmFree(h);
    return s;
}

// Releases what the last lsReadAll or lsAddSection built and leaves empty handles and a zero
// count, so a second call finds nothing to free.
void freeSections()
{
    lsFreeAll(&g_ed.sections, &g_ed.count);
    gmFree(g_ed.preamble);
    g_ed.preamble = nullptr;
}

void clearControls(HWND dlg)
{
    lbReset(GetDlgItem(dlg, kSections));
    lbReset(GetDlgItem(dlg, kItems));
    SetDlgItemTextA(dlg, kSecEdit, "");
    SetDlgItemTextA(dlg, kItemEdit, "");
}

void showSection(HWND dlg)
{
    // The selected text, not its position, is the key into the array, so the list box need not
    // keep the array's order.
    std::string name = selSection(dlg);
    SetDlgItemTextA(dlg, kSecEdit, name.c_str());
    HWND items = GetDlgItem(dlg, kItems);
    // Emptied before the lookup, so a name that is not found shows no items instead of those of
    // the previous section.
    lbReset(items);
    LsSection s;
    if (lsFindSection(g_ed.sections, g_ed.count, name.c_str(), &s) >= 0) lbFill(items, s.items, kDelim);
}

void fillSections(HWND dlg, const char* select)
{
    HWND list = GetDlgItem(dlg, kSections);
    lbReset(list);
    GmLock<LsSection> p(g_ed.sections);
    for (int32_t i = 0; p && i < g_ed.count; ++i) {
        GmLock<char> n(p.get()[i].name);
        // A section without a name still gets a row, as an empty string.
        lbAddString(list, n ? n.get() : "");
    }
    if (select) lbSelectExact(list, select);
}

// Stores the item list as the selected section's items.
void storeItems(HWND dlg)
{
    std::string name = selSection(dlg);
    int32_t at = lsFindSection(g_ed.sections, g_ed.count, name.c_str(), nullptr);
    // With no section selected the name is empty and the lookup gives -1, so the item list is not
    // stored anywhere.
    if (at < 0) return;
    GmHandle items = lbGetAllItems(dlg, kItems, kDelim);
    GmLock<LsSection> p(g_ed.sections);
    if (!p) {
        // The array has not taken over the new block yet, so it is released here.
        gmFree(items);
        return;
    }
    LsSection& s = p.get()[at];
    // The array owns the old items block; it goes before its handle is overwritten. Block and
    // count are replaced together so that they keep matching.
    gmFree(s.items);
    s.items = items;
    s.count = lbGetCount(GetDlgItem(dlg, kItems));
}

void openFile(HWND dlg)
{
    std::string path = ctlText(dlg, kPath);
    strCopyN(g_ed.path, path.c_str(), kFlPathMax - 1);
    if (!path.empty() && !flExists(path.c_str())) {
        bool made = false;
        if (msgMessage(dlg, "The selected file does not exist.  Create it?", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
            HANDLE h = flCreate(path.c_str(), false);
            made = h != INVALID_HANDLE_VALUE;
            // Only an empty file is wanted here; the handle is closed because lsReadAll opens the
            // file again by its path.
            if (made) flClose(h);
            else msgWarning(dlg, "Can not create the file");
        }
        // After a refusal or a failed create, both the stored path and the edit control are
        // cleared, and the editor ends up empty at the path test below.
        if (!made) {
            g_ed.path[0] = '\0';
            SetDlgItemTextA(dlg, kPath, "");
        }
    }
    clearControls(dlg);
    // The old array and preamble go before the read below overwrites their handles.
    freeSections();
    if (!g_ed.path[0] || !flExists(g_ed.path)) return;
    g_ed.sections = lsReadAll(dlg, g_ed.path, &g_ed.count, kDelim, &g_ed.preamble);
    fillSections(dlg, nullptr);
    if (lbGetCount(GetDlgItem(dlg, kSections)) > 0) {
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the section has to be shown by an explicit call.
        SendDlgItemMessageA(dlg, kSections, LB_SETCURSEL, 0, 0);
        showSection(dlg);
    }
}

void addSection(HWND dlg)
{
    std::string name = ctlText(dlg, kSecEdit);
    if (name.empty()) return;
    // The lookup ignores case, so "fruit" is refused when "Fruit" exists. Names are the key to the
    // array, and of two equal ones only the first could be found.
    if (lsFindSection(g_ed.sections, g_ed.count, name.c_str(), nullptr) >= 0) {
        msgMessage(dlg, ("The section, " + name + ", is already there").c_str(), MB_OK);
        return;
    }
    // If the array cannot grow, the old handle comes back with the count unchanged, so this
    // assignment does not lose the sections.
    g_ed.sections = lsAddSection(g_ed.sections, &g_ed.count, name.c_str(), nullptr, 0, kDelim);
    fillSections(dlg, name.c_str());
    lbReset(GetDlgItem(dlg, kItems));
    SetDlgItemTextA(dlg, kItemEdit, "");
    dlgFocusItem(dlg, kItemEdit);
    g_ed.changed = true;
}

void renameSection(HWND dlg)
{
    std::string old = selSection(dlg);
    if (lbGetSelIndex(GetDlgItem(dlg, kSections)) < 0) return;
    // The position is looked up under the old name before the list box is changed, since
    // afterwards the selected text no longer matches the array.
    int32_t at = lsFindSection(g_ed.sections, g_ed.count, old.c_str(), nullptr);
    std::string name = ctlText(dlg, kSecEdit);
    if (lbReplaceFromEdit(dlg, kSections, kSecEdit) && at >= 0) {
        GmHandle fresh = gmFromStr(name.c_str());
        GmLock<LsSection> p(g_ed.sections);
        if (p && fresh) {
            // The old name is freed only once its replacement exists; without a new block the
            // entry keeps its name.
            gmFree(p.get()[at].name);
            p.get()[at].name = fresh;
        } else {
            gmFree(fresh);
        }
    }
    g_ed.changed = true;
}

void deleteSection(HWND dlg)
{
    std::string name = selSection(dlg);
    int32_t at = lsFindSection(g_ed.sections, g_ed.count, name.c_str(), nullptr);
    // All three tests matter: a row must be selected, the array must hold something, and the name
    // must be found in it.
    if (lbGetSelIndex(GetDlgItem(dlg, kSections)) < 0 || g_ed.count == 0 || at < 0) {
        msgMessage(dlg, "You must select an item from the Section name list box in order to delete", MB_OK);
        return;
    }
    if (msgMessage(dlg, "Delete the entire group?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    {
        // The entry's blocks are freed while its handles can still be read. The inner scope then
        // ends the lock before gmDeleteElem works on the array.
        GmLock<LsSection> p(g_ed.sections);
        if (p) {
            gmFree(p.get()[at].name);
            gmFree(p.get()[at].items);
        }
    }
    gmDeleteElem(g_ed.sections, g_ed.count, at, sizeof(LsSection));
    // Lowered after the removal, because gmDeleteElem is given the number of entries before it.
    --g_ed.count;
    lbDeleteSel(GetDlgItem(dlg, kSections));
    lbReset(GetDlgItem(dlg, kItems));
    SetDlgItemTextA(dlg, kItemEdit, "");
    g_ed.changed = true;
}

void addItem(HWND dlg)
{
    std::string text = ctlText(dlg, kItemEdit);
    if (text.empty()) return;
    // An item already in the list is not added again; its text is selected so that typing replaces
    // it.
    if (lbHasString(dlg, kItems, text.c_str())) {
        dlgSelectAllText(dlg, kItemEdit);
    } else {
        lbAddString(GetDlgItem(dlg, kItems), text.c_str());
        storeItems(dlg);
        SetDlgItemTextA(dlg, kItemEdit, "");
        g_ed.changed = true;
    }
    dlgFocusItem(dlg, kItemEdit);
}

void deleteItem(HWND dlg)
{
    lbDeleteSel(GetDlgItem(dlg, kItems));
    storeItems(dlg);
    g_ed.changed = true;
}

void replaceItem(HWND dlg)
{
    lbReplaceFromEdit(dlg, kItems, kItemEdit);
    storeItems(dlg);
    SetDlgItemTextA(dlg, kItemEdit, "");
    dlgFocusItem(dlg, kItemEdit);
    g_ed.changed = true;
}

// 1 when saved.
int save(HWND dlg)
{
    std::string path = ctlText(dlg, kPath);
    if (path.empty()) {
        // Without a path, saving turns into Save As. The command is posted, so it runs after this
        // handler has returned, and the 0 tells callers that nothing has been written yet.
        PostMessageA(dlg, WM_COMMAND, kSaveAs, 0);
        return 0;
    }
    strCopyN(g_ed.path, path.c_str(), kFlPathMax - 1);
    // Takes over the visible item list, so the file gets what the user sees for the selected
    // section.
    storeItems(dlg);
    // A failed write leaves the changed flag as it was, so unsaved changes are still asked about.
    if (!lsWriteAll(dlg, g_ed.path, g_ed.sections, g_ed.count, g_ed.preamble)) return 0;
    g_ed.changed = false;
    return 1;
}

void saveAs(HWND dlg)
{
    if (!dlgBrowseFile(dlg, "Select File Name to Save", "dat", kFilter, kPath, false)) return;
    std::string path = ctlText(dlg, kPath);
    if (flExists(path.c_str())) {
        std::string ask = "File:\r\n" + path + "\r\n already exists. Overwrite?";
        if (msgMessage(dlg, ask.c_str(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    }
    save(dlg);
}

// False when the user cancelled.
bool askSave(HWND dlg)
{
    if (!g_ed.changed) return true;
    int r = msgMessage(dlg, "Save the changes?", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (r == IDCANCEL) return false;
    // A failed save, or one handed on to Save As, counts as a refusal, so the caller does not
    // discard the changes.
    if (r == IDYES) return save(dlg) == 1;
    return true;
}

void newFile(HWND dlg)
{
    if (!askSave(dlg)) return;
    SetDlgItemTextA(dlg, kPath, "");
    g_ed.path[0] = '\0';
    freeSections();
    clearControls(dlg);
    g_ed.changed = false;
}

void editorInit(HWND dlg)
{
    if (!g_ed.title.empty()) SetWindowTextA(dlg, g_ed.title.c_str());
    if (g_ed.help.empty() && GetDlgItem(dlg, kHelp)) dlgShowItem(dlg, kHelp, false);
    // In label mode the caller fixes the path, so the path and its label are hidden.
    if (g_ed.label) {
        dlgShowItem(dlg, kPath, false);
        dlgShowItem(dlg, kPathLabel, false);
    }
    if (g_ed.path[0]) {
        // The control must be filled first, because openFile reads the path from it and not from
        // the state.
        SetDlgItemTextA(dlg, kPath, g_ed.path);
        openFile(dlg);
    }
}

void close(HWND dlg, bool exit)
{
    // Label mode does not ask: the exit command saves and ends with 1, staying open if the save
    // fails, while cancel and the close box end with 0 and drop the changes. The other mode asks
    // on all of these and ends with 1 unless the user cancels.
    if (g_ed.label) {
        if (!exit) EndDialog(dlg, 0);
        else if (save(dlg)) EndDialog(dlg, 1);
        return;
    }
    if (askSave(dlg)) EndDialog(dlg, 1);
}

INT_PTR CALLBACK lsEditorProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        editorInit(dlg);
        return TRUE;
    case WM_CLOSE:
        close(dlg, false);
        return TRUE;
    case WM_VKEYTOITEM:
        // Only the item list deletes with the Delete key.
        if (LOWORD(wp) == VK_DELETE && reinterpret_cast<HWND>(lp) == GetDlgItem(dlg, kItems)) {
            deleteItem(dlg);
            // For WM_VKEYTOITEM, -2 tells the list box that the key has been dealt with, and the
            // -1 below asks for its default action.
            return -2;
        }
        return -1;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kSections:
            if (HIWORD(wp) == LBN_SELCHANGE) {
                showSection(dlg);
                dlgFocusItem(dlg, kItemEdit);
            }
            return TRUE;
        case kItems:
            if (HIWORD(wp) == LBN_SELCHANGE) lbSelToEdit(dlg, kItems, kItemEdit);
            return TRUE;
        case kItemEdit:
        case kSecEdit:
            // Selects the whole text on entering the field, so that typing replaces it.
            if (HIWORD(wp) == EN_SETFOCUS) dlgSelectAllText(dlg, static_cast<int16_t>(LOWORD(wp)));
            return TRUE;
        case kAddSec: addSection(dlg); return TRUE;
        case kReplSec: renameSection(dlg); return TRUE;
        case kDelSec: deleteSection(dlg); return TRUE;
        case kAddItem: addItem(dlg); return TRUE;
        case kDelItem: deleteItem(dlg); return TRUE;
        case kReplItem: replaceItem(dlg); return TRUE;
        case kOpen:
            if (dlgBrowseFile(dlg, "Select Source File", "dat", kFilter, kPath, false)) openFile(dlg);
            return TRUE;
        case kNew: newFile(dlg); return TRUE;
        case kSave: save(dlg); return TRUE;
        case kSaveAs: saveAs(dlg); return TRUE;
        case kExit: close(dlg, true); return TRUE;
        case IDCANCEL: close(dlg, false); return TRUE;
        case kHelp: hlpShowKeyword(dlg, g_ed.help.c_str()); return TRUE;
        }
        break;
    }
    return FALSE;
}

int runEditor(HWND owner, const char* templateName, const char* title, const char* help,
              const char* path, bool label)
{
    g_ed = EditorState();
    g_ed.title = title ? title : "";
    g_ed.help = help ? help : "";
    g_ed.label = label;
    if (path) strCopyN(g_ed.path, path, kFlPathMax - 1);
    HINSTANCE inst = owner ? wndGetInstance(owner) : nullptr;
    if (!inst) inst = GetModuleHandleA(nullptr);
    INT_PTR r = DialogBoxParamA(inst, templateName, owner, lsEditorProc, 0);
    // Must come before the reset, which would overwrite the handles without freeing their blocks.
    freeSections();
    g_ed = EditorState();
    // A dialog that could not be created gives -1, which is returned as 0 like a cancel.
    return r > 0 ? static_cast<int>(r) : 0;
}
}  // namespace

int lsEditFile(HWND owner, const char* title, const char* helpKeyword)
{
    return runEditor(owner, "lseditor", title, helpKeyword, nullptr, false);
}

int lsEditLabelSource(HWND owner, const char* title, const char* helpKeyword, const char* path)
{
    if (!path || !*path) return 0;
    if (!flExists(path)) {
        if (msgMessage(owner, "The source file for label listings does not exist. Create it?",
                       MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return 0;
        // Creates an empty file and closes it at once, so that the editor can open it by path and
        // start with no sections.
        HANDLE h = flCreate(path, false);
        if (h == INVALID_HANDLE_VALUE) {
            msgWarning(owner, "Can not create the file");
            return 0;
        }
        flClose(h);
    }
    return runEditor(owner, "labelsrc_editor", title, helpKeyword, path, true);
}
