// Running one command line: the word is looked up, the full-screen rule is
// applied, and the command's handler runs, or a menu command goes to the
// page window or the main frame. Answers the result code (rcmdlines.h).
#pragma once
#include <windows.h>
#include <cstdint>

// What a handler is given.
struct RcmdCall {
    HWND frame;         // the main frame
    HWND page;          // the page window; null for a text without one
    char* arg;          // the text after the command word; null when none
    int16_t source;     // the box or object that owns the script; -1
    const char* base;   // folder of relative file names
    int16_t id;         // the command id
    const char* word;   // the command word as written
};
typedef int16_t (*RcmdHandler)(const RcmdCall& call);

// Runs the line (edited in place) on the page window (null: without one).
int16_t rcmdDispatch(HWND page, int16_t source, char* line, const char* base);

// The handler of a command id, and whether it needs a page window
// (without one such a command answers 1); null for an id without a row.
RcmdHandler rcmdHandlerOf(int16_t id, bool* needsPage);
// The same for the few commands that act differently without a window.
RcmdHandler rcmdNoWindowHandlerOf(int16_t id);
