// The page window's text imports.
#include "runtime/rwstextimport.h"
#include <cstring>
#include "fillin/fisstate.h"
#include "foundation/fldlg.h"
#include "rtcommands/itxmap.h"
#include "rtcommands/itxrun.h"
#include "rtcommands/itxsetup.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimport.h"

namespace {
const char kTextFilter[] = "Text (*.txt)|*.txt|All Files (*.*)|*.*|";
}

int rwsImportMultiLine(HWND view, LPARAM arg)
{
    char path[kFlPathMax] = "";
    if (GmHandle block = reinterpret_cast<GmHandle>(arg)) {
        {
            GmLock<char> t(block);
            if (t) strncpy(path, t.get(), sizeof path - 1);
        }
        gmFree(block);
    } else {
        // The filter is changed in place by flFilterFromBars, so it works on a copy of the
        // constant.
        char filter[sizeof kTextFilter];
        memcpy(filter, kTextFilter, sizeof filter);
        flFilterFromBars(filter);
        if (!flOpenDialog(view, "Select a Text File", path, "txt", filter)) return 0;
    }
    // A block with empty text ends here; the dialog opens only when no block was given.
    if (!path[0]) return 0;
    int32_t count = 0;
    // The mapper and its count go together into the import. Unlike the form id and the image, the
    // mapper is not freed here.
    GmHandle mapper = fisGetMapper(view, &count);
    GmHandle formId = rcdFormIdOf(view);
    GmHandle image = itxImportFile(view, path, '=', formId, mapper, count, false);
    gmFree(formId);
    if (!image) return 0;
    // The image is freed whether or not it could be shown, and the answer is that of showing it.
    const int shown = rcdShowImported(view, image, true);
    gmFree(image);
    return shown;
}

int rwsImportMultiRecord(HWND view, LPARAM arg)
{
    // A file named by a script is left to the dialog's own Open.
    if (GmHandle block = reinterpret_cast<GmHandle>(arg)) gmFree(block);
    return itxShowRunDlg(view, nullptr) ? 1 : 0;
}

int rwsTextImportSetup(HWND view, LPARAM)
{
    return itxShowSetupDlg(view) ? 1 : 0;
}
