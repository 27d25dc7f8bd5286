// Thin version: new documents and opening by path go through docOpen; the
// dialogs, quick notes and passwords answer none.
#include "designer/docfilethin.h"
#include <string>
#include "designer/docframe.h"
#include "designer/mwrec.h"
#include "foundation/flfile.h"
#include "designer/mwstart.h"
#include "foundation/mru.h"
#include "workspace/doc.h"

namespace {
// Both docNewBlank and docOpenPath hand docOpen this one variable's address, so what it holds
// carries over from one call to the next.
int g_firstDoc = kDocFirstNone;
}  // namespace

HWND docNewAsk(HWND frame) { return docNewBlank(frame); }

HWND docNewBlank(HWND frame)
{
    if (mwTooManyDocs(mwGetMDIClient())) return nullptr;
    return docOpen(frame, mwViewClass(), "", nullptr, 0, &g_firstDoc, false, 0);
}

HWND docNewQuickNote(HWND) { return nullptr; }
HWND docOpenDialog(HWND, const char*) { return nullptr; }

HWND docOpenPath(HWND frame, const char* path)
{
    if (!path || !path[0]) return nullptr;
    // A window found here ends the call, so docOpen runs only for a path that mwActivateDoc does
    // not find.
    if (HWND open = mwActivateDoc(frame, path)) return open;
    return docOpen(frame, mwViewClass(), path, nullptr, 0, &g_firstDoc, false, 0);
}

HWND docOpenBlock(HWND frame, GmHandle path)
{
    // The path is copied out so that the lock ends before gmFree and the text outlives the block.
    // The block size bounds the scan; an unlockable block leaves the text empty, which docOpenPath
    // answers with none.
    std::string text;
    {
        GmLock<char> p(path);
        if (p) text.assign(p.get(), strnlen(p.get(), gmSize(path)));
    }
    gmFree(path);
    return docOpenPath(frame, text.c_str());
}

HWND docOpenRecent(HWND frame, int commandId)
{
    char path[kFlPathMax] = "";
    if (!mruGetFile(static_cast<int16_t>(commandId), path)) return nullptr;
    return docOpenPath(frame, path);
}

HWND docOpenWithPassword(HWND, GmHandle pathAndPassword)
{
    gmFree(pathAndPassword);
    return nullptr;
}
