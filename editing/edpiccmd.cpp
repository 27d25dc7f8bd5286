/*
 * Routes a picture command id to the function that carries it out and turns pointer results into 1
 * or 0; the id decides whether lp is read as a file name or as an ImpDrop.
 */
#include "editing/edpiccmd.h"
#include "editing/edexport.h"
#include "editing/edimport.h"
#include "graphics/imgprops.h"
#include "graphics/jpgsave.h"

LRESULT imgCommand(HWND view, GmHandle sel, int id, LPARAM lp)
{
    switch (id) {
    case 104: return impCmdImport(view, impPageMapping(view));
    case 105: return xptCmdGeneral(view, sel);
    case 132: return impAddFileToPage(view, reinterpret_cast<const char*>(lp), 0, impPageMapping(view), nullptr) != nullptr;
    case 141: return impScanNow(view) != nullptr;
    // Counts as done whatever the user does in the properties.
    case 586: imgShowProperties(view, sel); return 1;
    case 1101: return xptCmdJpeg(view, sel);
    case 1104: return jpgCmdConvert(view, nullptr);
    case kCmdImportDropped: return impDropFile(view, reinterpret_cast<const ImpDrop*>(lp)) != nullptr;
    default: return 0;
    }
}
