// loadbat, unloadbat and execbat.
#include "rtcommands/rcmdbatch.h"
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/ls.h"
#include "foundation/msg.h"
#include "foundation/mwrec.h"
#include "model/frmpath.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdlines.h"

namespace {
// Holds the global batch file while no store is installed; empty means none.
std::string g_global;
RcmdSetGlobalBatchFn g_set = nullptr;
RcmdGetGlobalBatchFn g_get = nullptr;

std::string trimmed(const std::string& s)
{
    const char* blanks = " \t\r\n";
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return std::string();
    const size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

// Splits a leading switch ("-" and a letter) off the text; its letter in
// upper case, 0 for a lone "-", -1 without a switch.
int takeSwitch(std::string* text)
{
    if (text->empty() || (*text)[0] != '-') return -1;
    const size_t end = text->find_first_of(" \t");
    // The word is copied before text is overwritten with the trimmed remainder. Only its first
    // letter counts, so "-global a.bat" gives 'G' and leaves "a.bat".
    const std::string word = text->substr(0, end);
    *text = end == std::string::npos ? std::string() : trimmed(text->substr(end));
    return word.size() > 1 ? toupper(static_cast<unsigned char>(word[1])) : 0;
}

// The block is freed here in every case, so the caller hands it over. A null handle gives an empty
// string.
std::string takeTextOf(GmHandle h)
{
    std::string out;
    if (h) {
        GmLock<char> t(h);
        if (t) out.assign(t.get(), strnlen(t.get(), gmSize(h)));
    }
    gmFree(h);
    return out;
}

// A relative name beside the form of the page window, without one in the
// user home folder.
std::string batchPath(HWND page, const std::string& name)
{
    if (flIsAbsolutePath(name.c_str())) return name;
    if (page) {
        const std::string full = takeTextOf(frmResolvePath(page, name.c_str()));
        // When the form's folder gives no result, the name is used as written.
        return full.empty() ? name : full;
    }
    char home[MAX_PATH] = "";
    return appHomePath(home, name.c_str()) ? std::string(home) : name;
}

void syntaxError(HWND page, const char* text, const char* word)
{
    rcmdReportError(page, text, word);
}

int16_t loadBat(const RcmdCall& c)
{
    const char kSyntax[] = "Syntax error in loadbat command.  Need file name.";
    std::string rest = trimmed(c.arg ? c.arg : "");
    const int sw = takeSwitch(&rest);
    // Allowed are no switch, for the page's own file, or G for the global one. A lone "-" or
    // another letter is a syntax error, as is a missing name.
    if (rest.empty() || (sw != -1 && sw != 'G')) {
        syntaxError(c.page, kSyntax, "loadbat");
        return kRcmdFailed;
    }
    std::string path = takeTextOf(frmResolvePath(c.page, rest.c_str()));
    if (path.empty()) path = rest;
    // The file must exist before it is remembered, so a failed loadbat leaves the earlier setting
    // in place. The resolved path is stored, not the typed one.
    if (!flExists(path.c_str())) {
        msgError(c.page, ("Could not find batch file:\r\n" + path).c_str());
        return kRcmdFailed;
    }
    if (sw == 'G')
        rcmdSetGlobalBatch(c.frame, path.c_str());
    else
        fisSetBatchFile(c.page, path.c_str());
    return kRcmdDone;
}

int16_t unloadBat(const RcmdCall& c)
{
    std::string rest = trimmed(c.arg ? c.arg : "");
    const int sw = takeSwitch(&rest);
    // The switch is required here: "-" clears the page's file and "-g" the global one. Text after
    // it is an error.
    if (!rest.empty() || (sw != 0 && sw != 'G')) {
        syntaxError(c.page, "Syntax error in unloadbat command.", "unloadbat");
        return kRcmdFailed;
    }
    if (sw == 'G')
        rcmdSetGlobalBatch(c.frame, nullptr);
    else
        fisSetBatchFile(c.page, nullptr);
    return kRcmdDone;
}

int16_t execBat(const RcmdCall& c)
{
    std::string rest = trimmed(c.arg ? c.arg : "");
    // Without a page there is no file of its own to look up, so the global one is used even
    // without the switch.
    const bool global = takeSwitch(&rest) == 'G' || !c.page;
    std::string name, section;
    if (!rest.empty() && rest.back() == ']') {
        // The last '[' is taken, so a file name may itself contain one. In "a.bat[two]" it stands
        // at 5 of 10 characters, and the section is the 10 - 5 - 2 = 3 characters "two". With
        // "[two]" the name is empty and the remembered file is used.
        const size_t open = rest.rfind('[');
        if (open == std::string::npos) return kRcmdFailed;
        section = trimmed(rest.substr(open + 1, rest.size() - open - 2));
        name = trimmed(rest.substr(0, open));
    }
    std::string path;
    if (!name.empty()) {
        path = batchPath(c.page, name);
    } else {
        char file[MAX_PATH] = "";
        if (global)
            rcmdGetGlobalBatch(c.frame, file);
        else
            fisGetBatchFile(c.page, file, sizeof file);
        path = file;
    }
    if (path.empty() || !flExists(path.c_str())) {
        msgError(c.page, ("Could not find batch file \r\n" + path).c_str());
        return kRcmdFailed;
    }
    // An empty section, as from "[]", loads the whole file.
    GmHandle text = section.empty() ? flLoadFile(path.c_str(), false)
                                    : lsReadSection(c.page, path.c_str(), section.c_str(), '\r');
    if (!text) return kRcmdFailed;
    // With a page the text runs as a script from its current box; without one it runs against the
    // frame.
    if (c.page) return rcmdRunScript(c.page, fisCurBox(c.page), text);
    HWND frame = c.frame ? c.frame : mwGetFrame();
    if (!frame) {
        // This way out passes the text to no runner, so it is freed here.
        gmFree(text);
        return kRcmdFailed;
    }
    return rcmdRunText(frame, text);
}
}  // namespace

// The two functions are tested separately, so both must be given or both be null; otherwise
// setting and reading would use different places.
void rcmdSetGlobalBatchStore(RcmdSetGlobalBatchFn set, RcmdGetGlobalBatchFn get)
{
    g_set = set;
    g_get = get;
}

// A null path clears the setting. An installed store receives the null as it is.
void rcmdSetGlobalBatch(HWND frame, const char* path)
{
    if (g_set) {
        g_set(frame, path);
        return;
    }
    g_global = path ? path : "";
}

// out must hold MAX_PATH bytes; a longer name is cut to fit with its NUL. False means that no file
// is set, and out is then empty.
bool rcmdGetGlobalBatch(HWND frame, char* out)
{
    if (g_get) return g_get(frame, out);
    if (!out) return false;
    lstrcpynA(out, g_global.c_str(), MAX_PATH);
    return !g_global.empty();
}

// The ids select loadbat, unloadbat and execbat in that order; another id fails without a message.
int16_t rcmdBatchCommand(const RcmdCall& c)
{
    switch (c.id) {
    case 20530: return loadBat(c);
    case 20531: return unloadBat(c);
    case 20414: return execBat(c);
    default: return kRcmdFailed;
    }
}
