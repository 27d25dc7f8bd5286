// What the fill-in engine adds to the page view, installed by fillin at
// start-up (fisInstallWsHooks): the form's database link and the display
// window its data options ask for. With no table, or a null entry, the page
// view takes the path of a form without data options: no link text, no
// display flags, the top-left alignment.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

struct WsFillHooks {
    // A copy of the form's database link text (new block), none without one.
    GmHandle (*linkText)(GmHandle form);
    // The display flags of the form's data options (0x04, 0x08, 0x10, 0x20,
    // 0x40 ask for a window fitted to the page).
    uint32_t (*displayFlags)(GmHandle form);
    // The alignment code of a sized display window within the frame's client
    // area (rcAlignWithin codes).
    int16_t (*displayAlign)(GmHandle form);
};

// Keeps a copy of the table; null removes it.
void wsSetFillHooks(const WsFillHooks* hooks);

// The calls through the table.
GmHandle wsFillLinkText(GmHandle form);
uint32_t wsFillDisplayFlags(GmHandle form);
int16_t wsFillDisplayAlign(GmHandle form);
