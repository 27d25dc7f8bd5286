// Developer mode of the runtime, decided once at start-up.
#pragma once

// The marker test of the runtime (appHasDevMarker with the runtime's marker
// name); stores and answers the flag for the run.
int rtDevModeCheck();
int rtIsDevMode();
