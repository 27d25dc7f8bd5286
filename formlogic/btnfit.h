// A button sized to its picture.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// When the button has a picture file (resolved against the form's folder of
// the page view) whose pixel size can be read, that size in page units at
// 100 % becomes the button's size around its old centre and the label is
// wrapped again. True when the button was resized.
bool btnFitPicture(HWND ws, GmHandle button);
