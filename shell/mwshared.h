// Start-up pieces both programs share.
#pragma once
#include <windows.h>

// The page-view class of this program: "vxqz_ws" or, in the runtime, "vxkz_ws".
const char* mwViewClass();
// The popup page window class "qz_pgwin" and the page views' forms for
// form-relative file names; false when the class could not be registered.
bool mwStartPageServices(HINSTANCE inst);
