// Hands the page view what object editing adds to it (workspace/wsedithooks.h).
#pragma once

// Installs the utility menu and the image fill option question; both
// programs call it at start-up.
void edInstallWsHooks();
