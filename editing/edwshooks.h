// Hands the page view what object editing adds to it (workspace/wsedithooks.h).
#pragma once

// Installs the utility menu, the image fill option question and the clean-up
// of a discarded undo step; both programs call it at start-up.
void edInstallWsHooks();
