// Thin version: no page templates are offered until the template chooser lands.
#include "designer/mwpage.h"

GmHandle pageTemplateDlg(HWND, int* kind)
{
    if (kind) *kind = 0;
    return nullptr;
}
