// The node dialogs of trees.
#include "store/navdlg.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/fldlg.h"
#include "foundation/flparts.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "store/navnode.h"
#include "store/navtree.h"

namespace {
// Runs modal dialogs that create, edit or show one tree node. Each run puts a NodeRun on the stack
// and publishes it through g_run, where the dialog procedures find the node, its type and the
// paths. The init handlers fill the controls from the node, and the OK handlers write the controls
// back and leave the resulting handle in the NodeRun. The navRun functions hand that handle to
// their caller only after OK, so a cancelled dialog leaves the caller's handle as it was. Creation
// and editing share these same dialogs.
struct NodeRun {
    GmHandle node;
    int16_t type;
    const char* treePath;
    char* lastFile;
};
// Null except while run has a dialog open, so the helpers that read it may be called only from a
// dialog procedure.
NodeRun* g_run = nullptr;
std::string g_filterTitle = "Quillvane File (*.qz)";
std::string g_filterExt = "qz";

std::string dlgText(HWND dlg, int id)
{
    // Text beyond 1023 characters is cut here; a missing control yields an empty string.
    char buf[1024] = "";
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}

void fillText(HWND dlg, int id, GmHandle node, int key)
{
    // Sized for the longest path and description together, so one buffer serves whichever key is
    // asked for.
    char buf[kFlPathMax + kNavDescMax] = "";
    navGetText(node, key, buf, sizeof buf);
    SetDlgItemTextA(dlg, id, buf);
}

// Project and group: name and description straight onto the node.
bool onNamedInit(HWND dlg)
{
    const bool project = g_run->type == kNavProject;
    const int nameId = project ? kNavIdRootName : kNavIdGroupName;
    const int descId = project ? kNavIdRootDesc : kNavIdGroupDesc;
    SendDlgItemMessageA(dlg, nameId, EM_LIMITTEXT, kNavNameMax, 0);
    SendDlgItemMessageA(dlg, descId, EM_LIMITTEXT, kNavDescMax, 0);
    fillText(dlg, nameId, g_run->node, kNavKeyName);
    fillText(dlg, descId, g_run->node, kNavKeyDesc);
    if (project) {
        // A project that has no tree file yet, as from navNewProject, hides the path field instead
        // of showing it blank.
        if (g_run->treePath && *g_run->treePath) SetDlgItemTextA(dlg, kNavIdRootPath, g_run->treePath);
        else ShowWindow(GetDlgItem(dlg, kNavIdRootPath), SW_HIDE);
    }
    SetFocus(GetDlgItem(dlg, nameId));
    // False tells the dialog manager to keep the focus set just above; true would move it to the
    // default control.
    return false;
}

bool onNamedOk(HWND dlg)
{
    const bool project = g_run->type == kNavProject;
    // EM_LIMITTEXT restrains only typing, not text set by the program, so the length is cut again
    // before storing.
    std::string name = dlgText(dlg, project ? kNavIdRootName : kNavIdGroupName).substr(0, kNavNameMax);
    std::string desc = dlgText(dlg, project ? kNavIdRootDesc : kNavIdGroupDesc).substr(0, kNavDescMax);
    if (name.empty()) {
        msgError(dlg, project ? "Must enter a project name." : "Must have a group name.");
        // Returning false keeps the dialog open with the user's text intact, since namedProc ends
        // it only when this handler answers true.
        return false;
    }
    GmHandle node = g_run->node ? g_run->node : navNewNode(g_run->type);
    GmHandle r = navSetText(node, kNavKeyName, name.c_str());
    // Each setter's result feeds the next step, so a null from the first skips the second and ends
    // up as the run's node.
    if (r) r = navSetText(r, kNavKeyDesc, desc.c_str());
    // Out of memory: the caller inserts nothing; a node made here is freed.
    if (!r && !g_run->node) gmFree(node);
    g_run->node = r;
    return true;
}

INT_PTR CALLBACK namedProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: return onNamedInit(dlg);
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK && onNamedOk(dlg)) EndDialog(dlg, IDOK);
        else if (LOWORD(wp) == IDCANCEL) EndDialog(dlg, IDCANCEL);
        return TRUE;
    default: return FALSE;
    }
}

