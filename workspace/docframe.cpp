// Document captions, the save question and the frame's view of its documents.
#include "workspace/docframe.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/app.h"
#include "foundation/mwrec.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "workspace/doc.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Keeps captions, asks about unsaved changes and finds, activates or closes documents for the
// frame. Closing goes from mwCloseAllDocs through docClose to docQueryClose and docAskSave, where
// an answer of 0 at any stage keeps the document open. Searches walk the MDI client's children
// afresh each time, so no list of documents has to be kept in step; the only state held here is
// the password for the next opens.
const int kMaxDocs = 32;
const int kTooManyDocsId = 894;

// Writes the form under its own name; the answer of the save.
int saveInPlace(HWND doc, HWND view)
{
    char path[kFlPathMax];
    if (!view || !wsGetFileName(view, path) || !path[0]) return 0;
    // The header is packed into the form before writing. The modified mark is cleared only after a
    // successful save, so a failed one leaves the document marked and, through docAskSave, open.
    GmHandle form = wsPackFormHeader(view);
    if (!form || !qzfSaveForm(doc, path, form, false, true)) return 0;
    wsClearModified(view);
    return 1;
}

// Returns a snapshot that later window changes do not disturb, but its handles can go stale while
// a caller works through it.
std::vector<HWND> ownDocs(HWND client)
{
    std::vector<HWND> docs;
    for (HWND c = client ? GetWindow(client, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT))
        if (!GetWindow(c, GW_OWNER)) docs.push_back(c);
    return docs;
}
}  // namespace

// A negative index means the base page, whose caption has no page numbers or change mark. Name
// "a", index 0, count 3, page "Intro" and modified give "a - Page 1 of 3 Intro *". The page name
// is cut at 256 characters so the suffix fits its buffer.
void docFormatTitle(char* out, size_t size, const char* name, int curIndex, int count, const char* pageName,
                    bool modified)
{
    if (!out || size == 0) return;
    if (!name || !name[0]) name = "Untitled";
    char suffix[400];
    if (curIndex < 0)
        strcpy(suffix, " - Base page");
    else
        snprintf(suffix, sizeof suffix, " - Page %d of %d %.256s%s", curIndex + 1, count, pageName ? pageName : "",
                 modified ? " *" : "");
    snprintf(out, size, "%s%s", name, suffix);
}

void docSetTitle(HWND doc)
{
    HWND view = docGetView(doc);
    if (!view) return;
    GmHandle page = wsGetCurPage(view);
    if (!page) return;
    char name[kFlPathMax];
    if (!wsGetFileName(view, name)) name[0] = 0;
    // The page's title (its object name only when it has none), as page
    // lists show it.
    char pageName[260] = "";
    pgGetTitleBuf(page, pageName, 256);
    char title[kFlPathMax + 400];
    docFormatTitle(title, sizeof title, name, wsGetCurPageIndex(view), wsGetPageCount(view), pageName,
                   wsIsModified(view));
    SetWindowTextA(doc, title);
}

// Answers 1 when the document may close and 0 when it must stay: on Cancel, or when the save
// fails.
int docAskSave(HWND doc)
{
    HWND view = docGetView(doc);
    if (!view || !wsIsModified(view)) return 1;
    if (frmIsQuickNote(wsGetForm(view))) {
        // A quick note is kept without asking, or dropped when it is empty.
        if (!wsGetFirstObj(view)) return 1;
        return saveInPlace(doc, view);
    }
    int answer = msgMessage(doc, "Save changes to the current document?", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDNO) return 1;
    if (answer != IDYES) return 0;
    // The question ran a message loop: look the view up again.
    return saveInPlace(doc, docGetView(doc));
}

bool docQueryClose(HWND doc) { return docAskSave(doc) != 0; }

namespace {
// The password typed for the next opens; in memory only, never written.
char g_openPassword[kMwOpenPasswordMax + 1] = "";
}  // namespace

void mwSetOpenPassword(const char* text)
{
    // Clearing the whole buffer removes the old password and also supplies the ending zero, since
    // the copy below takes only the characters. Longer text is cut at kMwOpenPasswordMax.
    SecureZeroMemory(g_openPassword, sizeof g_openPassword);
    if (!text) return;
    const size_t n = strnlen(text, kMwOpenPasswordMax);
    memcpy(g_openPassword, text, n);
}

bool mwGetOpenPassword(char* out, int size)
{
    if (out && size > 0) out[0] = 0;
    const size_t n = strlen(g_openPassword);
    // A buffer too small gets an empty string, not a shortened password: 8 characters need a size
    // of at least 9.
    if (!out || !n || static_cast<size_t>(size) <= n) return false;
    memcpy(out, g_openPassword, n + 1);
    return true;
}

HWND mwGetActiveDoc(HWND frame)
{
    HWND client = mwGetMDIClient(frame);
    return client ? reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

HWND mwGetActiveWs() { return docGetView(mwGetActiveDoc(nullptr)); }

bool mwIsActiveDoc(HWND window) { return window && window == mwGetActiveDoc(nullptr); }
bool mwIsActiveWs(HWND view) { return view && view == mwGetActiveWs(); }

int mwTooManyDocs(HWND client)
{
    // The message appears only above the limit: 32 documents pass, 33 do not.
    if (!client || mwCountDocs(client) <= kMaxDocs) return 0;
    msgMessageId(mwGetFrame(), kTooManyDocsId, MB_OK | MB_ICONEXCLAMATION);
    return 1;
}

HWND mwFindDoc(HWND frame, const char* path)
{
    if (!path || !path[0]) return nullptr;
    for (HWND doc : ownDocs(mwGetMDIClient(frame))) {
        char name[kFlPathMax];
        HWND view = docGetView(doc);
        // Names are compared as text without regard to case, so two spellings of one path do not
        // match.
        if (view && wsGetFileName(view, name) && lstrcmpiA(name, path) == 0) return doc;
    }
    return nullptr;
}

HWND mwFindDocWs(HWND frame, const char* path) { return docGetView(mwFindDoc(frame, path)); }

HWND mwActivateDoc(HWND frame, const char* path)
{
    HWND doc = mwFindDoc(frame, path);
    if (!doc) return nullptr;
    // Brings a minimized document back to normal size; a maximized one is left alone, as restoring
    // would shrink it.
    if (!IsZoomed(doc)) SendMessageA(GetParent(doc), WM_MDIRESTORE, reinterpret_cast<WPARAM>(doc), 0);
    SendMessageA(GetParent(doc), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(doc), 0);
    return doc;
}

void mwRedrawAllDocs(HWND frame)
{
    for (HWND doc : ownDocs(mwGetMDIClient(frame)))
        if (HWND view = docGetView(doc)) InvalidateRect(view, nullptr, TRUE);
}

HWND mwGetHiddenDoc()
{
    for (HWND doc : ownDocs(mwGetMDIClient(nullptr)))
        if (!IsWindowVisible(doc)) return doc;
    return nullptr;
}

int mwCloseAllDocs(HWND frame)
{
    // Each close may run the save question's message loop: the list is
    // taken first and each window looked up again.
    for (HWND doc : ownDocs(mwGetMDIClient(frame))) {
        if (!IsWindow(doc)) continue;
        // The first refusal stops the run, and documents closed before it stay closed.
        if (!docClose(doc)) return 0;
    }
    return 1;
}

HWND mwGetFrameOf(HWND view)
{
    // GA_ROOT climbs the parents to the top-level window; without a view the main frame is the
    // answer.
    HWND root = view ? GetAncestor(view, GA_ROOT) : nullptr;
    return root ? root : mwGetFrame();
}
