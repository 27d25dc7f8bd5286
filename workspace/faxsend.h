// Faxing a page view's document through the fax port (foundation/fax.h).
#pragma once
#include <windows.h>

// Text 926 while no port is set up; otherwise the port takes the stored
// printer's place for one job ("faxsel2" unless noDialog). True when the
// job ran; the stored printer is the user's again afterwards.
bool faxSendPages(HWND doc, bool noDialog);
