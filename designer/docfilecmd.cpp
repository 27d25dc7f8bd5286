// The frame's file commands: each opening one is refused first when too
// many documents are open.
#include "designer/docfilecmd.h"
#include "designer/appenv.h"
#include "designer/docfile.h"
#include "designer/docframe.h"
#include "designer/docframethin.h"
#include "designer/fav.h"
#include "foundation/flfile.h"
#include "workspace/doc.h"
#include "workspace/wsview.h"

namespace {
// The commands that can bring up another document. 110 and 170 are left out, so closing still
// works at the limit. A new opening command needs an entry here as well as its case below.
bool opens(int id)
{
    return id == 93 || id == 96 || id == 100 || id == 101 || id == 111 || id == 133 || id == 136 ||
           (id >= 120 && id <= 128) || id == 790 || id == 1120;
}
}  // namespace

bool docFileCommand(HWND frame, int id, LPARAM lp)
{
    if (opens(id) && mwTooManyDocs(frame)) {
        // 111 and 133 hand over a block that their opening functions would have freed; refused
        // here, it must be freed here. For 136, 790 and 1120 lp is a plain path that is only read.
        if (id == 111 || id == 133) gmFree(reinterpret_cast<GmHandle>(lp));
        // A refused command still counts as handled.
        return true;
    }
    switch (id) {
    case 93: docNewQuickNote(frame); return true;
    case 96: docNewBlank(frame); return true;
    case 100: docNewAsk(frame); return true;
    case 101: {
        char folder[kFlPathMax] = "";
        appGetWorkDir(folder);
        docOpenDialog(frame, folder);
        return true;
    }
    case 111: docOpenBlock(frame, reinterpret_cast<GmHandle>(lp)); return true;
    case 120: case 121: case 122: case 123: case 124: case 125: case 126: case 127: case 128:
        docOpenRecent(frame, id);
        return true;
    case 133: docOpenWithPassword(frame, reinterpret_cast<GmHandle>(lp)); return true;
    case 136:
    case 790:
    case 1120: docOpenPath(frame, reinterpret_cast<const char*>(lp)); return true;
    case 110: {
        HWND view = mwGetActiveWs();
        // Without an active page view there is nothing to close, yet the id is still answered as
        // handled.
        if (view) docClose(wsGetDocWnd(view));
        return true;
    }
    case 170: favRun(frame); return true;
    default: return false;
    }
}
