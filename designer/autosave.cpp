// Auto save: start, stop, the minute timer, the backup of one document and
// the offer of the backups a killed run left behind.
#include "designer/autosave.h"
#include <cstdio>
#include <cstring>
#include "designer/docfile.h"
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/mwrec.h"
#include "foundation/msg.h"
#include "foundation/prnabort.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pgs.h"
#include "model/pgstmp.h"
#include "workspace/doc.h"
#include "workspace/docframe.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
bool g_enabled = false;
HWND g_frame = nullptr;
UINT g_timerId = 0;
bool g_ticking = false;

const char kOfferText[] =
    "You have a backup file, %s, for %s. Open it now?\n (If you choose 'Cancel', the backup file will be deleted.)";

bool isUntitled(const char* docName)
{
    char untitled[kFlPathMax];
    return !docName[0] || (appHomePath(untitled, "untitled") && _stricmp(untitled, docName) == 0);
}

// Every page of the form read into memory and kept there, so that the form
// no longer reads from the file it was opened from.
bool detachPages(HWND view)
{
    GmHandle ws = wsGetState(view);
    GmHandle form = wsGetForm(view);
    const int n = frmGetPageCount(form);
    if (!ws || !form || n < 0 || !wsLoadPages(ws, 0, n)) return false;
    if (PageEntry* e = wsLockPgd(ws)) {
        for (int i = 0; i < n; ++i)
            if (e[i].state == kPgdInForm && e[i].page) e[i].state = kPgdInMemory;
        wsUnlockPgd(ws);
    }
    pgdEndReadsOf(form);
    return true;
}

// Opens the backup of the entry through the frame; its page view, or none.
HWND openBackup(HWND frame, const AsLogEntry& e)
{
    GmHandle block = gmFromStr(e.backupName);
    if (!block) return nullptr;
    SendMessageA(frame, WM_COMMAND, 111, reinterpret_cast<LPARAM>(block));
    HWND doc = docFindOpen(frame, e.backupName);
    return doc ? docGetView(doc) : nullptr;
}
}  // namespace

void asSetEnabled(int on) { g_enabled = on != 0; }

bool asIsEnabled() { return g_enabled; }

bool asInit(HWND frame, UINT timerId, int* opened)
{
    if (opened) *opened = 0;
    if (!g_enabled) return false;
    g_frame = frame;
    g_timerId = timerId;
    GmHandle log = asReadLog();
    if (log) {
        asSetLog(log);
        if (asEntryCount() > 0) {
            const int any = asOfferBackups(frame);
            if (opened) *opened = any;
        }
        asClearLog();
    } else {
        asSetLog(asNewLog(kAsDefaultInterval));
    }
    asWriteLog();
    if (frame) SetTimer(frame, timerId, kAsTimerMs, asTimerProc);
    return true;
}

void asStop(HWND frame)
{
    if (!g_enabled) return;
    if (frame) KillTimer(frame, g_timerId);
    // Backups still listed belong to documents no longer open: nothing will
    // offer them again.
    AsLogEntry e;
    for (int i = asEntryCount() - 1; i >= 0; --i)
        if (asGetEntry(i, &e) && asIsBackupName(e.backupName)) DeleteFileA(e.backupName);
    asClearLog();
    asWriteLog();
    asFreeLog();
    g_frame = nullptr;
}

void CALLBACK asTimerProc(HWND frame, UINT, UINT_PTR, DWORD) { asTick(frame); }

void asTick(HWND frame)
{
    if (g_ticking || prnIsBusy()) return;
    g_ticking = true;
    HWND client = frame ? mwGetMDIClient(frame) : nullptr;
    if (frame && (!client || GetParent(client) != frame)) client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    if (client) {
        for (HWND w = GetWindow(client, GW_CHILD); w;) {
            // The next window is taken before the tick is sent: a backup
            // runs the program's messages.
            HWND next = GetWindow(w, GW_HWNDNEXT);
            if (!GetWindow(w, GW_OWNER))
                if (HWND view = docGetView(w)) SendMessageA(view, WM_COMMAND, kAsCmdTick, 0);
            w = next;
        }
    } else if (HWND view = mwGetActiveWs()) {
        SendMessageA(view, WM_COMMAND, kAsCmdTick, 0);
    }
    g_ticking = false;
}

bool asBackupDoc(HWND view)
{
    GmHandle form = view ? wsGetForm(view) : nullptr;
    if (!g_enabled || !form) return false;
    int16_t page = wsGetCurPageIndex(view);
    if (page < 0) page = 0;
    char backup[kFlPathMax] = "";
    wsGetBackupName(view, backup);
    if (!backup[0]) {
        if (!pgNewTempName(backup)) return false;
        wsSetBackupName(view, backup);
    }
    // The active page view's pending edits reach the form first.
    if (view == mwGetActiveWs())
        if (GmHandle packed = wsPackFormHeader(view)) form = packed;
    const bool written = qzfSaveForm(view, backup, form, false, false);
    // A name never written holds the empty file its making left: gone, it
    // is skipped at the next start.
    if (!written && flGetSizeByName(backup) == 0) DeleteFileA(backup);
    char docName[kFlPathMax] = "";
    if (!wsGetFileName(view, docName) || !docName[0]) appHomePath(docName, "untitled");
    asAddEntry(view, page, docName, backup);
    asWriteLog();
    return written;
}

int asOfferBackups(HWND frame)
{
    // Each entry is copied before it is offered: the question and the
    // opening run the program's messages.
    const int n = asEntryCount();
    int opened = 0;
    for (int i = 0; i < n; ++i) {
        AsLogEntry e;
        // A name this program did not make (a damaged log) is no backup:
        // never offered, bound, written over or deleted.
        if (!asGetEntry(i, &e) || !asIsBackupName(e.backupName) || !flExists(e.backupName)) continue;
        char text[sizeof kOfferText + sizeof e.backupName + sizeof e.docName];
        snprintf(text, sizeof text, kOfferText, e.backupName, e.docName);
        if (msgMessage(frame, text, MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
            HWND view = openBackup(frame, e);
            if (!view || !asBindBackup(view, e)) continue;
            if (e.page != 0) SendMessageA(frame, WM_COMMAND, 619, e.page);
            opened = 1;
        } else {
            DeleteFileA(e.backupName);
        }
    }
    return opened;
}

bool asBindBackup(HWND view, const AsLogEntry& entry)
{
    if (!view || !asIsBackupName(entry.backupName) || !wsGetForm(view) || !detachPages(view)) return false;
    wsSetFileName(view, isUntitled(entry.docName) ? "" : entry.docName);
    wsSetBackupName(view, entry.backupName);
    wsSetModified(view);
    if (HWND doc = wsGetDocWnd(view)) docSetTitle(doc);
    return true;
}

void asDropBackup(const char* name)
{
    if (!name || !name[0]) return;
    asRemoveEntry(nullptr, name);
    if (asIsBackupName(name) && flExists(name)) DeleteFileA(name);
}
