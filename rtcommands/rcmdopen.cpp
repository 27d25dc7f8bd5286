// gofile, open and openfile hand an open request on.
//
// The file argument may name its start page the way a text link writes it,
// "file [page]", or after a tab, "file<tab>page" (a number there is the
// page counted from 1). The options -PAGENAME[name] and -PAGENUM[n] come
// before it and win over that. The name is resolved against the form's
// folder (the run's base folder without a page window). gofile on a changed
// form asks "Save current record?" when the form asks before a changed
// record is left, unless -RR is given; Cancel drops the request and ends the
// script (10). Otherwise the changes are dropped. -NS and -NRR are accepted.
#include <cstdlib>
#include <cstring>
#include <string>
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "formlogic/fdo.h"
#include "foundation/gm.h"
#include "foundation/opt.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdhost.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdstate.h"
#include "workspace/wsview.h"

namespace {
enum : WPARAM { kCmdGoTo = 9310, kOpenCmdTakeHandOver = 9731 };
enum : size_t { kPageNameMax = 31 };

std::string trimmedName(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Where a request starts: a page name, else a page index (0 the first).
struct Target {
    std::string file;
    std::string page;
    int16_t index = 0;
};

int16_t indexOfNumber(const std::string& text)
{
    const long n = strtol(text.c_str(), nullptr, 10);
    return static_cast<int16_t>(n > 1 && n <= 0x7FFF ? n - 1 : 0);
}

bool isNumber(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// "file [page]", "file<tab>page" or the file alone.
Target splitTarget(const std::string& text)
{
    Target t;
    const std::string s = trimmedName(text);
    const size_t open = s.rfind('['), close = s.rfind(']');
    const size_t tab = s.find('\t');
    if (open != std::string::npos && close != std::string::npos && open < close) {
        t.file = trimmedName(s.substr(0, open));
        t.page = trimmedName(s.substr(open + 1, close - open - 1));
    } else if (tab != std::string::npos) {
        t.file = trimmedName(s.substr(0, tab));
        const std::string rest = trimmedName(s.substr(tab + 1));
        if (isNumber(rest)) t.index = indexOfNumber(rest);
        else t.page = rest;
    } else {
        t.file = s;
    }
    if (t.page.size() > kPageNameMax) t.page.resize(kPageNameMax);
    return t;
}

// Reads the options and the target; false (nothing to open) for an empty
// argument, an option error or a name that does not resolve.
bool readTarget(const RcmdCall& c, Target* out, char* path, bool* noAsk = nullptr)
{
    if (!c.arg || rcmdTrimArg(c.arg).empty()) return false;
    enum { kPageName, kPageNum, kRr, kNs, kNrr, kRows };
    OptEntry table[kRows] = {};
    const char* names[kRows] = {"PAGENAME", "PAGENUM", "RR", "NS", "NRR"};
    for (int i = 0; i < kRows; ++i) strcpy(table[i].name, names[i]);
    std::string arg = c.arg;
    int16_t found = 0, error = 0;
    const char* rest = optParse(&arg[0], table, kRows, &found, &error);
    char param[64] = "";
    std::string pageName;
    int16_t pageNum = -1;
    if (!error && table[kPageName].found && optGetParam(&table[kPageName], param, sizeof param))
        pageName = trimmedName(param);
    if (!error && table[kPageNum].found && optGetParam(&table[kPageNum], param, sizeof param))
        pageNum = indexOfNumber(trimmedName(param));
    optFreeParams(table, kRows);
    if (noAsk) *noAsk = !error && table[kRr].found;
    if (error || !rest) return false;
    *out = splitTarget(rest);
    if (!pageName.empty()) {
        out->page = pageName.substr(0, kPageNameMax);
    } else if (pageNum >= 0) {
        out->page.clear();
        out->index = pageNum;
    }
    if (out->file.empty()) return false;
    return flResolvePathBuf(path, out->file.c_str(), c.base) && path[0];
}

GmHandle requestFor(const Target& t, const char* path)
{
    return rcmdHost().newOpenRequest(path, t.page.c_str(), t.page.empty() ? t.index : 0);
}
}  // namespace

int16_t rcmdGoFile(const RcmdCall& c)
{
    if (!c.page) return rcmdOpenFile(c);
    Target t;
    char path[kFlPathMax] = "";
    bool noAsk = false;
    if (!readTarget(c, &t, path, &noAsk)) return kRcmdDone;
    GmHandle request = requestFor(t, path);
    if (!request) {
        rcmdFileNotFound(c.page, path);
        return kRcmdDone;
    }
    if (wsIsModified(c.page)) {
        const bool asks = !noAsk && fdoAskSaveRcd(wsGetForm(c.page));
        if (asks && !rcmdHost().querySave(c.page)) {
            rcmdHost().freeOpenRequest(request);
            return kRcmdEnd;
        }
        if (IsWindow(c.page)) wsClearModified(c.page);
    }
    rcmdSetTargetFile(c.page, path);
    if (!PostMessageA(c.page, WM_COMMAND, kCmdGoTo, reinterpret_cast<LPARAM>(request))) {
        rcmdHost().freeOpenRequest(request);
        return kRcmdDone;
    }
    PostMessageA(c.page, WM_COMMAND, kOpenCmdTakeHandOver, 0);
    return kRcmdOpening;
}

int16_t rcmdOpenFile(const RcmdCall& c)
{
    Target t;
    char path[kFlPathMax] = "";
    if (!readTarget(c, &t, path)) return kRcmdDone;
    GmHandle request = requestFor(t, path);
    if (!request) {
        rcmdFileNotFound(c.page, path);
        return kRcmdDone;
    }
    if (!c.frame || !IsWindow(c.frame)) {
        rcmdHost().freeOpenRequest(request);
        return kRcmdDone;
    }
    if (c.page) rcmdSetTargetFile(c.page, path);
    else rcmdHost().setHandOverFile(c.frame, gmFromStr(path));
    // The frame takes the request over and frees it.
    SendMessageA(c.frame, WM_COMMAND, kCmdGoTo, reinterpret_cast<LPARAM>(request));
    PostMessageA(c.frame, WM_COMMAND, kOpenCmdTakeHandOver, 0);
    return kRcmdOpening;
}
