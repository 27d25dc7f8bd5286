// Hands the page view what the fill-in engine adds to it
// (workspace/wsfillhooks.h).
#pragma once

// Installs the form's link text and display window queries; both programs
// call it at start-up.
void fisInstallWsHooks();
