// The target window and the merge.
#include "rtcommands/mtxmerge.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "fillin/ibtextfile.h"
#include "foundation/appenv.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/prg.h"
#include "model/pfile.h"
#include "rtcommands/mtxconf.h"
#include "rtcommands/rcmdhost.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// The plain table cannot open into an existing window, so without an installed openInto
// mtxOpenTargetWnd answers none whenever it is given both a page and a path.
HWND plainOpenInto(HWND, const char*) { return nullptr; }
HWND plainOpenNew(HWND frame, const char* path) { return rcmdHost().openForm(frame, path); }
// The command may destroy the window or leave it without a form, so the handle is tested again
// after the send, IsWindow first because wsGetForm needs a live window.
HWND plainReload(HWND page)
{
    SendMessageA(page, WM_COMMAND, 143, 0);
    return IsWindow(page) && wsGetForm(page) ? page : nullptr;
}
void plainViewOnly(HWND, HWND page) { wsSetModeWord(page, 1003); }
void plainCloseDoc(HWND page)
{
    if (IsWindow(page)) DestroyWindow(page);
}

void plainSetBusy(HWND, bool) {}
// The choice goes to a separate buffer, so path keeps its old value when the dialog is cancelled.
// The caller's buffer must hold kFlPathMax + 1 bytes.
bool plainPickFolder(HWND owner, char* path)
{
    char out[kFlPathMax + 1] = "";
    if (!flBrowseFolder(owner, path, out)) return false;
    strcpy(path, out);
    return true;
}

const MtxHost kPlain = {plainOpenInto, plainOpenNew, plainReload, plainViewOnly, plainCloseDoc,
                        plainSetBusy, plainPickFolder};
// Starts as the plain table and is refilled from it by mtxSetHost, so no entry is null and callers
// use the pointers without a test.
MtxHost g_mergeHost = kPlain;
bool g_errorBoxes = true;
bool g_blockAfterFailure = false;

// The length is bounded by the block size, so a block without a closing NUL is not read past its
// end. A failed lock gives an empty string.
std::string mergeTextOf(GmHandle h)
{
    std::string s;
    GmLock<char> t(h);
    if (t) s.assign(t.get(), strnlen(t.get(), gmSize(h)));
    return s;
}

std::string trimmedSpaces(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The data file name against the text source folder: relative names joined
// to it, a name from the root ("\") on the folder's drive.
std::string dataPathOf(GmHandle conf)
{
    std::string name, folder;
    mtxGetStr(conf, kMtxDataFile, &name);
    // Without a source folder the name goes back untrimmed, exactly as configured.
    if (!mtxGetStr(conf, kMtxSourceFolder, &folder)) return name;
    name = trimmedSpaces(name);
    folder = trimmedSpaces(folder);
    if (name.empty() || folder.empty() || flIsAbsolutePath(name.c_str())) return name;
    // With folder "D:\texts", the name "\a.txt" becomes "D:\a.txt", while "a.txt" goes on to
    // become "D:\texts\a.txt". A folder without a drive letter leaves a rooted name unchanged.
    if (name[0] == '\\' || name[0] == '/') return folder.size() >= 2 && folder[1] == ':' ? folder.substr(0, 2) + name : name;
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder + name;
}

void report(HWND owner, const std::string& text)
{
    if (g_errorBoxes)
        msgError(owner, text.c_str());
    else
        rcmdHost().logMessage(text.c_str());
}
}  // namespace

// Resetting to the plain table first means that entries of a previous host do not survive where
// the new one has null fields. A null host restores the plain behaviour.
void mtxSetHost(const MtxHost* host)
{
    g_mergeHost = kPlain;
    if (!host) return;
    if (host->openInto) g_mergeHost.openInto = host->openInto;
    if (host->openNew) g_mergeHost.openNew = host->openNew;
    if (host->reload) g_mergeHost.reload = host->reload;
    if (host->makeViewOnly) g_mergeHost.makeViewOnly = host->makeViewOnly;
    if (host->closeDoc) g_mergeHost.closeDoc = host->closeDoc;
    if (host->setBusy) g_mergeHost.setBusy = host->setBusy;
    if (host->pickFolder) g_mergeHost.pickFolder = host->pickFolder;
}
const MtxHost& mtxHost() { return g_mergeHost; }

void mtxSetErrorBoxes(bool on) { g_errorBoxes = on; }
void mtxSetBlockAfterFailure(bool on) { g_blockAfterFailure = on; }

HWND mtxOpenTargetWnd(HWND frame, HWND page, GmHandle path)
{
    // No path means nothing to open, and the page comes back as it is, without being made
    // view-only.
    if (!path) return page;
    const std::string file = mergeTextOf(path);
    // The name has been copied out, so the block is released before the window work, whether or
    // not the opening succeeds. The caller must not use the handle again.
    gmFree(path);
    HWND target = page ? g_mergeHost.openInto(page, file.c_str()) : g_mergeHost.openNew(frame, file.c_str());
    if (target) g_mergeHost.makeViewOnly(frame, target);
    return target;
}