// Item: the file name shown absolute, the box set for a relative one.
bool onItemInit(HWND dlg)
{
    // Relative is the default, also for a node without a file; only a stored absolute path clears
    // the box below.
    CheckDlgButton(dlg, kNavIdItemRelative, BST_CHECKED);
    fillText(dlg, kNavIdItemDisplay, g_run->node, kNavKeyName);
    fillText(dlg, kNavIdItemDesc, g_run->node, kNavKeyDesc);
    SendDlgItemMessageA(dlg, kNavIdItemDisplay, EM_LIMITTEXT, kNavNameMax, 0);
    SendDlgItemMessageA(dlg, kNavIdItemDesc, EM_LIMITTEXT, kNavDescMax, 0);
    // One less than the path buffers used here, leaving room for the terminating zero.
    SendDlgItemMessageA(dlg, kNavIdItemFile, EM_LIMITTEXT, kFlPathMax - 1, 0);
    char file[kFlPathMax] = "";
    if (navGetText(g_run->node, kNavKeyFile, file, sizeof file)) {
        if (flIsAbsolutePath(file)) {
            CheckDlgButton(dlg, kNavIdItemRelative, BST_UNCHECKED);
        } else {
            char folder[kFlPathMax], full[kFlPathMax];
            navTreeFolder(g_run->treePath, folder);
            // Without a tree folder, or when resolving fails, the stored relative text is shown
            // unchanged.
            if (folder[0] && flResolvePathBuf(full, file, folder)) strcpy(file, full);
        }
        SetDlgItemTextA(dlg, kNavIdItemFile, file);
    }
    return true;
}

void onBrowse(HWND dlg)
{
    char folder[kFlPathMax] = "";
    // The folder of the last picked file wins over the tree's own; if both are empty, the browse
    // dialog gets null as its start folder.
    if (g_run->lastFile && g_run->lastFile[0]) navTreeFolder(g_run->lastFile, folder);
    else navTreeFolder(g_run->treePath, folder);
    std::string filter = g_filterTitle + "|*." + g_filterExt + "||";
    // The filter is converted in place, so it needs a writable copy. With extension "qz" the text
    // ends in "|*.qz||", and the two zeros added here keep the list terminated.
    std::vector<char> bars(filter.begin(), filter.end());
    bars.push_back(0);
    bars.push_back(0);
    flFilterFromBars(bars.data());
    if (!dlgBrowseFileDef(dlg, "Select a File", folder[0] ? folder : nullptr, g_filterExt.c_str(), bars.data(),
                          kNavIdItemFile, true))
        return;
    char path[kFlPathMax] = "";
    GetDlgItemTextA(dlg, kNavIdItemFile, path, sizeof path);
    // Remembered at once, so the choice survives even if the item dialog is cancelled afterwards.
    // A path of 260 characters or more is cut to fit.
    if (g_run->lastFile) snprintf(g_run->lastFile, kNavLastFileMax, "%s", path);
    char name[kFlPathMax];
    strcpy(name, path);
    flStripDir(name);
    // Only the last extension goes: "plan.v2.qz" gives "plan.v2". The result replaces any display
    // name already typed.
    if (char* dot = strrchr(name, '.')) *dot = 0;
    SetDlgItemTextA(dlg, kNavIdItemDisplay, name);
}

