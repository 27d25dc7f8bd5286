// Text-merge batch files: plain text, one runtime command a line, run
// without a user; a debug window ("Zolt Batch Debug") echoes the lines and
// the results when the file asks for it.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/gm.h"

// Result codes of a run besides the text merge's own (-2 ... -9).
enum : int16_t { kBatOk = 0, kBatNoMemory = -15, kBatCannotOpen = -17, kBatMissing = -18, kBatUnknown = -3 };
// The longest line a batch file may hold (its line end not counted).
enum { kBatLineMax = 1023 };

// Runs the file; 0 when every command succeeded, else the first failure's
// code (-15 after a memory failure, which ends the run), -18 when the file
// does not exist, -17 when it cannot be read.
int16_t batRunFile(HWND frame, const char* path);

// The text merge's error reporting in a batch: into the debug window (when
// open) while option 1 is set, else an error box.
void batReportError(HWND window, const char* text);
bool batGetErrFlag();
bool batGetExecFlag();
// The name copied unchanged (a new block; batch files have no folder of
// their own); none for no name.
GmHandle batResolvePath(const char* name);
void batClearOptions();
// "errmsg_optn" and "exec_optn": *error becomes 0; the option is set when
// the argument is an integer equal to 0, else cleared.
void batSetErrFlag(HWND frame, const char* arg, int16_t* error);
void batSetExecFlag(HWND frame, const char* arg, int16_t* error);
// The debug window, made on first use for the frame (it outlives the run).
HWND batOpenDebugWin(HWND frame);
HWND batDebugWindow();
bool batIsBatchCmd(int16_t id);
// Commands of the other tables in a batch: nothing runs; 0.
int batOtherCmd(HWND frame, int16_t id, const char* arg, int16_t* error);

// ---- Window-free parts ----
struct BatLine {
    std::string text;   // blanks, CR and LF trimmed at both ends
    bool tooLong;       // longer than kBatLineMax: skipped whole
};
// The lines of a file's bytes, split at LF.
std::vector<BatLine> batSplitLines(const char* bytes, size_t n);
// "\r\n   *Error code = [%d]" and the code's text and "\r\n", or "   OK\r\n".
std::string batResultText(int16_t code, const char* codeText);
// Whether an option argument sets its option: an integer equal to 0.
bool batArgSetsOption(const char* arg);
