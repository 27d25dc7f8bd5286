// The typed command window: its table of words, the lookup of a line, the
// argument readers and the run of a line on the page view.
#include "editing/cmdwin.h"
#include <cmath>
#include <cstring>
#include <string>
#include "editing/cmdwinint.h"
#include "editing/selhit.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "workspace/wsview.h"

namespace {
const int kMsgSelectModeOnly = 893;
const int kMsgIncorrect = 944;
const int kCmdStatusRefresh = 910;
const int kCmdMergeText = 2204;
const int16_t kModeSelect = 2;
const int16_t kModeMultiSelect = 4;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
// A comma counts like a blank, also right after the command word, so "size 3,4" and "size,3,4"
// read alike.
bool isSeparator(char c) { return isBlank(c) || c == ','; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The line without leading and trailing blanks, CR and LF.
std::string trimmed(const char* text)
{
    std::string s = text ? text : "";
    const char* blanks = " \t\r\n";
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return std::string();
    const size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

// Line 0 of an edit window, never more than max characters.
std::string editLine(HWND edit, int max)
{
    if (!edit || !IsWindow(edit)) return std::string();
    // EM_GETLINE takes the buffer's size in its first word and copies no NUL.
    std::string buf(static_cast<size_t>(max) + 2, '\0');
    *reinterpret_cast<WORD*>(&buf[0]) = static_cast<WORD>(max);
    LRESULT n = SendMessageA(edit, EM_GETLINE, 0, reinterpret_cast<LPARAM>(&buf[0]));
    // The count is held within 0 to max, so the resize below can only shorten the buffer.
    if (n < 0) n = 0;
    if (n > max) n = max;
    buf.resize(static_cast<size_t>(n));
    return buf;
}

// Compares without case and over the whole length, so "size" does not match the row "sizex". A
// typed word of 16 or more characters is refused at once, since a name holds at most 15 and its
// NUL.
bool sameWord(const char* a, size_t n, const char* name)
{
    if (n >= sizeof(TypedCmd::name) || strlen(name) != n) return false;
    return _strnicmp(a, name, n) == 0;
}
}  // namespace

// Rows in their fixed order; aliases follow the word they share a number
// with, and this program's own words come last.
const TypedCmd TypedCmdTable[kTypedCmdCount + kTypedCmdExtraCount] = {
    {"insdwg", kTcInsDwg},
    {"entset_isc", kTcEntrySetItems},
    {"debug00", kTcDebugScroll},
    {"preview", kTcPreview},
    {"exportall", kTcExportAll},
    {"basepage", kTcBasePage},
    {"fgridstyle", kTcGridStyle},
    {"dispmngr", kTcDispMngr},
    {"cbcopysp", kTcCopySpecial},
    {"cbpastesp", kTcPasteSpecial},
    {"ret", kTcFocus},
    {"sizex", kTcSizeX},
    {"sizey", kTcSizeY},
    {"size", kTcSize},
    {"scale", kTcScale},
    {"xyscale", kTcXYScale},
    {"rot", kTcRotate},
    {"rotate", kTcRotate},
    {"move", kTcMove},
    {"movetobl", kTcMoveLeft},
    {"movetobt", kTcMoveTop},
    {"movetobr", kTcMoveRight},
    {"movetobb", kTcMoveBottom},
    {"movetobhc", kTcMoveHCentre},
    {"movetobvc", kTcMoveVCentre},
    {"movetobc", kTcMoveCentre},
    {"moveto", kTcMoveCentre},
    {"movetobtl", kTcMoveTopLeft},
    {"arc", kTcArc},
    {"zip2cell", kTcZipToCell},
    {"zc", kTcZipToCell},
    {"linecount", kTcLineCount},
    {"eval", kTcEval},
    {"flowobj", kTcFlowObj},
    {"shadowb", kTcShadowBlur},
    {"shadowedb", kTcShadowSoft},
    {"flow2curve", kTcFlowCurve},
    {"flow2nodes", kTcFlowNodes},
    {"mergetx", kTcMergeText},
    {"flow2np", kTcFlowNextPage},
    {"tx270", kTcVertical},
    {"vertx", kTcVertical},
    {"vtext", kTcVertical},
    {"fontweight", kTcFontWeight},
    {"cvt2verttx", kTcToVertical},
    {"cvt2horztx", kTcToHorizontal},
    {"help", kTcHelp},
    {"exit", kTcExit},
    {"gopagename", kTcGoPageName},
    {"gopagenum", kTcGoPageNum},
    {"close", kTcClose},
    {"gofirstpage", kTcFirstPage},
    {"first", kTcFirstPage},
    {"firstpage", kTcFirstPage},
    {"golastpage", kTcLastPage},
    {"last", kTcLastPage},
    {"lastpage", kTcLastPage},
    {"gonextpage", kTcNextPage},
    {"nextpage", kTcNextPage},
    {"goprevpage", kTcPrevPage},
    {"prevpage", kTcPrevPage},
    {"mergeqzc", kTcMergeQzc},
    {"openqzc", kTcOpenQzc},
    {"form_rtc", kTcFormRtc},
    {"deltemp", kTcDelTemp},
    {"lallcmnds", kTcSaveCommands},
    {"reload", kTcReload},
    {"stripallcmnds", kTcStripCommands},
    {"setcsl", kTcSetColSel},
    {"lineruler", kTcLineRuler},
    {"transparent", kTcTransparent},
    {"undopage", kTcUndoPage},
    {"undo", kTcUndo},
    {"duckhome", kTcDuckHome},
    {"selhome", kTcSelHome},
    {"acansel", kTcSelHome},
    {"acanhide", kTcHide},
    {"acanshow", kTcShow},
    {"acanspcl", kTcSpecial},
    {"acansafe", kTcSafe},
    {"acanhelp", kTcAcanHelp},
    {"syspw", kTcPresetPassword},
    {"o_tbprop", kTcTableProps},
    {"o_createtb", kTcCreateTable},
    {"txwin", kTcTextWindow},
    {"usrobj", kTcUserObjTool},
    {"anchor", kTcAnchor},
};
// The 87 rows of 18 bytes make 1566 bytes; padding in TypedCmd or a changed row count stops the
// build here.
static_assert(sizeof TypedCmdTable == (kTypedCmdCount + kTypedCmdExtraCount) * 18, "rows are packed");

uint16_t cmdWinLookup(const char* text, const char** rest)
{
    const char* p = text ? text : "";
    while (*p && isSeparator(*p)) ++p;
    const char* word = p;
    while (*p && !isSeparator(*p)) ++p;
    const size_t n = static_cast<size_t>(p - word);
    // Just one separator is skipped, so "size  3" leaves " 3"; the argument readers pass over
    // further ones. The pointer goes into the caller's text and lives no longer than that text.
    if (rest) *rest = *p ? p + 1 : p;
    if (!n) return 0;
    // Rows are tried in table order and the first match wins, so a second row with the same word
    // would never be reached.
    for (const TypedCmd& row : TypedCmdTable)
        if (sameWord(word, n, row.name)) return row.number;
    return 0;
}

// Scans the number by hand to find where it ends, then converts only that part. "-2.5cm" gives
// -2.5 with end at "cm"; ".5" and "5." are numbers too, while a lone sign or point is not.
double tcReadNumber(const char* text, const char** end)
{
    const char* p = text ? text : "";
    while (isBlank(*p)) ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (isDigit(*p)) ++p;
    bool any = p > digits;
    if (*p == '.') {
        const char* frac = ++p;
        while (isDigit(*p)) ++p;
        any = any || p > frac;
    }
    if (!any) {
        // With no digit found, end goes back to the start of the text, before the skipped blanks,
        // which tells a caller that nothing was read.
        if (end) *end = text ? text : "";
        return 0;
    }
    // An exponent counts only with at least one digit after it.
    if (*p == 'e' || *p == 'E') {
        // The exponent is looked at through a second pointer, so "2e+" gives 2 and leaves end at
        // the "e".
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (isDigit(*q)) {
            while (isDigit(*q)) ++q;
            p = q;
        }
    }
    // The copy keeps strtod from reading further than the scan did: "0x10" is 0 here, where strtod
    // alone would take it as hexadecimal 16.
    const std::string number(start, p);
    if (end) *end = p;
    const double v = strtod(number.c_str(), nullptr);
    // A number too large for a double, such as 1e999, becomes 0 instead of infinity.
    return std::isfinite(v) ? v : 0;
}

bool tcParseReals(const char* text, double* values, int n)
{
    const char* p = text ? text : "";
    for (int i = 0; i < n; ++i) {
        while (*p && isSeparator(*p)) ++p;
        // A missing value fails the call, but the values before it have already been stored. Text
        // beyond the n-th value is not looked at.
        if (!*p) return false;
        // A token that does not start with a number counts as 0 and does not fail: "12abc 5" gives
        // 12 and 5, "abc" gives 0. Callers that cannot take 0 must test for it.
        values[i] = tcReadNumber(p, nullptr);
        // The rest of the token, whatever it holds, goes with it.
        while (*p && !isSeparator(*p)) ++p;
    }
    return true;
}

bool tcParseXY(const char* text, int32_t* values, int n)
{
    if (n <= 0) return true;
    std::string buf(static_cast<size_t>(2 * n) * sizeof(double), '\0');
    double* reals = reinterpret_cast<double*>(&buf[0]);
    // All the reals are read before the first one is converted, so a line that is too short leaves
    // the caller's values untouched.
    if (!tcParseReals(text, reals, 2 * n)) return false;
    // For "2,3" the first value goes through the horizontal unit and the second through the
    // vertical one.
    for (int i = 0; i < 2 * n; ++i) values[i] = i % 2 == 0 ? unToPageX(reals[i]) : unToPageY(reals[i]);
    return true;
}

// Works on the magnitude and puts the sign back, so 2.5 gives 3 and -2.5 gives -3. Infinity and
// NaN give 0.
int32_t tcRoundHalfAway(double v)
{
    if (!std::isfinite(v)) return 0;
    const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    // The limits are tested before the cast, because casting a double outside the int32 range is
    // undefined in C++.
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(r);
}

int cmdWinReadLine(HWND ws, GmHandle sel, HWND edit)
{
    const std::string line = editLine(edit, kCmdWinLineMax);
    if (trimmed(line.c_str()).empty()) {
        SetFocus(ws);
        return 1;
    }
    return cmdWinRun(ws, sel, line.c_str());
}

// Checks the mode before anything runs, so immediate commands such as "exit" are held to select
// mode too. An unknown word has number 0 and, outside select mode, gets the mode message and not
// the one for an incorrect line.
int cmdWinRun(HWND ws, GmHandle sel, const char* text)
{
    const std::string line = trimmed(text);
    if (line.empty()) {
        SetFocus(ws);
        return 1;
    }
    const uint16_t number = cmdWinLookup(line.c_str(), nullptr);
    const int16_t mode = wsGetMode(ws);
    // Merging works on several texts, so it is the one command that asks for multiple-select mode
    // instead of select mode.
    if (number == kTcMergeText) {
        if (mode != kModeMultiSelect) {
            msgError(ws, "Use multiple-select to select the text objects to merge before issuing the text merge "
                         "command.");
            return 0;
        }
    } else if (mode != kModeSelect) {
        msgMessageId(ws, kMsgSelectModeOnly, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    return cmdWinExec(ws, sel, line.c_str());
}

// Sorts the line into three paths: immediate commands, the text merge, and object commands. Only
// the last records an undo step, and it needs an editable selection.
int cmdWinExec(HWND ws, GmHandle sel, const char* text)
{
    const char* rest = "";
    const uint16_t number = cmdWinLookup(text, &rest);
    // Tested ahead of the selection, since these commands must also run with nothing selected or
    // with a locked object.
    if (cmdWinIsImmediate(number)) return cmdWinImmediate(ws, sel, number, rest);
    if (number == kTcMergeText) {
        // In multiple selection there is no single selected object.
        if (sel) return 0;
        PostMessageA(ws, WM_COMMAND, kCmdMergeText, 0);
        return 1;
    }
    // Without a selection an object command does nothing and still counts as success; an unknown
    // word ends here in the same way.
    if (!sel) return 1;
    if (!obIsEditable(ws, sel)) {
        // Numbers without a verb are refused silently on a locked object.
        if (const char* verb = cmdWinLockedVerb(number)) selLockedMessage(ws, verb);
        return 1;
    }
    // The step must be recorded before cmdWinObject changes the object; if that fails, the object
    // is left alone.
    if (!udRecordDelete(ws, sel)) {
        msgBeep();
        return 0;
    }
    selRedrawObj(ws, sel);
    const int ok = cmdWinObject(ws, sel, number, rest);
    if (!ok) {
        // The handler refused the line, for example "sizex" without a value or an unknown word, so
        // the step just recorded is dropped before the message appears.
        udClear(ws);
        msgMessageId(ws, kMsgIncorrect, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // The command may have put another record in the object's place; the
    // handles follow the new shape.
    if (GmHandle now = wsGetSelObj(ws)) {
        selSetCurrentEx(ws, now, true);
        selRedrawObj(ws, now);
    }
    // Posted, so the status refresh runs only after this call has finished with the object.
    PostMessageA(ws, WM_COMMAND, kCmdStatusRefresh, 0);
    wsSetModified(ws);
    return 1;
}

int cmdWinFrameReadLine(HWND frame, HWND edit)
{
    const std::string line = editLine(edit, kCmdWinFrameLineMax);
    return cmdWinFrameRun(frame, line.c_str());
}

int cmdWinFrameRun(HWND frame, const char* text)
{
    std::string line = trimmed(text);
    // Callers may pass longer text than the edit reader does. The cut at 260 characters can leave
    // a blank at the end, hence the second trim.
    if (line.size() > kCmdWinFrameLineMax) line = trimmed(line.substr(0, kCmdWinFrameLineMax).c_str());
    const char* rest = "";
    const uint16_t number = cmdWinLookup(line.c_str(), &rest);
    // Other words, known or not, answer 0 without a message, as they need a page view.
    switch (number) {
    case kTcSelHome:
    case kTcEval:
    case kTcDuckHome:
    case kTcPresetPassword: return cmdWinFrameCommand(frame, number, rest);
    default: return 0;
    }
}
