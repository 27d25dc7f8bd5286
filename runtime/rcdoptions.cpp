#include "runtime/rcdoptions.h"
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "fillin/flog.h"
#include "fillin/flogdlg.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "formlogic/tkn.h"

// Record options: "File Option" on the window's form log; a default
// database that changed takes effect at the next opening, and says so.
namespace {
std::string defaultDbOf(HWND view)
{
    char name[kFlPathMax] = "";
    if (!flogGetText(fisGetFormLog(view), kFlogTagDefaultDb, name, sizeof name)) return std::string();
    GmHandle full = dbuGetDbPath(view, name);
    std::string path;
    if (full) {
        GmLock<char> t(full);
        if (t) path.assign(t.get(), strnlen(t.get(), gmSize(full)));
    }
    gmFree(full);
    return path;
}
}  // namespace

int rcdRecordOptions(HWND view, LPARAM)
{
    const std::string before = defaultDbOf(view);
    GmHandle block = fisGetFormLog(view);
    const bool had = block != nullptr;
    if (!fisFileOptionDlg(view, &block)) return 0;
    if (!had) fisSwapFormLog(view, block);
    const std::string after = defaultDbOf(view);
    if (!after.empty() && lstrcmpiA(after.c_str(), before.c_str()) != 0) msgWarningId(view, 6094);
    return 1;
}
