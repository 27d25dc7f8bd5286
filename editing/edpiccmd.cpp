#include "editing/edpiccmd.h"
#include "editing/edexport.h"
#include "graphics/jpgsave.h"

LRESULT imgCommand(HWND view, GmHandle sel, int id, LPARAM lp)
{
    (void)view;
    (void)sel;
    (void)lp;
    switch (id) {
    case 105: return xptCmdGeneral(view, sel);
    case 1101: return xptCmdJpeg(view, sel);
    case 1104: return jpgCmdConvert(view, nullptr);
    default: return 0;
    }
}
