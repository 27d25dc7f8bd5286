// Save, Save As and the common save step of the design program.
#include "designer/docfile.h"
#include <cstdio>
#include <cstring>
#include "foundation/appenv.h"
#include "designer/autosave.h"
#include "workspace/docframe.h"
#include "shell/fdlg.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "foundation/mru.h"
#include "graphics/imgfile.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/nm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "workspace/doc.h"
#include "editing/udstep.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
int g_defaultName = kDocDefaultNameFirst;

const int kTextConfirmSave = 863;
const int kButtonObj = 43;

bool extIs(const char* path, const char* ext)
{
    const char* dot = strrchr(path, '.');
    const char* slash = strrchr(path, '\\');
    return dot && (!slash || dot > slash) && _stricmp(dot, ext) == 0;
}

// A new target the save may not write.
bool refusedTarget(HWND view, const char* path)
{
    char text[kFlPathMax + 160];
    if (docFindOpen(GetParent(GetParent(wsGetDocWnd(view))), path)) {
        snprintf(text, sizeof text,
                 "Can not save to \r\n%s \r\n because the file is currently opened.\r\n Please select another file name.",
                 path);
        msgWarning(view, text);
        return true;
    }
    if (extIs(path, ".exe") || extIs(path, ".dll")) {
        msgWarning(view, "Can not save with .exe nor .dll file extension");
        return true;
    }
    if (extIs(path, ".tmp") && asHasEntry(view, path)) {
        snprintf(text, sizeof text, "%s has been used as an auto-save file", path);
        msgWarning(view, text);
        return true;
    }
    return false;
}

bool formHasButtons(HWND view)
{
    int count = wsGetPageCount(view);
    int cur = wsGetCurPageIndex(view);
    GmHandle form = wsGetForm(view);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        GmHandle page = wsGetPage(view, static_cast<int16_t>(i));
        found = obWalkPageObjects(pgGetFirstObj(page), [](GmHandle h) { return obGetType(h) == kButtonObj; });
        if (i != cur) frmUnloadPage(wsGetState(view), i);
    }
    (void)form;
    return found;
}

INT_PTR CALLBACK noSaveBtnProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wp)) {
    case IDOK:
    case IDCANCEL: EndDialog(dlg, LOWORD(wp)); return TRUE;
    case IDHELP: hlpShowKeyword(dlg, "Save Option"); return TRUE;
    default: return FALSE;
    }
}

// Older forms count their buttons as database fields; the new counting is
// set silently when there are none, else the "nosavebtn" dialog asks. Only
// OK sets it: Cancel, or a dialog that cannot be shown, keeps the old
// counting, and the save goes on in every case.
void upgradeCounting(HWND view, GmHandle form)
{
    uint16_t options = frmGetOptions(form);
    if (options & kFrmOptNewCounting) return;
    if (formHasButtons(view)) {
        INT_PTR answer =
            DialogBoxParamA(GetModuleHandleA(nullptr), "nosavebtn", mwGetFrameOf(view), noSaveBtnProc, 0);
        if (answer != IDOK) return;
    }
    frmSetOptions(form, static_cast<uint16_t>(frmGetOptions(form) | kFrmOptNewCounting));
}

// The folder of a path with its backslash; false when it has none.
bool folderOf(const char* path, char* out)
{
    char name[kFlPathMax];
    flSplitDirName(path, out, name);
    const size_t n = strlen(out);
    if (n == 0 || n + 1 >= static_cast<size_t>(kFlPathMax)) return false;
    if (out[n - 1] != '\\' && out[n - 1] != '/') strcat(out, "\\");
    return true;
}

// Picture names relative to the form's folder would point elsewhere from
// the new folder: every page's (and the base page's) are moved from one
// folder to the other. A page changed here stays loaded, so the save writes
// it from memory; the others are let go as they were. The names changed.
int rebasePictureNames(HWND view, const char* from, const char* to)
{
    GmHandle ws = wsGetState(view), dir = frmGetPgd(wsGetForm(view));
    int changed = 0;
    if (GmHandle base = wsGetBasePage(view)) changed += imgRebaseNames(pgGetFirstObj(base), from, to);
    const int n = wsGetPageCount(view), cur = wsGetCurPageIndex(view);
    for (int i = 0; i < n; ++i) {
        const bool loaded = pgdGetPage(dir, i) != nullptr;
        GmHandle page = wsGetPage(view, static_cast<int16_t>(i));
        if (!page) continue;
        const int k = imgRebaseNames(pgGetFirstObj(page), from, to);
        changed += k;
        if (k == 0 && !loaded && i != cur) frmUnloadPage(ws, i);
    }
    return changed;
}
}  // namespace

int docGetDefaultNameCounter() { return g_defaultName; }
void docSetDefaultNameCounter(int n) { g_defaultName = n > 0 ? n : kDocDefaultNameFirst; }

