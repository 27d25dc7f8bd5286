// The runtime's Environment sheet (frame command 656 "&Environment..."): the
// option word's presentation bits, the scroll style, smooth text and the
// workspace background, on three pages "Option", "Page" and "Background".
#pragma once
#include <windows.h>
#include <cstdint>

// Control ids of the pages (resources/dialogs/rtenv.rc).
enum : int16_t {
    // "kzoprenv" (Option)
    kEnvSmooth = 1001,          // "Smooth font edge"
    kEnvHighlight = 1002,       // "Highlight Fields" (0x2)
    kEnvRedDotted = 1003,       // "Red Dotted Lines (Default)"
    kEnv3dLook = 1004,          // "3D Look" (0x10)
    kEnvConfirm = 1005,         // confirmation of system commands (0x4 clear)
    kEnvDebug = 1006,           // "Show Debug Window" (0x8)
    kEnvAskLast = 1007,         // "Ask for action after finishing the last entry" (0x400 clear)
    kEnvDropList = 1008,        // "Use drop-down for list selection" (0x800)
    kEnvRequired = 1009,        // "Highlight the required fields" (0x1000)
    kEnvDropRetrieve = 1010,    // drop-down for retrieving records (0x4000)
    // "ws" (Page)
    kEnvPageOrigin = 1101,      // "Page Origin"
    kEnvTopLeft = 1102,         // "Top-Left Margin" (0x80)
    kEnvMargin = 1103,          // "Highlight Page Margin" (0x40)
    kEnvBorder = 1104,          // "Draw Page Border" (0x20 clear)
    kEnvSingle = 1105,          // scroll style 0
    kEnvContinuous = 1106,      // scroll style 2
    // "wsbc" (Background): the radios run from Custom (style -1) to Windows
    // System Preference (style 5) in style order.
    kEnvBkCustom = 1201,
    kEnvBkWhite = 1202,
    kEnvBkLightGray = 1203,
    kEnvBkGray = 1204,
    kEnvBkBlue = 1205,
    kEnvBkBlack = 1206,
    kEnvBkSystem = 1207,
    kEnvBkSample = 1210,        // owner-drawn button showing the colour
    kEnvBkChoose = 1211,        // "Select Custom Color..."
};

// The text asked before the confirmation of system commands is turned off.
enum { kEnvTextConfirmOff = 6095 };

// What the Option page's controls say.
struct EnvOptionTicks {
    bool highlight, confirm, debug, look3d, askLast, dropList, required, dropRetrieve;
};

// The option word with the Option page's eight bits set from its ticks and
// every other bit as it was; "3D Look" counts only with "Highlight Fields".
uint16_t rmwEnvOptionWord(uint16_t old, const EnvOptionTicks& t);
// The option word with the Page page's three bits set.
uint16_t rmwEnvPageWord(uint16_t old, bool topLeft, bool highlightMargin, bool drawBorder);

// Shows the sheet; OK stores what the opened pages say and applies it to
// the page window (the active one when none is given) and every document.
// 1 on OK, 0 on Cancel.
int rmwEnvironmentSheet(HWND frame, HWND view = nullptr);
