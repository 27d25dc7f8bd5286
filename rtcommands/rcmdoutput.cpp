// Output commands: printing the form or a database, writing the form as a
// report file, navigation projects, web addresses and the document window.
#include "rtcommands/rcmdoutput.h"
#include <windows.h>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fiserror.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "foundation/gm.h"
#include "foundation/msg.h"
#include "foundation/mwrec.h"
#include "foundation/opt.h"
#include "foundation/valtext.h"
#include "foundation/wnd.h"
#include "foundation/flpath.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdhost.h"
#include "rtcommands/rcmdlines.h"
#include "rtdatabase/rcddb.h"
#include "workspace/drvcmd.h"
#include "workspace/prnrun.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Command ids that rcmdOutputCommand switches on. kIdUrl and kIdHttp share doUrl, kIdSaveAs and
// kIdSaveAsRp share doSaveAs, and the two Ws ids differ only in the flag given to EnableWindow.
enum : int16_t {
    kIdUrl = 20408, kIdHttp = 20411, kIdPrint = 20462, kIdSaveAsRp = 20484, kIdPrintAll = 20485,
    kIdPrintDb = 20487, kIdPrintOqv = 20488, kIdSaveAs = 20525, kIdOpenPrj = 21900, kIdClosePrj = 21901,
    kIdNewPrj = 21902, kIdEnableWs = 22110, kIdDisableWs = 22111,
};
// WM_COMMAND numbers sent with SendMessageA: kCmdPrintDialog and kCmdPrintDb go to the page
// window, kCmdSaveReport to the report window made by doSaveAs. They must match what those windows
// handle.
enum : WPARAM { kCmdPrintDialog = 106, kCmdSaveReport = 9253, kCmdPrintDb = 9428 };
// Both limits count characters without the terminator, so a buffer for an address has kUrlMost + 1
// = 261 bytes.
const size_t kFieldNameMost = 31;
const int32_t kUrlMost = 260;

const char kPrintSyntax[] = "Syntax error in print command.";
const char kPrintFailed[] = "Print failed in print command.";
const char kUrlSyntax[] = "Syntax error in URL command.";
const char kUrlInvalid[] = "Field %s does not contain a valid URL.";

bool startsWithNoCase(const char* text, const char* head)
{
    // The comparison stops at the end of text, so a text shorter than head is simply no match.
    return _strnicmp(text, head, strlen(head)) == 0;
}

bool readInt(const std::string& word, int* out)
{
    // The whole word must be a decimal number in the 16-bit range: "12a" stops strtol at the "a"
    // and fails, and "40000" is past 32767. out is written only on success. errno is cleared first
    // because strtol sets it on overflow but never resets it.
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = strtol(word.c_str(), &end, 10);
    if (*end || errno || v < -32768 || v > 32767) return false;
    *out = static_cast<int>(v);
    return true;
}

// Turns a page number counted from 1 into an index: 1 gives 0 and 5 gives 4. Zero and negative
// numbers pass unchanged, so -1 stays -1, the value that stands for every page in custom output.
int pageIndex(int number) { return number > 0 ? number - 1 : number; }

// A new block of the name made absolute against the form's folder (an
// absolute name as it is); none for an empty name.
GmHandle outputPathOf(const RcmdCall& c, const std::string& name)
{
    if (name.empty()) return nullptr;
    // Without a base folder there is nothing to resolve against, so the name is copied as written.
    // In either case the answer is a block that the caller must free or hand on.
    if (rcmdIsAbsolutePath(name.c_str()) || !c.base || !*c.base) return gmFromStr(name.c_str());
    return flResolvePath(name.c_str(), c.base);
}

// Hands the pages and the file (taken over) to the custom output driver.
void runCustomOutput(const RcmdCall& c, GmHandle file, int first, int last)
{
    // file may be null when no output file was named. The parameters are freed as soon as
    // prnDriverCommand returns, so they serve for that one call only.
    GmHandle params = drvNewParams(file, first, last, nullptr, 0);
    prnDriverCommand(c.frame, c.page, kDrvCmdRun, reinterpret_cast<LPARAM>(params));
    drvFreeParams(&params);
}

