// New forms, quick notes and every way of opening a form file in the design
// program.
#include "designer/docfile.h"
#include <cstdio>
#include <cstring>
#include "designer/app.h"
#include "foundation/appenv.h"
#include "workspace/docframe.h"
#include "shell/fdlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/mru.h"
#include "foundation/str.h"
#include "model/frm.h"
#include "workspace/doc.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
const char kViewClass[] = "vxqz_ws";

// An untitled first document that is still untouched gives way to the
// first file opened.
int firstWord() { return docGetFirstUntitled() ? kDocFirstUntitled : kDocFirstDone; }

HWND openNamed(HWND frame, const char* path, const char* password)
{
    int first = firstWord();
    HWND doc = docOpen(frame, kViewClass, path, password, 0, &first, false, 0);
    if (!doc) return nullptr;
    docRefreshTools(doc);
    char folder[kFlPathMax], name[kFlPathMax];
    flSplitDirName(path, folder, name);
    appSetWorkDir(folder);
    appSetLastName(name);
    return doc;
}

HWND activate(HWND doc)
{
    HWND client = GetParent(doc);
    if (IsIconic(doc)) SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(doc), 0);
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(doc), 0);
    return doc;
}

// The text of a block, cut to a path's length; the block is freed.
bool takeBlockText(GmHandle block, char* out, size_t size)
{
    out[0] = 0;
    if (!block) return false;
    {
        GmLock<char> text(block);
        size_t n = gmSize(block);
        if (text && n > 0) {
            size_t len = strnlen(text.get(), n);
            if (len >= size) len = size - 1;
            memcpy(out, text.get(), len);
            out[len] = 0;
        }
    }
    gmFree(block);
    return out[0] != 0;
}
}  // namespace

HWND docFindOpen(HWND frame, const char* path)
{
    HWND client = mwGetMDIClient();
    if (frame && (!client || GetParent(client) != frame)) client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    if (!client || !path || !path[0]) return nullptr;
    char name[kFlPathMax];
    for (HWND w = GetWindow(client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        HWND view = docGetView(w);
        if (view && wsGetFileName(view, name) && _stricmp(name, path) == 0) return w;
    }
    return nullptr;
}

void docRefreshTools(HWND doc)
{
    // The tool buttons follow the page view once it has the focus.
    if (HWND view = docGetView(doc)) PostMessageA(view, WM_COMMAND, 910, 0);
}

namespace {
// newKind 0 lays the first page out in the page layout sheet; 1 takes the
// default page.
HWND newDocument(HWND frame, int newKind)
{
    // The first new form of the frame's life (the start-up's) is the
    // untitled one that the first opened form takes the place of while it is
    // untouched; a frame made after the last one is gone starts afresh.
    static HWND firstFrame = nullptr;
    static int first = kDocFirstNone;
    if (!firstFrame || !IsWindow(firstFrame)) {
        firstFrame = frame;
        first = kDocFirstNone;
    }
    HWND doc = docOpen(frame, kViewClass, "", nullptr, 0, &first, false, newKind);
    if (doc) docRefreshTools(doc);
    return doc;
}
}  // namespace

HWND docNewAsk(HWND frame) { return newDocument(frame, 0); }

HWND docNewBlank(HWND frame) { return newDocument(frame, 1); }

HWND docNewQuickNote(HWND frame)
{
    char name[kFlPathMax];
    bool named = docQuickNoteName(name);
    HWND doc = docNewBlank(frame);
    HWND view = docGetView(doc);
    if (!view) return doc;
    frmSetQuickNote(wsGetForm(view), true);
    if (named) {
        wsSetFileName(view, name);
        docSetTitle(doc);
        mruAddFile(name);
    }
    return doc;
}

HWND docOpenDialog(HWND frame, const char* startFolder)
{
    char path[kFlPathMax] = "";
    if (startFolder) strCopyN(path, startFolder, kFlPathMax - 1);
    if (!fdlgOpenForm(frame, "Open File", path)) return nullptr;
    return docOpenPath(frame, path);
}

HWND docOpenPath(HWND frame, const char* path)
{
    if (!path || !path[0]) return nullptr;
    if (HWND open = docFindOpen(frame, path)) return activate(open);
    return openNamed(frame, path, nullptr);
}

HWND docOpenBlock(HWND frame, GmHandle block)
{
    char path[kFlPathMax];
    if (!takeBlockText(block, path, sizeof path)) return nullptr;
    return docOpenPath(frame, path);
}

HWND docOpenRecent(HWND frame, int commandId)
{
    return docOpenBlock(frame, mruGetFileDup(static_cast<int16_t>(commandId)));
}

HWND docOpenWithPassword(HWND frame, GmHandle block)
{
    char text[kFlPathMax + 80];
    bool any = takeBlockText(block, text, sizeof text);
    char* lf = strchr(text, '\n');
    char* password = lf ? lf + 1 : text + strlen(text);
    if (lf) *lf = 0;
    HWND doc = nullptr;
    if (any && text[0]) {
        if (HWND open = docFindOpen(frame, text))
            doc = activate(open);
        else
            // Checked against the form's verifier by the opening itself;
            // a wrong one beeps and opens nothing.
            doc = openNamed(frame, text, password);
    }
    SecureZeroMemory(text, sizeof text);
    return doc;
}
