// Opening forms into page windows and new document windows, closing them
// (with the wipe after viewing) and watching the form file on focus.
#include "runtime/rwsforms.h"
#include "runtime/rwsgoto.h"
#include <cstdio>
#include <cstring>
#include "formlogic/fdo.h"
#include "fillin/fisstate.h"
#include "fillin/fisbuild.h"
#include "fillin/ibmsgtext.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/mru.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pgs.h"
#include "model/qzfhdr.h"
#include "runtime/rwshist.h"
#include "runtime/rmwframe.h"
#include "workspace/doc.h"
#include "workspace/docframe.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
const char kOpenPageClass[] = "vxkz_ws";
// While this is null, rwsWipeFile goes straight to the deletion without opening the file for its
// size.
RwsWipeObserver gWipeObserver = nullptr;

bool windowLive(HWND w) { return w && IsWindow(w); }

bool isPageWindow(HWND w)
{
    char cls[32] = {0};
    return windowLive(w) && GetClassNameA(w, cls, sizeof cls) && lstrcmpiA(cls, kOpenPageClass) == 0;
}

// The frame of a frame or of a page window.
HWND pageFrameOf(HWND w)
{
    // Anything that is not a page window is taken to be the frame itself. For a page, the document
    // window's parent is the MDI client, and the client's parent is the frame.
    if (!isPageWindow(w)) return w;
    HWND doc = wsGetDocWnd(w);
    return doc ? GetParent(GetParent(doc)) : nullptr;
}

HWND mdiClientOf(HWND frame) { return frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr; }

// Shows the error kept for the page and then drops it, so the same error does not come up again at
// the next open.
void showLastError(HWND page)
{
    char text[256];
    if (windowLive(page) && fisGetLastError(page, text, sizeof text)) {
        msgError(page, text);
        fisDropLastError(page);
    }
}

void afterOpen(HWND page)
{
    if (HWND doc = wsGetDocWnd(page)) rwsSetTitle(doc);
}

int32_t stampOf(GmHandle form)
{
    GmLock<FormRec> f(form);
    // A block too small for a FormRec counts as having stamp 0, just like no form at all.
    return f && gmSize(form) >= sizeof(FormRec) ? f->updateTime : 0;
}

// The save stamp in the file's form record. Only the header and the form
// record are read: opening the whole form on every focus would be slow and
// would load pages the window does not need.
bool stampOnDisk(const char* path, int32_t* stamp)
{
    // Both readers take the address of left, the count of bytes still to be read, so the header
    // check must come before the record read. A bad header or a version outside the accepted range
    // leaves rec null, and the function then answers false without touching *stamp.
    uint32_t size = 0;
    HANDLE file = flOpenReadEx(path, &size, false);
    if (file == INVALID_HANDLE_VALUE) return false;
    int32_t left = static_cast<int32_t>(size);
    FileHeader hdr;
    GmHandle rec = nullptr;
    if (left > 0 && qzfCheckFormHdr(file, &left, &hdr, "FORM", "") == kQzfHdrOk) {
        const int version = qzfVersionNumber(hdr.version, sizeof hdr.version);
        if (version >= kQzfLowestVersion && version <= kQzfOwnVersion)
            rec = qzfReadFormRec(file, &left, version >= kQzfWsbPacketVersion);
    }
    flClose(file);
    if (!rec) return false;
    *stamp = stampOf(rec);
    frmFree(rec);
    return true;
}

// Copies the text of an open request, cut to size - 1 characters; out is empty when the block
// gives no text. The block is not freed here: each caller does that right after the copy.
void takeOpenText(GmHandle block, char* out, size_t size)
{
    out[0] = 0;
    GmLock<char> t(block);
    if (t) {
        strncpy(out, t.get(), size - 1);
        out[size - 1] = 0;
        const size_t n = gmSize(block);
        if (n < size) out[n] = 0;
    }
}

// Whether a page window of this thread other than `page` shows the file
// (the slide show's window and the document it was opened from share it).
struct ShownSearch {
    HWND page;
    const char* path;
    bool found;
};

