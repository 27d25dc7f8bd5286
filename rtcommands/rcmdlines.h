// The line loop's pieces of the script executor: cutting a script into
// lines, what each result code makes the loop do, and the redirected lines
// handed over to a window that a command opens.
#pragma once
#include <cstdint>
#include <string>

// The result codes of the commands.
enum : int16_t {
    kRcmdFailed = 0,
    kRcmdDone = 1,
    kRcmdPageTurn = 2,
    kRcmdFocusMoved = 3,
    kRcmdWindowClosed = 4,
    kRcmdNotLoaded = 5,
    kRcmdNoWindow = 6,
    kRcmdMrfFailed = 7,
    kRcmdFailed8 = 8,
    kRcmdUnavailable = 9,
    kRcmdEnd = 10,
    kRcmdOpening = 11,
    kRcmdNoTarget = 12,
    kRcmdExit = 13,
};

// What the loop does after a line.
enum RcmdStep { kRcmdGoOn, kRcmdStop, kRcmdHandOver };

// True for the codes that count as a failed line (0, 7, 8).
bool rcmdIsFailure(int16_t code);
// The step for a code: inWindow for a script on a page window, false for a
// text without one; stopOnFailure is the line's "-EIFF" option.
RcmdStep rcmdStepFor(int16_t code, bool inWindow, bool stopOnFailure);

// The next line of text from *pos on: cut at the next carriage return,
// trimmed of blanks and line feeds at both ends (withoutWindow: of blanks,
// carriage returns and line feeds too); empty lines are passed over.
// false when no line is left; *pos moves past the line.
bool rcmdNextLine(const std::string& text, size_t* pos, bool withoutWindow, std::string* line);
// A script's hand-over: of the lines from pos on, each containing ">" gives
// the text after its first ">" (trimmed of blanks and line feeds); joined
// with "\r\n". Lines without ">" are dropped.
std::string rcmdCollectScriptHandOver(const std::string& text, size_t pos);
// A text's hand-over: the lines from *pos on that begin with ">" (after
// blanks) give the text after it, trimmed; the first other line ends the
// collection and *pos is left at its start.
std::string rcmdCollectTextHandOver(const std::string& text, size_t* pos);
