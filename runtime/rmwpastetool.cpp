// The runtime tool bar's Cut, Copy and Paste buttons.
#include "runtime/rmwpastetool.h"
#include "editor/txclip.h"
#include "runtime/rmwframe.h"

void rmwUpdatePasteTool() { rmwEnableTool(203, txCanPaste() != 0); }

void rmwSetEditTools(bool on)
{
    rmwEnableTool(201, on);
    rmwEnableTool(202, on);
    rmwUpdatePasteTool();
}