// Both names are checked before a window is touched, so with a missing name the page keeps its
// form and is still the answer. Once the reload is tried, its result replaces the page, and a
// failure answers none. Without a configuration nothing is loaded or merged. Unlike in mtxMerge,
// code must not be null here.
HWND mtxOpenTarget(HWND frame, HWND page, HWND owner, GmHandle conf, bool hide, bool reportErrors, int16_t* code)
{
    *code = kMtxOk;
    if (!owner) owner = frame;
    HWND target = page;
    std::string form, data;
    if (conf) {
        if (!mtxGetStr(conf, kMtxFormFile, &form)) {
            *code = kMtxNoFormName;
            if (reportErrors) msgError(owner, "You must supply a form file name");
        } else if (!mtxGetStr(conf, kMtxDataFile, &data)) {
            *code = kMtxNoDataName;
            if (reportErrors) msgError(owner, "You must supply a data file name");
        } else {
            target = page ? g_mergeHost.reload(page) : mtxOpenTargetWnd(frame, nullptr, gmFromStr(form.c_str()));
            // Needed just for a reloaded page, since mtxOpenTargetWnd has already made a new
            // window view-only.
            if (target && page) g_mergeHost.makeViewOnly(frame, target);
            if (target)
                mtxMerge(frame, target, conf, code);
            else
                *code = kMtxNoForm;
        }
    }
    // Hiding also applies after a failed merge, as the window still exists then.
    if (hide && target) ShowWindow(target, SW_HIDE);
    return target;
}

namespace {
// Merges of more records than this show the progress window.
const int kMtxProgressFrom = 20;

// Called back by ibSpreadTextFile with the progress window as its context. Answering false after
// Cancel asks the spreading to stop. It is passed on only when a window was opened, so the cast
// never yields null.
bool mergeStep(void* progress, int record)
{
    PrgWindow w = static_cast<PrgWindow>(progress);
    prgSetPos(w, record + 1);
    return !prgCancelled(w);
}
}  // namespace

// The outcome is kept twice: in code for the caller and in the configuration's state for
// mtxIsReady. A null configuration returns 0 with the code still kMtxOk, so the code alone does
// not prove that a merge ran.
int mtxMerge(HWND, HWND page, GmHandle conf, int16_t* code)
{
    if (code) *code = kMtxOk;
    if (!conf) return 0;
    MtxConf c;
    {
        // The settings are copied so that the lock is gone before dataPathOf and mtxGetStr use the
        // same handle and before the long merge runs. The block is locked again below to store the
        // result.
        GmLock<MtxConf> p(conf);
        c = *p.get();
    }
    const std::string path = dataPathOf(conf);
    std::string breakText;
    const bool hasBreak = mtxGetStr(conf, kMtxBreakText, &breakText);
    // A zero or negative size takes the default, while left and top are passed on as they are.
    const int32_t width = c.width > 0 ? c.width : kMtxDefaultWidth;
    const int32_t height = c.height > 0 ? c.height : kMtxDefaultHeight;
    // A line match without its text breaks only at a line that begins with
    // NUL, as a line start without text does.
    int16_t kind = c.breakOption;
    if (kind == kMtxBreakLineMatch && !hasBreak) kind = kMtxBreakLineStart;
    // Points into breakText, which must therefore outlive both the count and the merge. Null tells
    // them that no text was given.
    const char* breakWith = hasBreak ? breakText.c_str() : nullptr;
    // A long merge shows its progress; Cancel stops between records and keeps
    // what was placed.
    const int records = ibCountTextSections(path.c_str(), kind, breakWith, nullptr);
    // 20 records run without a window, 21 open one whose range ends at 21.
    PrgWindow progress = records > kMtxProgressFrom ? prgOpen(page, "Merging text...", 0, records, true) : nullptr;
    const int r = ibSpreadTextFile(page, path.c_str(), c.left, c.top, width, height, &c.font, kind, breakWith,
                                   nullptr, progress ? mergeStep : nullptr, progress);
    prgClose(progress);
    GmLock<MtxConf> p(conf);
    if (r == 0) {
        // Success clears the whole state word, not just the failure bit, so a good merge lifts an
        // earlier block.
        p->state = 0;
        InvalidateRect(page, nullptr, TRUE);
        return 1;
    }
    p->state |= kMtxStateFailed;
    // -1 becomes kMtxNoMemory and every other non-zero result kMtxNoData.
    if (code) *code = r == -1 ? kMtxNoMemory : kMtxNoData;
    report(page, "Can not open " + path);
    return 0;
}

bool mtxIsReady(HWND page)
{
    if (!page || !IsWindow(page)) return false;
    GmHandle conf = fisGetMergeConfig(page);
    // A page without a configuration is ready, and so is one whose merge failed as long as
    // blocking is off.
    if (!conf || !g_blockAfterFailure) return true;
    GmLock<MtxConf> p(conf);
    return !p || !(p->state & kMtxStateFailed);
}

// An empty path is turned over to mtxSaveFormAs, which calls back here with the chosen name and
// confirm set. Without confirm neither the read-only test nor the overwrite question is made, and
// the outcome rests on qzfSaveForm.
int mtxSaveForm(HWND page, const char* path, bool confirm)
{
    if (!page) return 0;
    if (!path || !path[0]) return mtxSaveFormAs(page);
    if (confirm && flExists(path)) {
        char text[kFlPathMax + 80];
        if (flIsReadOnly(path)) {
            snprintf(text, sizeof text, "File: \r\n%s\r\nis read-only.  Can not write to it.", path);
            msgError(page, text);
            return 0;
        }
        snprintf(text, sizeof text, "File: \r\n%s\r\nexists. Please select OK to overwrite.", path);
        if (msgMessage(page, text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
    }
    // The header is packed after the questions, so a refusal leaves no block behind.
    GmHandle packed = wsPackFormHeader(page);
    if (!packed) return 0;
    return qzfSaveForm(page, path, packed, false, false) ? 1 : 0;
}

int mtxSaveFormAs(HWND page)
{
    // Shared by every window and kept between calls, so the dialog starts with the name chosen
    // last, even when that save was then declined.
    static char last[kFlPathMax] = "";
    char filter[] = "Quillvane File (*.qz)|*.qz|";
    flFilterFromBars(filter);
    if (!flSaveDialog(page, "Save As", last, "qz", filter)) return 0;
    return mtxSaveForm(page, last, true);
}
