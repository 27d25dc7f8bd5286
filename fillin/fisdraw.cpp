// The fill-in engine's part of page drawing.
#include "fillin/fisdraw.h"
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "model/pgdraw.h"

// Connects page drawing to the fill-in engine: the form log decides on the base page, the
// runtime's hook draws the values.
bool fisPrintsBase(HWND window, GmHandle) { return fisLogShowsBase(window); }

void fisDrawValues(HWND window, HDC dc, GmHandle page, int index)
{
    fisHooks().rwsDrawBoxValues(window, dc, page, index, nullptr);
}

void fisInstallDrawHooks() { pgSetFillInHooks(fisPrintsBase, fisDrawValues); }
