// The page window's XML record file and field mapper commands.
#include "runtime/rwsrcdxml.h"
#include <cstdio>
#include <cstring>
#include "fillin/fisstate.h"
#include "foundation/flfile.h"
#include "foundation/gm.h"
#include "rtdatabase/fldmap.h"
#include "rtdatabase/rcdxml.h"
#include "runtime/rwsforms.h"

int rwsExportXml(HWND page, LPARAM name)
{
    GmHandle file = reinterpret_cast<GmHandle>(name);
    // The block is freed here when the data check fails; otherwise it goes on to xmlWriteRecord.
    if (!rcdCheckData(page)) {
        gmFree(file);
        return 0;
    }
    // Handed to xmlWriteRecord to receive the file's path, which the message line then shows.
    char path[kFlPathMax] = "";
    if (!xmlWriteRecord(page, file, path)) return 0;
    // One record a file: the message line says which record went where.
    char text[kFlPathMax + 40];
    snprintf(text, sizeof text, "The current record was written to %s", path);
    if (IsWindow(page)) fisSetStatusText(page, text);
    return 1;
}

int rwsImportXml(HWND page, LPARAM name) { return xmlReadRecord(page, reinterpret_cast<GmHandle>(name)) ? 1 : 0; }

int rwsLoadMapper(HWND page, LPARAM path)
{
    GmHandle block = reinterpret_cast<GmHandle>(path);
    char text[kFlPathMax] = {0};
    {
        GmLock<char> p(block);
        // The length is bounded by the block's size and by one less than the buffer, and the
        // zeroed buffer supplies the ending zero.
        if (p) strncpy(text, p.get(), strnlen(p.get(), gmSize(block)) < kFlPathMax ? strnlen(p.get(), gmSize(block)) : kFlPathMax - 1);
    }
    gmFree(block);
    // An absent or empty name is passed on as null, not as an empty string. The block can be freed
    // before this because the text was copied.
    return mapLoadFile(page, text[0] ? text : nullptr) ? 1 : 0;
}

int rwsUnloadMapper(HWND page, LPARAM)
{
    mapUnload(page);
    return 1;
}

int rwsMapperDialog(HWND page, LPARAM) { return mapDialog(page) ? 1 : 0; }

int rwsMapperTemplate(HWND page, LPARAM) { return mapCreateTemplate(page) ? 1 : 0; }
