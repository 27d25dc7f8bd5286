// The fill-in hooks over the form's record database.
#include "rtdatabase/rcdhooks.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fisstate.h"
#include "fillin/flog.h"
#include "foundation/flfile.h"
#include "rtdatabase/dbmlist.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/fldmap.h"
#include "rtdatabase/pgvalues.h"
#include "rtdatabase/rptbbox.h"
#include "rtdatabase/rptbdraw.h"
#include "store/olb.h"

namespace {
// The path and code of the last check that failed, for the report hook,
// which is given the code alone.
char g_lastPath[kFlPathMax];
// rcdSetFormDb writes this and the path on a failed check. A later successful check leaves both
// alone, so they describe the last failure, not the last path tried.
int g_lastCode;

void reportDbError(HWND page, int code)
{
    // A code of 0 stands for the remembered one. The path is the remembered one in either case, so
    // the report belongs right after the failed check.
    if (code == 0) code = g_lastCode;
    rcdReportDbError(page, code, g_lastPath);
}

bool addRecentDb(HWND page, const char* path) { return rcdRememberDb(page, path); }

int drawPageValues(HWND page, HDC dc, GmHandle pageObj, GmHandle, int index)
{
    return pgDrawFieldValues(page, dc, pageObj, index, nullptr) ? 1 : 0;
}
}  // namespace

bool rcdOpenFormDb(HWND page, const char* path)
{
    if (!path || !path[0]) return false;
    return rcdCreateFormDb(page, path) == 1;
}

bool rcdSetFormDb(HWND page, const char* path)
{
    const int code = rcdCheckFormDb(page, path);
    if (code == 1) return true;
    snprintf(g_lastPath, sizeof g_lastPath, "%s", path ? path : "");
    g_lastCode = code;
    return false;
}

GmHandle rcdOpenDbAt(HWND page, const char* path) { return rcdDescWithPath(page, path); }

bool rcdRememberDb(HWND page, const char* path)
{
    if (!page || !path || !path[0]) return false;
    GmHandle log = fisGetFormLog(page);
    if (!log) {
        log = flogNew(page);
        if (!log) return false;
        // The state takes the new log and hands back the one it held, which is freed here.
        flogFree(fisSwapFormLog(page, log));
    }
    GmHandle list = flogGetBlock(log);
    std::vector<DbmItem> items = dbmParse(list);
    gmFree(list);
    // The path is looked up before a name is made, so using the same database again adds no second
    // entry such as "orders(1)".
    if (dbmItemsFindPath(page, items, path) >= 0) return false;
    // The entry is named for the file: "orders" for "C:\data\orders.xdb",
    // "orders(1)" when another entry has that name.
    const char* file = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/' || *c == ':') file = c + 1;
    std::string name = file;
    // The dot is searched in the file name alone, so one in a folder name does not count;
    // "a.b.xdb" becomes "a.b".
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    if (!dbmItemsUniqueName(items, &name)) return false;
    DbmItem added;
    added.name = name;
    added.path = dbmStoredPath(page, path);
    items.push_back(added);
    GmHandle packed = dbmPackItems(items);
    if (!packed) return false;
    GmHandle moved = flogSetBlock(log, packed);
    gmFree(packed);
    if (!moved) return false;
    // flogSetBlock may answer another handle than it was given; the state must then hold that one,
    // or later reads would use the old handle.
    if (moved != log) fisSwapFormLog(page, moved);
    return true;
}

void rcdFillHooks(FisHooks* h)
{
    if (!h) return;
    h->rcdBuildImage = rcdBuildFormId;
    h->fldFreeList = mapFreeList;
    h->rptbRebuildViews = rptbRebuildViews;
    h->rptbInitBox = rptbInitBox;
    h->rptbAttachScroller = rptbAttachScroller;
    h->rptbDrawBoxData = rptbDrawBoxData;
    h->rwsDrawPageValues = drawPageValues;
    // This is a call that runs at once, not a table entry like the lines around it, which just
    // store pointers.
    rptbInstallRowsDrawer();
    h->rcdOpenFormDb = rcdOpenFormDb;
    h->rcdSetFormDb = rcdSetFormDb;
    h->rcdOpenDbAt = rcdOpenDbAt;
    h->rcdReportDbError = reportDbError;
    h->rcdAddRecentDb = addRecentDb;
}