// With no argument the page's print dialog is opened and the command counts as done. Otherwise
// rcmdParsePrintArgs decides between the custom driver and an ordinary print of the page range.
// Needs a page window, which rcmdOutputCommand checks.
int16_t doPrint(const RcmdCall& c)
{
    const std::string text = rcmdTrimArg(c.arg);
    if (text.empty()) {
        SendMessageA(c.page, WM_COMMAND, kCmdPrintDialog, 0);
        return kRcmdDone;
    }
    RcmdPrintArgs a;
    if (!rcmdParsePrintArgs(text.c_str(), &a)) {
        rcmdReportError(c.page, kPrintSyntax, nullptr);
        return kRcmdFailed;
    }
    if (a.custom) {
        runCustomOutput(c, outputPathOf(c, a.outFile), a.first, a.last);
        return kRcmdDone;
    }
    if (prnPrintRange(c.page, a.first, a.last, 1, kPrnJobPrint)) return kRcmdDone;
    rcmdReportError(c.page, kPrintFailed, nullptr);
    return kRcmdFailed;
}

// Two ways out: -CD hands every page to the custom driver, with -FN naming its file, and otherwise
// a print job over all pages is run. -FN has no effect without -CD. Each path releases the option
// parameters with optFreeParams.
int16_t doPrintAll(const RcmdCall& c)
{
    enum { kNc, kCd, kFn, kRows };
    OptEntry table[kRows] = {};
    strcpy(table[kNc].name, "NC");
    strcpy(table[kCd].name, "CD");
    strcpy(table[kFn].name, "FN");
    // optParse takes a writable buffer, so it works on a copy and the script's own argument stays
    // as it was.
    std::string arg = c.arg ? c.arg : "";
    int16_t found = 0, error = 0;
    if (!arg.empty()) optParse(&arg[0], table, kRows, &found, &error);
    if (error) {
        char why[64] = "";
        optErrorText(error, why);
        optFreeParams(table, kRows);
        rcmdReportError(c.page, "Syntax Error ", why);
        return kRcmdFailed;
    }
    if (table[kCd].found) {
        char name[MAX_PATH] = "";
        // The parameter is copied into name before optFreeParams releases the table's parameters.
        if (table[kFn].found) optGetParam(&table[kFn], name, sizeof name);
        optFreeParams(table, kRows);
        runCustomOutput(c, outputPathOf(c, rcmdTrimArg(name)), -1, -1);
        return kRcmdFailed;
    }
    optFreeParams(table, kRows);
    PrintJobRec job;
    // prnInitJob fills the record first; the range and the abort window flag are set after it so
    // that they are not overwritten.
    prnInitJob(&job, c.page, kPrnJobPrint, wsGetPageCount(c.page), wsGetCurPageIndex(c.page), nullptr, nullptr,
               nullptr);
    job.range = kPrnRangeAll;
    job.noAbortWnd = table[kNc].found ? 1 : 0;
    prnRunDocJob(c.page, &job);
    // The answer is 0 even after printing: a line marked to stop on a
    // failed command stops after it.
    return kRcmdFailed;
}

// A given name is passed as written, not resolved against the form's folder. Without one the
// form's own database path is used, and when there is none nothing is sent and the command counts
// as done.
int16_t doPrintDb(const RcmdCall& c)
{
    const std::string name = rcmdTrimArg(c.arg);
    GmHandle block = nullptr;
    if (!name.empty()) {
        block = gmFromStr(name.c_str());
    } else {
        char path[MAX_PATH] = "";
        if (!rcdGetFormDbPath(c.page, path) || !path[0]) return kRcmdDone;
        block = gmFromStr(path);
    }
    if (!block) return kRcmdDone;
    // The page window takes the block over.
    SendMessageA(c.page, WM_COMMAND, kCmdPrintDb, reinterpret_cast<LPARAM>(block));
    return kRcmdFailed;
}