BOOL CALLBACK findShown(HWND w, LPARAM lp)
{
    ShownSearch* s = reinterpret_cast<ShownSearch*>(lp);
    char name[kFlPathMax] = {0};
    // A page window counts only while it has a form attached, so one whose form was already closed
    // does not hold back a wipe.
    if (w != s->page && isPageWindow(w) && wsGetForm(w) && wsGetFileName(w, name) && lstrcmpiA(name, s->path) == 0)
        s->found = true;
    // Returning FALSE ends the enumeration, so the search stops at the first match.
    return !s->found;
}

// EnumThreadWindows passes only top-level windows, while document pages sit deeper, inside the
// frame's MDI client. Each top-level window is therefore tested itself and then its descendants,
// which EnumChildWindows walks at all depths.
BOOL CALLBACK findShownTop(HWND w, LPARAM lp)
{
    findShown(w, lp);
    ShownSearch* s = reinterpret_cast<ShownSearch*>(lp);
    if (!s->found) EnumChildWindows(w, findShown, lp);
    return !s->found;
}

bool shownElsewhere(HWND page, const char* path)
{
    ShownSearch s = {page, path, false};
    EnumThreadWindows(GetCurrentThreadId(), findShownTop, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

void closeFormAndDoc(HWND page)
{
    // The document window is fetched before the form is closed, and tested again afterwards
    // because closing can show a message box, during which windows may go away.
    HWND doc = wsGetDocWnd(page);
    rwsCloseForm(page);
    if (doc && IsWindow(doc)) docClose(doc);
}
}  // namespace

void rwsSetWipeObserver(RwsWipeObserver observer) { gWipeObserver = observer; }

bool rwsWipeFile(const char* path)
{
    if (!path || !*path) return false;
    if (gWipeObserver) {
        // The file is opened here only to learn its size, and closed again before the deletion.
        // The observer gets that size in steps of at most 512: a file of 1300 bytes gives 512, 512
        // and 276. An empty file, or one that cannot be opened, gives no calls, and the deletion
        // is still tried.
        HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            const DWORD size = GetFileSize(h, nullptr);
            CloseHandle(h);
            for (DWORD done = 0; size != INVALID_FILE_SIZE && done < size;) {
                const DWORD n = size - done < 512 ? size - done : 512;
                gWipeObserver(n);
                done += n;
            }
        }
    }
    return flWipeDelete(path);
}

// Closes in a fixed order: the wipe flag and file name are read while the form is still attached,
// then the text edit ends, the fill-in state is freed and the form is closed. The wipe comes last,
// working from the copied path. Without a form nothing happens, so a second call does no harm.
void rwsCloseForm(HWND page)
{
    if (!windowLive(page)) return;
    GmHandle form = wsGetForm(page);
    if (!form) return;
    const bool wipe = fdoWipeAfterView(form);
    // Only the very file this form was read from is ever wiped.
    char path[kFlPathMax] = {0};
    if (wipe) wsGetFileName(page, path);
    // A file another page window still shows is left for that window to wipe.
    if (path[0] && shownElsewhere(page, path)) path[0] = 0;
    ibEndTextEdit(page, 1);
    // A form opened for another window (an external cart) gives it back.
    fisShowOpener(page);
    fisFree(page);
    wsCloseForm(page);
    if (wipe && path[0]) {
        msgWarning(page, "The current file was designed to be wiped clean now by the original file creator.");
        rwsWipeFile(path);
    }
}

int rwsCloseFile(HWND page, LPARAM)
{
    rwsCloseForm(page);
    return 1;
}

// Looks for a document that already shows the file and brings it to the front, turning to the page
// at index; a negative index keeps the page it is on. The walk follows the MDI client's children
// from the top of the z-order, so of several matches the uppermost is taken. Null means that the
// caller has to open the file itself.
HWND rwsActivateOpen(HWND w, const char* path, int16_t index)
{
    HWND client = mdiClientOf(pageFrameOf(w));
    if (!client || !path || !*path) return nullptr;
    for (HWND doc = GetWindow(client, GW_CHILD); doc; doc = GetWindow(doc, GW_HWNDNEXT)) {
        HWND page = docGetView(doc);
        char name[kFlPathMax] = {0};
        if (!isPageWindow(page) || !wsGetFileName(page, name) || lstrcmpiA(name, path) != 0) continue;
        SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(doc), 0);
        // Activation runs window procedures before it returns, so the page is tested again before
        // it is turned.
        if (windowLive(page) && index >= 0 && index != wsGetCurPageIndex(page)) rwsTurnPageTo(page, index, true, false);
        return doc;
    }
    return nullptr;
}

