// Thin version: the frame's save question and document limit, until the
// frame's own land.
#include "designer/docframethin.h"
#include "designer/docframe.h"
#include "workspace/doc.h"
#include "designer/app.h"
#include "foundation/msg.h"
#include "foundation/flfile.h"
#include "model/qzfhdr.h"
#include "designer/docfile.h"
#include <shellapi.h>

bool docAskSave(HWND doc) { return docQueryClose(doc); }

bool mwTooManyDocs(HWND frame)
{
    (void)frame;
    if (mwCountDocs(mwGetMDIClient()) <= 32) return false;
    msgWarning(frame, "Too many files are opened.");
    return true;
}

// The command line comes with the frame's tool strips.
void mwFocusCommandLine() {}

void mwOpenDroppedFiles(HWND frame, HDROP drop)
{
    if (!drop) return;
    char path[kFlPathMax];
    const UINT n = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
        const UINT len = DragQueryFileA(drop, i, nullptr, 0);
        if (len == 0 || len >= kFlPathMax) continue;
        DragQueryFileA(drop, i, path, sizeof path);
        if (qzfIsForm(path)) docOpenPath(frame, path);
    }
    DragFinish(drop);
}

HWND mwGetFrameOf(HWND view)
{
    HWND root = view ? GetAncestor(view, GA_ROOT) : nullptr;
    return root ? root : mwGetFrame();
}