// Writes the form as a report: the open edit is committed, a report window is made from the page,
// told to save under the path, and closed again. Done means that the save was requested; its
// outcome is not read back.
int16_t doSaveAs(const RcmdCall& c)
{
    std::string arg = c.arg ? c.arg : "";
    char word[129] = "";
    // A leading switch is split off into word, which is not used further; what follows it is the
    // file name.
    const char* rest = arg.empty() ? nullptr : optSplitSwitch(&arg[0], word);
    const std::string name = rcmdTrimArg(rest);
    if (name.empty()) return kRcmdFailed;
    GmHandle path = outputPathOf(c, name);
    if (!path) return kRcmdFailed;
    // The edit is committed before the report is made, so that a value still being typed is part
    // of it. A failed commit shows its error and makes no report.
    if (ibCommitEdit(c.page) == -1) {
        fisShowLastError(c.page);
        gmFree(path);
        return kRcmdDone;
    }
    HWND report = rcmdHost().makeReport(c.frame, c.page);
    if (!report) {
        gmFree(path);
        return kRcmdFailed;
    }
    {
        // The report window gets a pointer into the locked block, not the block itself.
        // SendMessageA returns only after the save has been handled, so the lock can then be
        // dropped and the block freed here.
        GmLock<char> p(path);
        SendMessageA(report, WM_COMMAND, kCmdSaveReport, reinterpret_cast<LPARAM>(p.get()));
    }
    gmFree(path);
    // Handling the save may already have destroyed the window, hence the check before closing it.
    if (IsWindow(report)) SendMessageA(report, WM_CLOSE, 0, 0);
    return kRcmdDone;
}

int16_t openAddress(const RcmdCall& c, const char* address)
{
    // The result is read like ShellExecute's, where a value above 32 means success.
    return wndOpenUrl(c.page ? c.page : c.frame, address) > 32 ? kRcmdDone : kRcmdFailed;
}

// The text of the named field into out (kUrlMost + 1 bytes); false when the
// name is too long, the field is missing or holds no text.
bool fieldText(HWND page, const std::string& name, char* out)
{
    if (!page || name.size() > kFieldNameMost) return false;
    int16_t p = -1, n = -1;
    if (!rcmdFindFieldBox(page, name.c_str(), &p, &n) || p < 0 || n < 0) return false;
    InputBoxRec* box = ibLockPageBox(page, p, n);
    if (!box) return false;
    // Only a text value counts; a number or an empty field gives false. The value is copied while
    // the page's boxes are locked, and the unlock follows whether or not the copy worked.
    const bool ok = valKind(box->value) == kValText && valCopyText(box->value, out, kUrlMost + 1);
    ibUnlockPageBoxes(page, p);
    return ok;
}

// Takes the argument first as an address, then as the name of a field that holds one. Apart from
// an empty argument, openAddress is reached only with text that rcmdIsWebAddress accepts, so a
// field holding a file path is refused with a message instead of being opened.
int16_t doUrl(const RcmdCall& c)
{
    // A link written in a text arrives whole; the word written alone
    // ("http:" and the rest) is put back in front.
    std::string arg = rcmdTrimArg(c.arg);
    if (c.id == kIdHttp && c.word && !rcmdIsWebAddress(arg.c_str()))
        arg = rcmdTrimArg((std::string(c.word) + arg).c_str());
    if (arg.empty() || rcmdIsWebAddress(arg.c_str())) return openAddress(c, arg.c_str());
    HWND owner = c.page ? c.page : c.frame;
    char text[kUrlMost + 1] = "";
    if (!fieldText(c.page, arg, text)) {
        msgError(owner, kUrlSyntax);
        return kRcmdFailed;
    }
    if (rcmdIsWebAddress(text)) return openAddress(c, text);
    char message[128];
    // fieldText has already turned away names over 31 characters, so the message has at most 36 +
    // 31 = 67 characters and fits the buffer.
    snprintf(message, sizeof message, kUrlInvalid, arg.c_str());
    msgError(owner, message);
    return kRcmdFailed;
}