bool rwsLoadForm(HWND page, const char* path, int16_t index)
{
    if (!windowLive(page) || !path || !*path) return false;
    // The old form stays until the new one has been read.
    GmHandle form = qzfOpenForm(page, path, 0, nullptr);
    if (!form) return false;
    // If the window went away during the read, no page can take the form over, so it is freed
    // here.
    if (!windowLive(page)) {
        frmFree(form);
        return false;
    }
    // The order matters: the old form and its fill-in state go first, then the new form is
    // attached, and only then is the state created and the current page built from it.
    // rwsOpenFileAt and rwsReloadFile go on to the page they want through rwsOpenPage.
    rwsCloseForm(page);
    wsAttachForm(page, form, 0);
    fisCreate(page);
    fisBuildPage(page, wsGetCurPageIndex(page), true);
    (void)index;
    InvalidateRect(page, nullptr, TRUE);
    return true;
}

int rwsOpenFileAt(HWND page, const char* path, int16_t index)
{
    if (!windowLive(page)) return 0;
    // A full-screen page skips the search for an open document and loads the file into its own
    // window.
    if (!wsIsFullScreen(page) && rwsActivateOpen(page, path, index)) return 1;
    // The save question can be cancelled, and the window can be gone once it is answered; either
    // way the open ends before the old form is touched.
    if (!rcdQuerySave(page, 0) || !windowLive(page)) return 0;
    if (!rwsLoadForm(page, path, index)) {
        showLastError(page);
        return 0;
    }
    if (!rwsOpenPage(page, index < 0 ? 0 : index, true, 0)) {
        // Posted, not sent: the command is handled only after this call has returned and its
        // callers are done with the page.
        PostMessageA(page, WM_COMMAND, 9101, 0);
        return 0;
    }
    afterOpen(page);
    showLastError(page);
    return 1;
}

// Takes the block over: the text is copied out and the block freed before the open starts,
// whatever its outcome.
int rwsOpenTarget(HWND page, LPARAM target)
{
    GmHandle block = reinterpret_cast<GmHandle>(target);
    char text[kFlPathMax + 32];
    takeOpenText(block, text, sizeof text);
    gmFree(block);
    char path[kFlPathMax];
    int16_t index = 0;
    rwsParseTargetText(text, path, &index);
    return path[0] ? rwsOpenFileAt(page, path, index) : 0;
}

HWND rwsOpenNewWindow(HWND frame, const char* path, const char*, int16_t index, bool entry, bool build)
{
    if (!path || !*path) return nullptr;
    // A document already showing the file is returned as it is; entry and build have no effect on
    // it.
    if (HWND doc = rwsActivateOpen(frame, path, index)) return doc;
    int first = kDocFirstDone;
    HWND doc = docOpen(frame, kOpenPageClass, path, nullptr, 0, &first, true, 0);
    HWND page = doc ? docGetView(doc) : nullptr;
    if (!page) return nullptr;
    // The fill-in state must exist before a page is built into it. With build false the page is
    // not built here, and entry is then ignored in the rwsOpenPage call below.
    fisCreate(page);
    if (build) fisBuildPage(page, wsGetCurPageIndex(page), true);
    if (!rwsOpenPage(page, index < 0 ? 0 : index, build && entry, 0)) {
        PostMessageA(page, WM_COMMAND, 9101, 0);
        return nullptr;
    }
    if (!windowLive(doc)) return nullptr;
    afterOpen(page);
    showLastError(page);
    return doc;
}

HWND rwsOpenNew(HWND frame, const char* path, int16_t index, int entry)
{
    return rwsOpenNewWindow(frame, path, nullptr, index, entry != 0, true);
}

