// The Pattern command on the page's default pattern.
#include "editing/edfillthin.h"
#include "editing/ptndlg.h"
#include "model/obfill.h"
#include "model/pg.h"
#include "workspace/wsobj.h"

int edFillPattern(HWND ws, GmHandle)
{
    FillPattern p;
    obPatternInit(&p);
    wsGetPageProp(ws, kPgaPattern, &p);
    if (!ptnSelectDialog(ws, &p)) return 0;
    wsSetPageProp(ws, kPgaPattern, &p);
    return 1;
}
