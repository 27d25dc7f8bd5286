// A page window's history: the entry added per page shown, Back, Forward
// and the History list, the record kept with an entry, the Back and Forward
// tools and the Go menu.
#include "runtime/rwshist.h"
#include <cstdio>
#include <cstring>
#include "fillin/fisstate.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "workspace/docframe.h"
#include "foundation/sel.h"
#include "model/envsetup.h"
#include "rtdatabase/rcdstore.h"
#include "rtdatabase/xrcfile.h"
#include "runtime/rmwframe.h"
#include "runtime/rwsforms.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
bool histLive(HWND w) { return w && IsWindow(w); }

// The navigating mark: set while a page is opened from the history.
bool navigating(HWND page) { return fisGetHistoryPos(page) != 0; }
void setNavigating(HWND page, bool on) { fisSetHistoryPos(page, on ? 1 : 0); }

void postText(HWND page, int command, const char* text)
{
    GmHandle block = gmFromStr(text);
    if (!block) return;
    if (!PostMessageA(page, WM_COMMAND, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(block)))
        gmFree(block);
}

int step(HWND page, int dir, const char* none)
{
    GmHandle list = fisGetHistory(page);
    const int16_t cur = rwsHistCurrent(list);
    const int16_t to = static_cast<int16_t>(cur + dir);
    if (cur < 0 || to < 0 || to >= rwsHistCount(list)) {
        msgMessage(page, none, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (!rwsHistOpenEntry(page, list, to)) return 0;
    rwsHistSetCurrent(list, to);
    PostMessageA(page, WM_COMMAND, kRwsCmdRestoreRecord, 0);
    rwsHistUpdateTools(page);
    return 1;
}

// The record a temporary file of entry i holds, read without releasing it.
GmHandle recordOfEntry(GmHandle list, int16_t i, GmHandle* formId)
{
    if (formId) *formId = nullptr;
    PageHistoryEntry e;
    if (!rwsHistEntry(list, i, &e) || e.recordKind != kRwsHistRecordFile || !e.record) return nullptr;
    char path[kFlPathMax] = "";
    {
        GmLock<char> t(e.record);
        if (!t) return nullptr;
        const size_t n = strnlen(t.get(), gmSize(e.record));
        if (n >= sizeof path) return nullptr;
        memcpy(path, t.get(), n);
        path[n] = 0;
    }
    char name[32];
    int code = 0;
    return xrcReadFileRaw(path, formId, name, &code);
}

void enableHistPos(HMENU menu, int pos, bool on)
{
    EnableMenuItem(menu, static_cast<UINT>(pos), MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}
}  // namespace

void rwsHistPush(HWND page)
{
    if (!histLive(page)) return;
    if (navigating(page)) {
        setNavigating(page, false);
    } else {
        char path[kFlPathMax] = "";
        // A form never saved has no place to come back to.
        if (wsGetFileName(page, path) && path[0]) {
            char target[kFlPathMax + 16];
            snprintf(target, sizeof target, "%s,%d", path, wsGetCurPageIndex(page) + 1);
            GmHandle list = fisGetHistory(page);
            GmHandle now = rwsHistAdd(list, target, kRwsHistPage);
            if (now != list) fisSetHistory(page, now);
        }
    }
    rwsHistUpdateTools(page);
}

int rwsHistBack(HWND page, LPARAM) { return step(page, -1, "No page to go backward."); }

int rwsHistForward(HWND page, LPARAM) { return step(page, 1, "No page to go forward."); }

bool rwsHistOpenEntry(HWND page, GmHandle list, int16_t index)
{
    PageHistoryEntry e;
    char target[kFlPathMax + 16];
    if (!rwsHistEntry(list, index, &e) || e.kind != kRwsHistPage) return false;
    if (!rwsHistTarget(list, index, target, sizeof target)) return false;
    setNavigating(page, true);
    postText(page, kRwsCmdOpenTarget, target);
    return true;
}

int rwsHistShow(HWND page, LPARAM)
{
    GmHandle targets = rwsHistJoinTargets(fisGetHistory(page));
    if (!targets) return 0;
    GmHandle chosen = lbxSelectNoSort(page, "History", targets, '\n');
    gmFree(targets);
    if (!chosen) return 0;
    if (!histLive(page) || !PostMessageA(page, WM_COMMAND, kRwsCmdOpenTarget, reinterpret_cast<LPARAM>(chosen))) {
        gmFree(chosen);
        return 0;
    }
    return 1;
}

int rwsHistSaveRecord(HWND page, LPARAM)
{
    GmHandle list = fisGetHistory(page);
    const int16_t cur = rwsHistCurrent(list);
    if (cur < 0) return 1;
    GmHandle image = rcdMakeImage(page);
    // The record kept before goes first, so that a failed write leaves the
    // entry without one rather than with a stale record.
    rwsHistKeep(list, cur, kRwsHistNoRecord, nullptr);
    char path[kFlPathMax] = "";
    if (image && flMakeTempName(path, false, false)) {
        if (histLive(page) && xrcWriteFile(page, path, image, "")) {
            list = fisGetHistory(page);
            // An entry that cannot take it releases it, deleting the file.
            GmHandle kept = gmFromStr(path);
            if (kept) rwsHistKeep(list, rwsHistCurrent(list), kRwsHistRecordFile, kept);
            else DeleteFileA(path);
        } else {
            DeleteFileA(path);
        }
    }
    gmFree(image);
    return 1;
}

int rwsHistRestoreRecord(HWND page, LPARAM)
{
    // The page asked for is open by now (this command is posted after its
    // opening). A mark still set means the opening never came (a target
    // that could not be opened): cleared, so that the next page counts.
    if (histLive(page) && navigating(page)) setNavigating(page, false);
    GmHandle list = fisGetHistory(page);
    int16_t kind = kRwsHistNoRecord;
    GmHandle record = rwsHistTake(list, rwsHistCurrent(list), &kind);
    if (!record) return 1;
    GmHandle image = nullptr;
    if (kind == kRwsHistRecordFile) {
        char path[kFlPathMax] = "";
        {
            GmLock<char> t(record);
            const size_t n = t ? strnlen(t.get(), gmSize(record)) : 0;
            if (n < sizeof path && t) memcpy(path, t.get(), n);
        }
        if (path[0]) image = xrcLoadFile(page, path);
        rwsHistRelease(kind, record);   // deletes the file
    } else {
        image = record;
    }
    if (image && histLive(page) && rcdShowRecordFocus(page, image) && histLive(page)) {
        rcdSetRecordName(page, "");
        wsClearModified(page);
        if (HWND doc = wsGetDocWnd(page)) rwsSetTitle(doc);
    }
    gmFree(image);
    return 1;
}

bool rwsHistCanBack(HWND page) { return rwsHistCurrent(fisGetHistory(page)) > 0; }

bool rwsHistCanForward(HWND page)
{
    GmHandle list = fisGetHistory(page);
    const int16_t cur = rwsHistCurrent(list);
    return cur >= 0 && cur < rwsHistCount(list) - 1;
}

GmHandle rwsHistPrevRecord(HWND page, GmHandle* formId)
{
    GmHandle list = fisGetHistory(page);
    const int16_t cur = rwsHistCurrent(list);
    if (formId) *formId = nullptr;
    return cur > 0 ? recordOfEntry(list, static_cast<int16_t>(cur - 1), formId) : nullptr;
}

GmHandle rwsHistRecordOf(HWND page, const char* target, GmHandle* formId)
{
    if (formId) *formId = nullptr;
    if (!target || !*target) return nullptr;
    char folder[kFlPathMax] = "";
    if (wsGetFileName(page, folder)) flDirOf(folder);
    char want[kFlPathMax] = "";
    if (!flResolvePathBuf(want, target, folder)) return nullptr;
    GmHandle list = fisGetHistory(page);
    const int16_t n = rwsHistCount(list);
    for (int16_t i = 0; i < n; ++i) {
        char t[kFlPathMax + 16];
        if (rwsHistTarget(list, i, t, sizeof t) && lstrcmpiA(t, want) == 0) return recordOfEntry(list, i, formId);
    }
    return nullptr;
}

void rwsHistUpdateTools(HWND page)
{
    if (!histLive(page)) return;
    // The tool bar shows the active window's history only.
    HWND active = mwGetActiveWs();
    if (active && active != page) return;
    // The full-screen window's strip carries these tools itself.
    if (wsIsFullScreen(page)) return;
    rmwEnableTool(kRwsCmdBack, rwsHistCanBack(page));
    rmwEnableTool(kRwsCmdForward, rwsHistCanForward(page));
}

void rwsInitGoMenu(HWND page, HMENU menu)
{
    if (!menu) return;
    const bool manyPages = histLive(page) && wsGetPageCount(page) > 1;
    GmHandle start = envGetStartFile();
    bool hasStart = false;
    {
        GmLock<char> t(start);
        hasStart = t && gmSize(start) > 0 && t.get()[0];
    }
    gmFree(start);
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        bool on = false;
        if (info.fType & MFT_SEPARATOR) on = false;
        else if (info.hSubMenu) on = manyPages;   // the page items
        else switch (info.wID) {
            case kRwsCmdBack: on = histLive(page) && rwsHistCanBack(page); break;
            case kRwsCmdForward: on = histLive(page) && rwsHistCanForward(page); break;
            case kRwsCmdHistory: on = histLive(page) && fisGetHistory(page) != nullptr; break;
            case kRwsCmdStartPage: on = hasStart; break;
            case 617: case 618: case 1220: case 1221: case 626: on = manyPages; break;
            default: on = true; break;
            }
        enableHistPos(menu, i, on);
    }
}