// Fills path with the file of the given view, else with the latest file of the recent list, else
// with an empty string. It is emptied again after each failed try, so nothing left behind by a
// failed call is used.
void rwsOpenDialogStart(HWND view, char* path)
{
    path[0] = 0;
    if (view && wsGetFileName(view, path) && path[0]) return;
    path[0] = 0;
    if (!mruGetLatest(path)) path[0] = 0;
}

HWND rwsOpenCmd(HWND frame, GmHandle target)
{
    char text[kFlPathMax + 32] = {0};
    if (target) {
        takeOpenText(target, text, sizeof text);
        gmFree(target);
    }
    char path[kFlPathMax] = {0};
    int16_t index = 0;
    // A missing target and an empty one both lead to the dialog; cancelling it ends the command
    // with null.
    if (text[0]) {
        rwsParseTargetText(text, path, &index);
    } else {
        rwsOpenDialogStart(mwGetActiveWs(), path);
        if (!flOpenDialog(frame, "Open Form", path, "qz",
                          "Quillvane File (*.qz)\0*.qz\0Quillvane Report (*.xrp)\0*.xrp\0All(*.*)\0*.*\0"))
            return nullptr;
    }
    return path[0] ? rwsOpenNew(frame, path, index, true) : nullptr;
}

namespace {
// The page index of a named target; -1 (reported) when the name is missing.
int16_t namedIndex(HWND owner, const char* text, char* path)
{
    char page[kFlPathMax];
    rwsSplitNamedTarget(text, path, page);
    // A target without a page name means the first page, and the file is not searched.
    if (!page[0]) return 0;
    const int i = qzfFindPageInFile(owner, "", path, page);
    if (i < 0) {
        char msg[kFlPathMax * 2 + 32];
        snprintf(msg, sizeof msg, "Can not find %s", text);
        msgError(owner, msg);
        return -1;
    }
    return static_cast<int16_t>(i);
}
}  // namespace

HWND rwsOpenNamedPageNew(HWND frame, GmHandle target)
{
    char text[kFlPathMax + 64];
    // The text is copied and the target freed before the lookup, so a name that is not found leaks
    // nothing.
    takeOpenText(target, text, sizeof text);
    gmFree(target);
    char path[kFlPathMax];
    const int16_t i = namedIndex(frame, text, path);
    return i < 0 ? nullptr : rwsOpenNew(frame, path, i, true);
}

int rwsOpenNamedPage(HWND page, LPARAM target)
{
    GmHandle block = reinterpret_cast<GmHandle>(target);
    char text[kFlPathMax + 64];
    takeOpenText(block, text, sizeof text);
    gmFree(block);
    char path[kFlPathMax];
    const int16_t i = namedIndex(page, text, path);
    return i < 0 ? 0 : rwsOpenFileAt(page, path, i);
}

namespace {
// The go-to record's page index, looked up by name when it has one; -1
// (reported) when the name is not in the file. The file goes into path.
int16_t goToIndex(HWND owner, GmHandle rec, char* path)
{
    if (!rwsGoToFile(rec, path)) return -1;
    char name[kFlPathMax];
    int16_t i = rwsGoToPageIndex(rec);
    // An index of 0 or more in the record wins over its name. A record with neither a usable index
    // nor a name ends as -1 without a message; only a name that was looked up and missed is
    // reported.
    if (i < 0 && rwsGoToPageName(rec, name) && name[0]) {
        i = static_cast<int16_t>(qzfFindPageInFile(owner, "", path, name));
        if (i < 0) {
            char msg[kFlPathMax * 2 + 48];
            snprintf(msg, sizeof msg, "Can not find page %s in file:\r\n %s", name, path);
            msgError(owner, msg);
        }
    }
    return i;
}
}  // namespace

HWND rwsGoToNew(HWND frame, GmHandle rec, int entry)
{
    char path[kFlPathMax] = {0};
    const int16_t i = goToIndex(frame, rec, path);
    // The record is used up on every path; goToIndex has already copied the file name into path.
    rwsFreeGoTo(rec);
    return i < 0 ? nullptr : rwsOpenNew(frame, path, i, entry);
}