bool onItemOk(HWND dlg)
{
    // All changes go to a copy, so a path that can't be made relative leaves the original node
    // untouched and the dialog open.
    GmHandle copy = g_run->node ? navCopyNode(g_run->node) : navNewNode(kNavItem);
    if (!copy) {
        g_run->node = nullptr;
        return true;
    }
    const std::string display = dlgText(dlg, kNavIdItemDisplay).substr(0, kNavNameMax);
    const std::string desc = dlgText(dlg, kNavIdItemDesc).substr(0, kNavDescMax);
    std::string file = dlgText(dlg, kNavIdItemFile);
    GmHandle r = navSetText(copy, kNavKeyName, display.c_str());
    if (r) r = navSetProp(r, kNavKeyReserved, nullptr, 0);
    char folder[kFlPathMax] = "";
    navTreeFolder(g_run->treePath, folder);
    std::string absolute;
    // Conversion needs a ticked box, an absolute path and a known tree folder; otherwise the file
    // is stored as typed. With folder "C:\work\", the file "C:\work\parts\a.qz" is to become
    // "parts\a.qz".
    if (r && !file.empty() && IsDlgButtonChecked(dlg, kNavIdItemRelative) == BST_CHECKED &&
        flIsAbsolutePath(file.c_str()) && folder[0]) {
        GmHandle rel = flRelativePath(file.c_str(), folder);
        const char* text = rel ? reinterpret_cast<const char*>(rel->bytes) : "";
        // A result that is missing, empty or still absolute counts as failure.
        if (!rel || !*text || flIsAbsolutePath(text)) {
            gmFree(rel);
            gmFree(copy);
            msgError(dlg, "Could not get the file name into relative form.");
            return false;
        }
        // Keeps the full path for lastFile, because file is about to be overwritten with the
        // relative form.
        absolute = file;
        // text points into rel's block, so it must be copied into the string before rel is freed.
        file = text;
        gmFree(rel);
    }
    if (r) r = navSetText(r, kNavKeyFile, file.c_str());
    if (r) r = navSetText(r, kNavKeyDesc, desc.c_str());
    if (!r) {
        gmFree(copy);
        g_run->node = nullptr;
        return true;
    }
    if (!absolute.empty() && g_run->lastFile) {
        snprintf(g_run->lastFile, kNavLastFileMax, "%s", absolute.c_str());
    }
    // The node takes over the copy's content; its handle stays the caller's.
    if (g_run->node) {
        const int32_t n = gmPrefixSize(copy);
        NavNode links;
        // The links are saved first because the memcpy below overwrites the whole block, header
        // included. Putting them back keeps the node in its place among parent, child and
        // siblings, with its view state.
        memcpy(&links, g_run->node->bytes, sizeof links);
        GmHandle moved = gmReAlloc(g_run->node, n);
        if (!moved) {
            gmFree(copy);
            g_run->node = nullptr;
            return true;
        }
        memcpy(moved->bytes, copy->bytes, n);
        NavNode* h = reinterpret_cast<NavNode*>(moved->bytes);
        h->parent = links.parent;
        h->firstChild = links.firstChild;
        h->prevSibling = links.prevSibling;
        h->nextSibling = links.nextSibling;
        h->viewState = links.viewState;
        gmFree(copy);
    } else {
        g_run->node = copy;
    }
    return true;
}

INT_PTR CALLBACK itemProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: return onItemInit(dlg);
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
            // A false answer leaves the dialog open for correction. Running out of memory answers
            // true, so it closes with a null node.
            if (onItemOk(dlg)) EndDialog(dlg, IDOK);
            break;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); break;
        case kNavIdItemBrowse: onBrowse(dlg); break;
        case kNavIdItemHelp: hlpShowKeyword(dlg, "Navigation Item"); break;
        default: break;
        }
        return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK showProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        switch (g_run->type) {
        case kNavProject:
            fillText(dlg, kNavIdRootName, g_run->node, kNavKeyName);
            fillText(dlg, kNavIdRootDesc, g_run->node, kNavKeyDesc);
            SetDlgItemTextA(dlg, kNavIdRootPath, g_run->treePath ? g_run->treePath : "");
            break;
        case kNavGroup:
            fillText(dlg, kNavIdGroupName, g_run->node, kNavKeyName);
            fillText(dlg, kNavIdGroupDesc, g_run->node, kNavKeyDesc);
            break;
        // Types other than project and group land here, matching navShowNode, which picks the item
        // template for them.
        default:
            fillText(dlg, kNavIdItemFile, g_run->node, kNavKeyFile);
            fillText(dlg, kNavIdItemDisplay, g_run->node, kNavKeyName);
            fillText(dlg, kNavIdItemDesc, g_run->node, kNavKeyDesc);
            break;
        }
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dlg, LOWORD(wp));
        return TRUE;
    default: return FALSE;
    }
}

int run(HWND owner, const char* name, DLGPROC proc, NodeRun* r)
{
    // Saving and restoring the outer run lets one of these dialogs open while another is still up.
    // g_run must be set before DialogBoxParamA, which sends WM_INITDIALOG before it returns.
    NodeRun* outer = g_run;
    g_run = r;
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, proc, 0);
    g_run = outer;
    // Failure to create the dialog (0 or -1) counts the same as Cancel.
    return result == IDOK ? 1 : 0;
}

