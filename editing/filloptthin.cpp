// The Image Fill Option question, answered Cancel for now.
#include "editing/filloptthin.h"

bool dlgImageFillOption(HWND owner, int flags, int16_t* option)
{
    (void)owner;
    (void)flags;
    (void)option;
    return false;
}