int rwsGoTo(HWND page, LPARAM rec)
{
    GmHandle r = reinterpret_cast<GmHandle>(rec);
    char path[kFlPathMax] = {0};
    const int16_t i = goToIndex(page, r, path);
    // The flag has to be read before the record is freed on the next line.
    const bool keepRecord = rwsGoToFlag(r) != 0;
    rwsFreeGoTo(r);
    if (i < 0) return 0;
    // Back from the page jumped to brings this record back.
    if (keepRecord) rwsHistSaveRecord(page);
    return rwsOpenFileAt(page, path, i);
}

int rwsGoToHere(HWND page, GmHandle rec) { return rwsGoTo(page, reinterpret_cast<LPARAM>(rec)); }

int rwsReloadFile(HWND page, LPARAM)
{
    char path[kFlPathMax] = {0};
    if (!wsGetFileName(page, path)) return 0;
    // Taken before the load, which replaces the form, so that the reloaded file can open at the
    // same page.
    const int16_t cur = wsGetCurPageIndex(page);
    if (rwsLoadForm(page, path, cur) && windowLive(page) && rwsOpenPage(page, cur < 0 ? 0 : cur, true, 0)) {
        afterOpen(page);
        return 1;
    }
    // A failed load leaves the old form attached, but after a failed reload it is not kept: form
    // and document are both closed.
    if (windowLive(page)) closeFormAndDoc(page);
    return 0;
}

// Answers 0 when the file is unchanged or the page has no form or file name, 1 when the save stamp
// differs, and 2 when the file is gone or its stamp cannot be read.
int rwsFormFileChanged(HWND page, bool update)
{
    // A handle still open for page loads would keep a file deleted by
    // another program in sight until it closes: the loads of the action
    // before are over.
    pgdEndReads();
    char path[kFlPathMax] = {0};
    GmHandle form = wsGetForm(page);
    if (!form || !wsGetFileName(page, path)) return 0;
    if (!flExists(path)) return 2;
    int32_t stamp = 0;
    if (!stampOnDisk(path, &stamp)) return 2;
    form = wsGetForm(page);
    // Any difference counts, not just a later stamp, so an older copy put back in place is noticed
    // too.
    if (!form || stamp == stampOf(form)) return 0;
    // Taking over the new stamp makes a change count once: with 100 in memory and 160 on disk the
    // call answers 1 and stores 160, and the next call answers 0.
    if (update) {
        GmLock<FormRec> f(form);
        if (f) f->updateTime = stamp;
    }
    return 1;
}

int rwsCheckFormWatch(HWND page)
{
    // While the waiting flag is set, further checks do nothing, so a change already being handled
    // does not raise a second question.
    if (!windowLive(page) || fisIsWaiting(page)) return 1;
    switch (rwsFormFileChanged(page, true)) {
    case 1:
        // Set before the command is posted, so checks that arrive before it is handled already see
        // the flag.
        fisSetWaiting(page, true);
        PostMessageA(page, WM_COMMAND, 9119, 0);
        break;
    case 2: PostMessageA(page, WM_COMMAND, 9117, 0); break;
    default: break;
    }
    return 1;
}

int rwsCheckFormFile(HWND page, LPARAM) { return rwsCheckFormWatch(page); }

int rwsAskReloadChanged(HWND page, LPARAM)
{
    MessageBeep(0);
    char text[256] = {0};
    msgLoadString(page, 6082, text);
    const int a = msgMessage(page, text, MB_YESNO | MB_ICONINFORMATION);
    if (!windowLive(page)) return 0;
    if (a == IDYES) {
        // Sent, not posted, so the command has been handled by the time the waiting flag is
        // cleared. The window is tested in between because a reload that fails closes it.
        SendMessageA(page, WM_COMMAND, 143, 0);
        if (windowLive(page)) fisSetWaiting(page, false);
    } else {
        // Any answer but Yes closes the form and its document; there is no way here to go on with
        // the old contents.
        closeFormAndDoc(page);
    }
    return 1;
}

int rwsCloseDeleted(HWND page, LPARAM)
{
    MessageBeep(0);
    char text[256] = {0};
    msgLoadString(page, 6083, text);
    msgMessage(page, text, MB_OK | MB_ICONINFORMATION);
    // The page may have been destroyed while the message was up, so it is tested before it is
    // closed.
    if (windowLive(page)) closeFormAndDoc(page);
    return 1;
}
