// The picture effect dialogs of the Bitmap menu: each runs its dialog on the
// selected bitmap object and answers the dialog's result (0: nothing done).
#pragma once
#include <windows.h>
#include "foundation/gm.h"

int imgColorCommand(HWND ws, GmHandle obj);
int imgEffectsCommand(HWND ws, GmHandle obj);
int imgSoftenCommand(HWND ws, GmHandle obj);
int imgNoiseCommand(HWND ws, GmHandle obj);
int imgOilCommand(HWND ws, GmHandle obj);
