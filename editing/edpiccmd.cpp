#include "editing/edpiccmd.h"
#include "editing/edimport.h"

LRESULT imgCommand(HWND view, GmHandle sel, int id, LPARAM lp)
{
    (void)view;
    (void)sel;
    (void)lp;
    switch (id) {
    case 104: return impCmdImport(view, impPageMapping(view));
    case 132: return impAddFileToPage(view, reinterpret_cast<const char*>(lp), 0, impPageMapping(view), nullptr) != nullptr;
    case 141: return impScanNow(view) != nullptr;
    case kCmdImportDropped: return impDropFile(view, reinterpret_cast<const ImpDrop*>(lp)) != nullptr;
    default: return 0;
    }
}
