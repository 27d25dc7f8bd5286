// Conditions and message boxes: the if family runs a command or a nested
// script when its test holds; msg asks the user and keeps the answer for
// ifok, ifcancel, ifyes and ifno.
#include <cmath>
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibeqerr.h"
#include "foundation/msg.h"
#include "foundation/opt.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdfieldcmds.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdlookup.h"
#include "workspace/wsview.h"

namespace {
// Decides whether a script goes on, and asks the user questions that later commands can test.
// rcmdConditionCommand picks the handler by command id. A test that holds passes its text on in
// one of two ways: runCondLine sends it through the dispatcher as one command, and runNested
// starts it as a script of the current box. A message box leaves its answer with the page, where
// ifAnswer compares it, so msg must run before the tests of its answer.
enum : int16_t {
    kIdIf = 20351,
    kIdIfBlank = 20354,
    kIdIfFieldBlank = 20355,
    kIdIfNotBlank = 20356,
    kIdIfFieldNotBlank = 20357,
    kIdMsg = 20500,
    kIdIfOk = 20511,
    kIdIfCancel = 20512,
    kIdIfYes = 20513,
    kIdIfNo = 20514,
    kIdIfChanged = 22402,
    kIdIfNotChanged = 22403,
};
// The result codes of ibEvalQuiet that ifCommand tells apart; any other code counts as a failed
// evaluation.
enum { kMsgNotLogical = 6022, kEqNoValue = -34, kEqNumber = 0, kEqTruth = 1 };
const char kIfError[] = "Error processing if command:\r\n";

// Text of blanks alone gives an empty string. Once a first character is found, a last one must
// exist too, so the length needs no further check.
std::string trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Runs the text as one command line through the dispatcher.
int16_t runCondLine(const RcmdCall& c, const std::string& line)
{
    // An empty command counts as done, so a test with nothing behind it is no failure.
    if (line.empty()) return kRcmdDone;
    // The dispatcher takes a writable buffer, and the caller's string must stay as it is.
    std::string copy = line;
    return rcmdDispatch(c.page, c.source, &copy[0], c.base);
}

// Runs the text as a nested script owned by the current box.
int16_t runNested(HWND w, const std::string& text)
{
    // The block passes to rcmdRunScript and is not freed here.
    GmHandle h = gmFromStr(text.c_str());
    if (!h) return kRcmdFailed;
    return rcmdRunScript(w, fisCurBox(w), h);
}

// Adding n to i, instead of subtracting it from the size, keeps the unsigned bound right when s is
// shorter than the text sought.
size_t findCaseBlind(const std::string& s, const char* what)
{
    const size_t n = strlen(what);
    for (size_t i = 0; i + n <= s.size(); ++i)
        if (_strnicmp(s.c_str() + i, what, n) == 0) return i;
    return std::string::npos;
}

// Takes "(condition) command (else command)". For "(a > b) beep (else repl x 1)" the tail is split
// off first, leaving "(a > b) beep"; the matching parenthesis then separates the condition "a > b"
// from "beep". The result of the command that runs is not passed on.
int16_t ifCommand(const RcmdCall& c)
{
    std::string text = trim(c.arg ? c.arg : "");
    if (text.empty()) return kRcmdDone;
    std::string elseCommand;
    if (text.back() == ')') {
        // The last opening parenthesis starts the else part, so an else command holds none of its
        // own. A closing group without "else " stays in the text.
        const size_t open = text.rfind('(');
        const std::string part = text.substr(open + 1, text.size() - open - 2);
        const size_t at = findCaseBlind(part, "else ");
        if (at != std::string::npos) {
            elseCommand = trim(part.substr(at + 5));
            text = trim(text.substr(0, open));
        }
    }
    const size_t open = text.find('(');
    if (open == std::string::npos) return kRcmdFailed;
    int depth = 0;
    size_t close = std::string::npos;
    // Counting the depth keeps inner pairs in the condition: "((a) > 1) beep" closes at the second
    // ")".
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        else if (text[i] == ')' && --depth == 0) {
            close = i;
            break;
        }
    }
    if (close == std::string::npos) {
        msgError(c.page, (std::string(kIfError) + text.substr(open + 1)).c_str());
        return kRcmdFailed;
    }
    const std::string condition = trim(text.substr(open + 1, close - open - 1));
    const std::string then = trim(text.substr(close + 1));
    const char* word = condition.c_str() + strspn(condition.c_str(), " (");
    const RcmdEntry* row = rcmdConditionRow();
    double value = 0;
    // One condition is answered here and not by the evaluator: the name in the table's row,
    // followed by nothing but closing parentheses. It is true while the page has no record name. A
    // longer expression that begins with that name is evaluated as usual.
    if (row && _strnicmp(word, row->name, strlen(row->name)) == 0 &&
        trim(std::string(word + strlen(row->name))).find_first_not_of(')') == std::string::npos) {
        value = fisHasRecordName(c.page) ? 0 : 1;
    } else {
        const int code = ibEvalQuiet(c.page, c.source, condition.c_str(), &value);
        // Without a value neither command runs, not even the else one.
        if (code == kEqNoValue) return kRcmdDone;
        if (code == kEqNumber) {
            msgErrorId(c.page, kMsgNotLogical);
            return kRcmdFailed;
        }
        if (code != kEqTruth) {
            msgError(c.page, (std::string(kIfError) + condition).c_str());
            return kRcmdFailed;
        }
    }
    // The finite check comes first because rounding an infinity or a NaN has no defined result.
    // 0.6 rounds to 1 and holds, while 1.5 rounds to 2 and takes the else command.
    if (std::isfinite(value) && std::llround(value) == 1) {
        if (!then.empty()) runCondLine(c, then);
    } else if (!elseCommand.empty()) {
        runCondLine(c, elseCommand);
    }
    return kRcmdDone;
}

