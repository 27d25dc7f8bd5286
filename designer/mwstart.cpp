// Starting the documents of either program.
#include "designer/mwstart.h"
#include <cstring>
#include "designer/app.h"
#include "designer/docframe.h"
#include "foundation/flfile.h"
#include "workspace/doc.h"
#include "workspace/wsview.h"
#include "model/frmpath.h"
#include "model/pgwin.h"
#include "runtime/rws.h"

namespace {
// The first-document word of the frame.
int g_firstDoc = kDocFirstNone;

const char* skipArg(const char* p)
{
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') ++p;
        return *p ? p + 1 : p;
    }
    while (*p && *p != ' ' && *p != '\t') ++p;
    return p;
}
}  // namespace

const char* mwViewClass() { return appIsRuntime() ? "vxkz_ws" : "vxqz_ws"; }

bool mwFirstArg(const char* commandLine, char* out, size_t size)
{
    if (!out || size == 0) return false;
    out[0] = 0;
    if (!commandLine) return false;
    const char* p = commandLine;
    while (*p == ' ' || *p == '\t') ++p;
    const char* start = p;
    const char* end;
    if (*p == '"') {
        start = ++p;
        while (*p && *p != '"') ++p;
        end = p;
    } else {
        while (*p && *p != ' ' && *p != '\t') ++p;
        end = p;
    }
    size_t n = static_cast<size_t>(end - start);
    if (n == 0 || n >= size) return false;
    memcpy(out, start, n);
    out[n] = 0;
    return true;
}

bool mwOpenStartDocs(HINSTANCE inst, HWND frame, const char* commandLine)
{
    if (!docRegisterClass(inst)) return false;
    // The runtime's page windows take data entry through their own procedure.
    if (!wsRegisterClass(inst, mwViewClass(), appIsRuntime() ? rwsWndProc : wsWndProc)) return false;
    char path[kFlPathMax];
    const char* args = commandLine ? skipArg(commandLine) : "";
    bool named = mwFirstArg(args, path, sizeof path);
    if (named) docOpen(frame, mwViewClass(), path, nullptr, 0, &g_firstDoc, false, 0);
    else if (!appIsRuntime()) docOpen(frame, mwViewClass(), "", nullptr, 0, &g_firstDoc, false, 0);
    return true;
}

namespace {
// A page view's form, or the active view's when none is named.
GmHandle mwFormOfView(HWND view)
{
    if (!view) view = mwGetActiveWs();
    return view ? wsGetForm(view) : nullptr;
}
}  // namespace

bool mwStartPageServices(HINSTANCE inst)
{
    frmSetFormOfView(mwFormOfView);
    return pgwRegisterClass(inst) != 0;
}
