// The runtime's option word as the page painting and the fill-in engine
// read it (the environment record's option word; the design program gives
// some bits other meanings). Shared code reaches the runtime options only
// through this header.
#pragma once

enum : unsigned {
    kEnvRtHighlightFields = 0x2,
    kEnvRtNoConfirmPrograms = 0x4,
    kEnvRtDebugWindow = 0x8,
    kEnvRt3dHighlight = 0x10,
    kEnvRtNoPageBorder = 0x20,
    kEnvRtHighlightMargin = 0x40,
    kEnvRtSizedDisplay = 0x80,
    kEnvRtNoAskAfterLast = 0x400,
    kEnvRtDropDownLists = 0x800,
    kEnvRtHighlightRequired = 0x1000,
    kEnvRtDropDownRetrieve = 0x4000,
};

bool envIsHighlightFields();
bool envIs3dHighlight();
bool envDrawPageBorder();      // true when bit 0x20 is clear
bool envHighlightMargin();
bool envHighlightRequired();
// "Ask for confirmation before executing system command or program": true
// when bit 0x4 is clear.
bool envConfirmPrograms();
bool envShowDebugWindow();
// Whether page windows are sized to their page (bit 0x80).
bool envSizedDisplay();
// The view origin code bit 0x80 ("Top-Left Margin") stands for: 2 when set,
// else 0.
int envOriginCode();
// "Ask for action after finishing the last entry": true when bit 0x400 is clear.
bool envAskAfterLastEntry();
// Sets bit 0x400 to the opposite of the flag: asking on clears it.
void envSetAskAtLastEntry(bool ask);
bool envDropDownLists();
// "Use drop-down (instead of dialog) for retrieving records".
bool envDropDownRetrieve();