bool bufferBlank(HWND w) { return fisGetCmdBuffer(w, nullptr) == nullptr; }

// iffldblank, iffldnotblank: the field's value decides.
int16_t ifField(const RcmdCall& c, bool wantBlank)
{
    int16_t page;
    InputBoxRec box;
    const char* rest = nullptr;
    // The field's name comes first in the argument; what follows it is the script to run.
    if (!rcmdFindBox(c.page, c.arg, nullptr, &page, &box, &rest)) return kRcmdFailed;
    const std::string script = trim(rest ? rest : "");
    if (script.empty()) return kRcmdFailed;
    InputBoxRec* b = ibLockPageBox(c.page, page, box.index);
    // Stays true if the box cannot be locked, so such a field counts as blank.
    bool blank = true;
    if (b) {
        // An empty text counts as no value, as the user sees it.
        blank = !b->value || (valKind(b->value) == kValText && valLength(b->value) <= 1);
        // A longer block can still begin with the terminator. Two bytes are enough to fetch the
        // first character and look.
        if (!blank && valKind(b->value) == kValText) {
            char first[2] = "";
            valCopyText(b->value, first, sizeof first);
            blank = first[0] == '\0';
        }
        ibUnlockPageBoxes(c.page, page);
    }
    // A test that does not hold returns failure here, unlike in ifAnswer and ifTrue. The box is
    // already unlocked when the script starts.
    if (blank != wantBlank) return kRcmdFailed;
    return runNested(c.page, script);
}

int16_t ifAnswer(const RcmdCall& c, int16_t want)
{
    if (fisGetDialogAnswer(c.page) != want) return kRcmdDone;
    return runCondLine(c, trim(c.arg ? c.arg : ""));
}

// ifcc, ifcnc: a false test is no failure.
int16_t ifTrue(const RcmdCall& c, bool holds) { return holds ? runCondLine(c, trim(c.arg ? c.arg : "")) : int16_t(kRcmdDone); }

// The codes must match those rcmdConditionCommand passes to ifAnswer. Cancel is -1 and No is -2,
// so a box with Yes, No and Cancel keeps them apart.
int16_t answerOf(int button)
{
    switch (button) {
    case IDOK: return 1;
    case IDCANCEL: return -1;
    case IDYES: return 2;
    case IDNO: return -2;
    default: return 0;
    }
}

int16_t msgCommand(const RcmdCall& c)
{
    // Cleared first, so a msg that fails or shows no box leaves no earlier answer to be tested.
    fisSetDialogAnswer(c.page, 0);
    if (!c.arg || trim(c.arg).empty()) return kRcmdFailed;
    // The order must match the names below, since these values index the table.
    enum { kOc, kYn, kYnc, kCtc, kCb, kRows };
    OptEntry table[kRows] = {};
    const char* names[kRows] = {"OC", "YN", "YNC", "CTC", "CB"};
    for (int i = 0; i < kRows; ++i) strcpy(table[i].name, names[i]);
    std::string arg = c.arg;
    int16_t found = 0, error = 0;
    char* rest = optParse(&arg[0], table, kRows, &found, &error);
    // Only the found flags are read from here on, so the parameters can go at once.
    optFreeParams(table, kRows);
    if (error) {
        rcmdReportError(c.page, "Syntax error in msg command.", nullptr);
        return kRcmdFailed;
    }
    std::string text = rest ? rest : "";
    if (table[kCtc].found) {
        if (!rcmdJoinParts(c.page, text.c_str(), &text)) return kRcmdDone;
    } else if (table[kCb].found) {
        GmHandle t = rcmdBufferTextCopy(c.page);
        if (!t) return kRcmdDone;
        {
            GmLock<char> p(t);
            text = p.get();
        }
        gmFree(t);
    }
    unsigned type = MB_OK | MB_ICONINFORMATION;
    // If several button options are given, the first in this order wins.
    if (table[kOc].found) type = MB_OKCANCEL | MB_ICONQUESTION;
    else if (table[kYn].found) type = MB_YESNO | MB_ICONQUESTION;
    else if (table[kYnc].found) type = MB_YESNOCANCEL | MB_ICONQUESTION;
    const HWND owner = c.page ? c.page : c.frame;
    const int button = msgMessage(owner, text.c_str(), type);
    // The page may be closed while the box waits, and then there is nowhere to keep the answer.
    if (c.page && !IsWindow(c.page)) return kRcmdDone;
    fisSetDialogAnswer(c.page, answerOf(button));
    return kRcmdDone;
}
}  // namespace

int16_t rcmdConditionCommand(const RcmdCall& c)
{
    switch (c.id) {
    case kIdMsg: return msgCommand(c);
    case kIdIf: return ifCommand(c);
    case kIdIfOk: return ifAnswer(c, 1);
    case kIdIfCancel: return ifAnswer(c, -1);
    case kIdIfYes: return ifAnswer(c, 2);
    case kIdIfNo: return ifAnswer(c, -2);
    case kIdIfChanged: return ifTrue(c, wsIsModified(c.page));
    case kIdIfNotChanged: return ifTrue(c, !wsIsModified(c.page));
    case kIdIfBlank: return bufferBlank(c.page) ? runNested(c.page, trim(c.arg ? c.arg : "")) : int16_t(kRcmdFailed);
    case kIdIfNotBlank: return bufferBlank(c.page) ? int16_t(kRcmdFailed) : runNested(c.page, trim(c.arg ? c.arg : ""));
    case kIdIfFieldBlank: return ifField(c, true);
    case kIdIfFieldNotBlank: return ifField(c, false);
    default: return kRcmdFailed;
    }
}