// The resolved path is copied into a string so that its block can be freed before the host is
// called. Without a name the host gets an empty path.
int16_t doOpenProject(const RcmdCall& c)
{
    const std::string name = rcmdTrimArg(c.arg);
    GmHandle path = outputPathOf(c, name);
    std::string p;
    if (path) {
        GmLock<char> t(path);
        if (t) p = t.get();
    }
    gmFree(path);
    return rcmdHost().openProject(c.frame, p.c_str()) ? kRcmdDone : kRcmdFailed;
}
}  // namespace

bool rcmdIsWebAddress(const char* text)
{
    return text && (startsWithNoCase(text, "http://") || startsWithNoCase(text, "https:"));
}

bool rcmdIsAbsolutePath(const char* name)
{
    if (!name) return false;
    // A drive letter and colon suffice, so "C:a.txt" counts as absolute. A name with a single
    // leading backslash does not and goes through flResolvePath. The cast keeps characters above
    // 127 from reaching isalpha as negative values.
    if (isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return true;
    return name[0] == '\\' && name[1] == '\\';
}

bool rcmdParsePrintArgs(const char* text, RcmdPrintArgs* out)
{
    *out = RcmdPrintArgs{};
    std::string pages = text ? text : "";
    // "-C" must stand alone: "-Cx" is not taken as the option and then fails as a page number.
    if (startsWithNoCase(pages.c_str(), "-C") && (pages.size() == 2 || pages[2] == ' ')) {
        out->custom = true;
        pages = pages.substr(2);
        // The switch is searched in an upper-case copy of equal length, so the position also fits
        // pages, from which the file name is taken in its own case. For "-c 2 4 -outfn out.dat",
        // at is 5, the name starts at 12, and " 2 4 " is left, giving indexes 1 and 3.
        std::string upper = pages;
        for (char& ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        const size_t at = upper.find("-OUTFN ");
        if (at != std::string::npos) {
            out->outFile = rcmdTrimArg(pages.c_str() + at + 7);
            pages = pages.substr(0, at);
        }
        if (rcmdSplitWords(pages.c_str()).empty()) {
            // No page numbers: every page.
            out->first = out->last = -1;
            return true;
        }
    }
    const std::vector<std::string> words = rcmdSplitWords(pages.c_str());
    if (words.empty() || words.size() > 3) return false;
    int first = 0, last = 0;
    if (!readInt(words[0], &first)) return false;
    // A single number prints just that page: "3" gives first and last 2.
    last = first;
    if (words.size() == 2 && !readInt(words[1], &last)) return false;
    out->first = pageIndex(first);
    out->last = pageIndex(last);
    return true;
}

int16_t rcmdOutputCommand(const RcmdCall& c)
{
    // Several handlers use c.page unchecked, so the test is made here. Without a page, print and
    // the database print count as done while the full print and the save fail. The project and
    // address commands also run with the frame alone.
    const bool page = c.page != nullptr;
    switch (c.id) {
    case kIdPrint: return page ? doPrint(c) : static_cast<int16_t>(kRcmdDone);
    case kIdPrintAll: return page ? doPrintAll(c) : static_cast<int16_t>(kRcmdFailed);
    case kIdPrintDb: return page ? doPrintDb(c) : static_cast<int16_t>(kRcmdDone);
    case kIdPrintOqv: return kRcmdFailed;
    case kIdSaveAs:
    case kIdSaveAsRp: return page ? doSaveAs(c) : static_cast<int16_t>(kRcmdFailed);
    case kIdNewPrj: rcmdHost().newProject(c.frame); return kRcmdDone;
    case kIdOpenPrj: return doOpenProject(c);
    case kIdClosePrj: rcmdHost().closeProject(c.frame); return kRcmdDone;
    case kIdUrl:
    case kIdHttp: return doUrl(c);
    case kIdEnableWs:
    case kIdDisableWs:
        if (HWND doc = wsGetDocWnd(c.page)) EnableWindow(doc, c.id == kIdEnableWs);
        return kRcmdDone;
    default: return kRcmdDone;
    }
}
