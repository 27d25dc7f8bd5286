// The vertical-font step through the font chooser.
#include "editing/vfontthin.h"
#include <cstdint>
#include "foundation/fnt.h"

bool edVerticalFontDlg(HWND owner, LOGFONTA* lf)
{
    int32_t changed = 0;
    return lf && fntChooseVerticalFont(owner, lf, &changed);
}
