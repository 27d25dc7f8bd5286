// A script posted to the page window to run later (a deferred script
// block): list items and buttons hand their commands over this way.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
// A deferred script block: the box the script runs for and its text.
struct IbDeferredScript {
    int16_t box;
    GmHandle text;
};
#pragma pack(pop)
static_assert(sizeof(IbDeferredScript) == 6, "deferred script block is 6 bytes");

// A new block holding a copy of the text (the caller frees it with
// ibFreeDeferredScript unless it was posted); none without memory.
GmHandle ibDeferScript(int16_t box, const char* text);
void ibFreeDeferredScript(GmHandle block);
// Posts WM_COMMAND 9207 with the block, which the message then owns; a
// block that cannot be posted is freed. True when posted.
bool ibPostScript(HWND w, GmHandle block);
// On WM_COMMAND 9207: hands the block's text to the script hook for its box
// and frees the block; the hook's result. Only a block that ibPostScript
// posted and that has not run yet is taken: anything else that arrives
// with the command (0 included) is left alone and answers 0.
int ibRunDeferredScript(HWND w, GmHandle block);
// True while the block waits in a queue for its run.
bool ibIsPostedScript(GmHandle block);
