// Merge File: the pages of another form appended after the document's.
#include "designer/docfile.h"
#include <cstring>
#include "foundation/appenv.h"
#include "workspace/docframe.h"
#include "shell/fdlg.h"
#include "foundation/flfile.h"
#include "foundation/pwd.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// True when the form has no password or the right one was given. A form that has a password but
// yields no verifier is refused.
bool passwordGiven(HWND view, GmHandle form)
{
    if (!frmHasPassword(form)) return true;
    GmHandle verifier = frmGetPasswordVerifier(form);
    if (!verifier) return false;
    int ok;
    {
        // The inner block ends the lock before the verifier is freed.
        GmLock<unsigned char> v(verifier);
        ok = v ? pwAskVerified(view, v.get(), static_cast<int32_t>(gmSize(verifier)), 0) : 0;
    }
    gmFree(verifier);
    return ok == 1;
}
}  // namespace

int docMerge(HWND view)
{
    GmHandle ws = wsGetState(view);
    if (!ws || !wsGetForm(view)) return 0;
    char path[kFlPathMax] = "";
    appGetWorkDir(path);
    // The path goes in as the working folder and comes back as the chosen file.
    if (!fdlgOpenForm(view, "Select a file to merge", path)) return 0;
    GmHandle other = qzfReadFormNamed(view, path);
    if (!other) return 0;
    if (!passwordGiven(view, other)) {
        frmFree(other);
        return 0;
    }
    uint32_t size = 0;
    HANDLE file = flOpenReadEx(path, &size, true);
    int added = 0;
    if (file != INVALID_HANDLE_VALUE) {
        GmHandle dir = frmGetPgd(other);
        int count = frmGetPageCount(other);
        for (int i = 0; i < count; ++i) {
            // The reader takes a signed size, so a file of 3000000000 bytes is passed as
            // 2147483647. It gets the address of left, so each page starts again from the full
            // size.
            int32_t left = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(size);
            GmHandle page = qzfReadPageAt(file, dir, i, &left);
            if (!page) break;
            if (!wsAppendPageStored(ws, page)) {
                // An appended page belongs to the document; a refused one is still ours to free.
                // Stopping at the first failure keeps the earlier pages.
                pgFree(page);
                break;
            }
            ++added;
        }
        flClose(file);
    }
    // Freed only after the loop, which reads through this form's page directory.
    frmFree(other);
    if (added) {
        wsSetModified(view);
        docSetTitle(wsGetDocWnd(view));
        InvalidateRect(view, nullptr, TRUE);
    }
    // Also reached when no page was added; 0 means it ended before reading pages.
    return 1;
}
