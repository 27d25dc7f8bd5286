// The typed command window of the design program: the table of command
// words, the lookup of a typed line, its run on the active page view (or on
// the frame when no document is open), the argument readers, and the module
// state the frame commands keep (the home page).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

// The command numbers are the window's own; they are no menu ids.
enum : uint16_t {
    kTcInsDwg = 20090, kTcEntrySetItems = 20091, kTcDebugScroll = 20192, kTcPreview = 20193,
    kTcExportAll = 20194, kTcBasePage = 20195, kTcGridStyle = 20196, kTcDispMngr = 20197,
    kTcCopySpecial = 20198, kTcPasteSpecial = 20199, kTcFocus = 20203, kTcSizeX = 20207,
    kTcSizeY = 20208, kTcSize = 20210, kTcScale = 20211, kTcXYScale = 20212, kTcRotate = 20213,
    kTcMove = 20219, kTcMoveLeft = 20220, kTcMoveTop = 20221, kTcMoveRight = 20222,
    kTcMoveBottom = 20223, kTcMoveHCentre = 20224, kTcMoveVCentre = 20225, kTcMoveCentre = 20226,
    kTcMoveTopLeft = 20227, kTcArc = 20230, kTcZipToCell = 20231, kTcLineCount = 20232,
    kTcEval = 20240, kTcFlowObj = 20269, kTcShadowBlur = 20270, kTcShadowSoft = 20271,
    kTcFlowCurve = 20272, kTcFlowNodes = 20273, kTcMergeText = 20274, kTcFlowNextPage = 20275,
    kTcVertical = 20276, kTcFontWeight = 20277, kTcToVertical = 20278, kTcToHorizontal = 20279,
    kTcHelp = 20299, kTcExit = 20406, kTcGoPageName = 20458, kTcGoPageNum = 20459,
    kTcClose = 20461, kTcFirstPage = 20470, kTcLastPage = 20471, kTcNextPage = 20472,
    kTcPrevPage = 20473, kTcMergeQzc = 20474, kTcOpenQzc = 20475, kTcFormRtc = 20476,
    kTcDelTemp = 20477, kTcSaveCommands = 20478, kTcReload = 20505, kTcStripCommands = 20520,
    kTcSetColSel = 20540, kTcLineRuler = 20550, kTcTransparent = 20551, kTcUndoPage = 20998,
    kTcUndo = 20999, kTcDuckHome = 30000, kTcSelHome = 30001, kTcHide = 30002, kTcShow = 30003,
    kTcSpecial = 30004, kTcSafe = 30005, kTcAcanHelp = 30006, kTcPresetPassword = 30009,
    kTcTableProps = 30897, kTcCreateTable = 30983, kTcTextWindow = 31800,
    // Words of this program beyond the fixed table: the user-object drawing
    // tool and an anchor on the selected object.
    kTcUserObjTool = 31801, kTcAnchor = 31802,
};

#pragma pack(push, 1)
struct TypedCmd {
    char name[16];   // NUL-padded, at most 15 characters
    uint16_t number;
};
#pragma pack(pop)
static_assert(sizeof(TypedCmd) == 18, "a command word row is 18 bytes");
static_assert(offsetof(TypedCmd, number) == 16, "the number follows the word");

enum { kTypedCmdCount = 85, kTypedCmdExtraCount = 2 };
// The fixed table (kTypedCmdCount rows) followed by this program's own
// words (kTypedCmdExtraCount rows).
extern const TypedCmd TypedCmdTable[kTypedCmdCount + kTypedCmdExtraCount];

// The longest line read from the window: with a document, and without one.
enum { kCmdWinLineMax = 520, kCmdWinFrameLineMax = 260 };

// The number of the line's first word (0 when it is not in the table); rest
// (may be null) receives the text after the one blank or comma that ended
// the word, empty when the word was the whole line.
uint16_t cmdWinLookup(const char* text, const char** rest);

// Command 920 at the page view: line 0 of the edit window, at most
// kCmdWinLineMax characters; an empty line gives the view the focus. 1 on
// success.
int cmdWinReadLine(HWND ws, GmHandle sel, HWND edit);
// One typed line: trimmed, checked against the view's edit mode, then run.
int cmdWinRun(HWND ws, GmHandle sel, const char* text);
// Runs a trimmed line: immediate commands at once, object commands on an
// editable selection inside an undo step. 1 on success, 0 on failure.
int cmdWinExec(HWND ws, GmHandle sel, const char* text);

// Without a document: line 0 of the edit window (at most
// kCmdWinFrameLineMax characters), and a line run on the frame; only
// "selhome", "acansel", "eval", "duckhome" and "syspw" act.
int cmdWinFrameReadLine(HWND frame, HWND edit);
int cmdWinFrameRun(HWND frame, const char* text);

// Argument readers. One value: a decimal number with optional sign,
// fraction and exponent after leading blanks, read up to the first
// character that cannot belong to it; 0 when the text starts otherwise.
double tcReadNumber(const char* text, const char** end);
// n values separated by blanks or commas; false when one is missing.
bool tcParseReals(const char* text, double* values, int n);
// 2n values: even positions horizontal, odd ones vertical, in the display
// unit, turned into page units.
bool tcParseXY(const char* text, int32_t* values, int n);
// Rounded half away from zero, limited to the int32 range.
int32_t tcRoundHalfAway(double v);

// The home page (a form path kept in memory for this run); empty for none.
void cmdWinGetHomePage(char* out, size_t size);
void cmdWinSetHomePage(const char* path);