GmHandle newNode(HWND owner, int16_t type, const char* treePath, char* lastFile)
{
    // The node is made up front, so the dialogs take their edit path on it; their own navNewNode
    // branches serve callers that pass a null handle.
    GmHandle node = navNewNode(type);
    if (!node) return nullptr;
    GmHandle edited = node;
    int ok = 0;
    if (type == kNavProject) ok = navRunProjectDialog(owner, &edited, treePath);
    else if (type == kNavGroup) ok = navRunGroupDialog(owner, &edited);
    else ok = navRunItemDialog(owner, &edited, treePath, lastFile);
    if (ok && edited) return edited;
    // After Cancel edited still equals node, and nobody else holds it, so it is released here.
    if (!ok) gmFree(node);
    return nullptr;
}
}  // namespace

// out must hold kFlPathMax bytes. A null, empty or overlong path gives "", which callers read as
// no folder. Otherwise the text is cut where the file name starts: "C:\work\a.qz" gives
// "C:\work\".
void navTreeFolder(const char* treePath, char* out)
{
    out[0] = 0;
    if (!treePath || !*treePath || strlen(treePath) >= kFlPathMax) return;
    strcpy(out, treePath);
    out[flPartsOf(out).name] = 0;
}

// Applies to every later Browse until the next call. Pass ext without a dot, since onBrowse puts
// "*." in front of it.
void navSetBrowseFilter(const char* title, const char* ext)
{
    g_filterTitle = title ? title : "Quillvane File (*.qz)";
    g_filterExt = ext ? ext : "qz";
}

int navRunProjectDialog(HWND owner, GmHandle* node, const char* treePath)
{
    NodeRun r{*node, kNavProject, treePath, nullptr};
    const int ok = run(owner, "nava_root", namedProc, &r);
    if (ok) *node = r.node;
    return ok;
}

int navRunGroupDialog(HWND owner, GmHandle* node)
{
    NodeRun r{*node, kNavGroup, nullptr, nullptr};
    const int ok = run(owner, "nava_group", namedProc, &r);
    if (ok) *node = r.node;
    return ok;
}

// lastFile, when given, must have room for kNavLastFileMax bytes. It can change even when 0 is
// returned, because Browse writes to it directly.
int navRunItemDialog(HWND owner, GmHandle* node, const char* treePath, char* lastFile)
{
    NodeRun r{*node, kNavItem, treePath, lastFile};
    const int ok = run(owner, "nava_item", itemProc, &r);
    if (ok) *node = r.node;
    return ok;
}

GmHandle navNewProject(HWND owner) { return newNode(owner, kNavProject, nullptr, nullptr); }
GmHandle navNewGroup(HWND owner) { return newNode(owner, kNavGroup, nullptr, nullptr); }
GmHandle navNewItem(HWND owner, const char* treePath, char* lastFile)
{
    return newNode(owner, kNavItem, treePath, lastFile);
}

int navEditNode(HWND view, const char* treePath)
{
    HTREEITEM sel = view ? TreeView_GetSelection(view) : nullptr;
    GmHandle node = navItemNode(view, sel);
    if (!node) return 0;
    GmHandle edited = node;
    int ok = 0;
    switch (navGetType(node)) {
    case kNavProject: ok = navRunProjectDialog(view, &edited, treePath); break;
    case kNavGroup: ok = navRunGroupDialog(view, &edited); break;
    // With no lastFile, Browse starts in the tree's folder and the picked path isn't remembered.
    case kNavItem: ok = navRunItemDialog(view, &edited, treePath, nullptr); break;
    default: return 0;
    }
    if (!ok) return 0;
    // The label is refreshed only after OK, as the name may have changed.
    navSetItemLabel(view, sel);
    return 1;
}

void navShowNode(HWND owner, GmHandle node, const char* treePath)
{
    const int16_t type = navGetType(node);
    const char* name = type == kNavProject ? "nava_rootprty" : type == kNavGroup ? "nava_groupprty" : "nava_itemprty";
    // Type 0 shows nothing.
    if (!type) return;
    NodeRun r{node, type, treePath, nullptr};
    run(owner, name, showProc, &r);
}
