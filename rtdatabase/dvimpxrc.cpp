// A record exchange file into the DataView's database (command 3003).
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvimpint.h"
#include "rtdatabase/dvimport.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/xrcfile.h"
#include "store/olb.h"

int dvImportXrcFile(HWND view, const char* path)
{
    GmHandle formId = dvGetFormId(view);
    if (!formId || !path || !path[0]) return 0;
    if (xrcIsOldFormat(path)) {
        msgError(view, "Can not import an old-fomrat XRC file.");
        return 0;
    }
    char name[32] = "";
    int code = 0;
    GmHandle image = xrcReadFile(path, formId, name, &code);
    if (!image) {
        msgError(view, code == kXrcChanged || (code >= 6000 && code <= 6004)
                           ? "The XRC file is not compatible with the current database."
                           : "Failed reading the XRC file.");
        return 0;
    }
    name[31] = 0;
    int32_t before = 0;
    dvGetRowOrder(view, &before);
    const int stored = rcdDbAppend(view, dvGetDb(view), image, name);
    // The image is released before the result is looked at, so a failed append frees it too.
    gmFree(image);
    if (!stored || !dvGetData(view)) return 0;
    // The view is loaded again before the second count, so that the count takes in the append.
    dvLoad(view, true);
    // The stored record is the last row unless it replaced one of its name.
    int32_t after = 0;
    dvGetRowOrder(view, &after);
    // With 10 rows before and 11 after, the new record is row 10; with 10 still after, the last
    // one, row 9, is selected. Both counts are needed, so before must be read ahead of the append.
    dvSelectRow(view, after > before ? before : after - 1);
    dvUpdateScrollBars(view);
    dvClearModified(view);
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}

// A cancelled dialog answers 0 without a message, the same value as a failed import.
int dvImportXrc(HWND view)
{
    if (!dvGetData(view) || !dvGetFormId(view)) return 0;
    char path[kFlPathMax];
    if (!dvImpAskFile(view, "Import XRC File", path, "xrc", "KZ Record Files (*.xrc)|*.xrc|")) return 0;
    return dvImportXrcFile(view, path);
}