bool docSaveTo(HWND view, const char* path, bool sameFile, bool askOverwrite)
{
    GmHandle form = wsGetForm(view);
    if (!form || !path || !path[0]) return false;
    if (!sameFile && refusedTarget(view, path)) return false;
    if (sameFile && wsIsReport(view)) {
        msgError(view, "Can not save to the original file because it is a report file.");
        return false;
    }
    udClear(view);
    // A temporary object on top stays out of the file.
    GmHandle page = wsGetCurPage(view);
    GmHandle first = pgGetFirstObj(page);
    GmHandle kept = nullptr;
    if (first && obGetNext(first)) {
        GmHandle last = obGetLast(first);
        GmLock<ObjRec> r(last);
        if (r && (r->flags & kObfTemporary)) kept = last;
    }
    if (kept) pgSetFirstObj(page, obListRemove(first, kept));
    bool ok = false;
    GmHandle packed = wsPackFormHeader(view);
    if (packed) {
        upgradeCounting(view, packed);
        bool go = true;
        if (sameFile && flExists(path) && flIsReadOnly(path)) {
            char text[kFlPathMax + 64];
            snprintf(text, sizeof text, "%s \r\nis read-only.  Go ahead and overwrite it?", path);
            go = msgMessage(view, text, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
            if (go) {
                askOverwrite = false;
                SetFileAttributesA(path, GetFileAttributesA(path) & ~FILE_ATTRIBUTE_READONLY);
            }
        }
        if (go) {
            frmSetStyleBit15(packed, false);
            wsBeginWait(view);
            ok = qzfSaveForm(view, path, packed, askOverwrite, true);
            wsEndWait(view);
            if (ok)
                wsSavedHook(view, 0);
            else
                frmSetStyleBit15(packed, wsIsReport(view));
        }
    }
    if (kept) {
        GmHandle head = pgGetFirstObj(page);
        if (head)
            obLink(obGetLast(head), kept);
        else
            pgSetFirstObj(page, kept);
    }
    return ok;
}

int docSave(HWND view)
{
    GmHandle form = wsGetForm(view);
    if (!form) return 0;
    udClear(view);
    char path[kFlPathMax] = "";
    if (!wsGetFileName(view, path) || !path[0]) return docSaveAs(view);
    if (frmIsQuickNote(form)) {
        // A quick note is saved to its own name without a question and
        // keeps it; a note never written yet has no old file to keep pages in.
        bool ok;
        if (flExists(path)) {
            ok = docSaveTo(view, path, true, false);
        } else {
            frmSetFileName(form, nullptr);
            ok = docSaveTo(view, path, false, false);
            if (!ok) wsSetFileName(view, path);
        }
        if (ok) wsClearModified(view);
        docSetTitle(wsGetDocWnd(view));
        return ok ? 1 : 0;
    }
    if (frmGetOptions(form) & kFrmOptSafeSave) {
        char text[256] = "";
        msgLoadString(view, kTextConfirmSave, text);
        if (msgMessage(view, text, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
    }
    if (!docSaveTo(view, path, true, false)) return 0;
    wsClearModified(view);
    docSetTitle(wsGetDocWnd(view));
    return 1;
}

bool docSaveAsPath(HWND view, const char* path)
{
    GmHandle form = wsGetForm(view);
    if (!form) return false;
    char own[kFlPathMax] = "";
    wsGetFileName(view, own);
    bool same = own[0] && _stricmp(own, path) == 0;
    // Written to another folder, the form's relative picture names are
    // moved with it; a save that fails moves them back.
    char from[kFlPathMax] = "", to[kFlPathMax] = "";
    const bool moving = !same && own[0] && folderOf(own, from) && folderOf(path, to) && _stricmp(from, to) != 0;
    const int moved = moving ? rebasePictureNames(view, from, to) : 0;
    if (!docSaveTo(view, path, same, true)) {
        if (moved) rebasePictureNames(view, to, from);
        return false;
    }
    char name[kFlPathMax];
    strCopyN(name, path, kFlPathMax - 1);
    if (!(frmGetOptions(form) & kFrmOptNotTraced)) mruAddFile(name);
    wsSetFileName(view, path);
    char folder[kFlPathMax], file[kFlPathMax];
    flSplitDirName(path, folder, file);
    appSetWorkDir(folder);
    appSetLastName(file);
    wsClearModified(view);
    docSetTitle(wsGetDocWnd(view));
    return true;
}

int docSaveAs(HWND view)
{
    GmHandle form = wsGetForm(view);
    if (!form) return 0;
    char path[kFlPathMax] = "";
    appGetWorkDir(path);
    char own[kFlPathMax] = "";
    bool proposed = false;
    if (!wsGetFileName(view, own) || !own[0] || wsIsReport(view)) {
        char name[32];
        snprintf(name, sizeof name, "qzDoc%d.qz", g_defaultName);
        char folder[kFlPathMax];
        strCopyN(folder, path, kFlPathMax - 1);
        if (!flJoinPath(path, folder, name)) strCopyN(path, name, kFlPathMax - 1);
        proposed = true;
    } else {
        strCopyN(path, own, kFlPathMax - 1);
    }
    if (frmIsQuickNote(form)) {
        if (!docQuickNoteName(path)) return 0;
    } else {
        char filter[64];
        strcpy(filter, kFdlgFormFilter);
        flFilterFromBars(filter);
        if (!flSaveDialog(view, "Save As", path, "qz", filter)) return 0;
    }
    if (!docSaveAsPath(view, path)) return 0;
    // Only a save under the proposal moves the proposal on.
    char chosen[kFlPathMax], file[kFlPathMax];
    flSplitDirName(path, chosen, file);
    char expect[32];
    snprintf(expect, sizeof expect, "qzDoc%d.qz", g_defaultName);
    if (proposed && _stricmp(file, expect) == 0) ++g_defaultName;
    return 1;
}
