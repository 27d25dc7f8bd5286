// Open targets and go-to records: the texts that name a form file and a
// page by number or by name.
#include "runtime/rwsforms.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "foundation/flfile.h"

namespace {
// Strips blanks and tabs only; line ends stay.
std::string trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// An optionally signed decimal integer and nothing else.
bool asInt(const std::string& s, long* out)
{
    // Nine characters at most, sign included, so the largest value is 999999999 and strtol cannot
    // overflow a 32-bit long.
    if (s.empty() || s.size() > 9) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    // A sign without digits is no number.
    if (i == s.size()) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (!isdigit(static_cast<unsigned char>(s[k]))) return false;
    *out = strtol(s.c_str(), nullptr, 10);
    return true;
}

// Cuts text that is too long and always ends it with a zero. out may be null, else it must hold
// kFlPathMax bytes.
void copyOut(char* out, const std::string& s)
{
    if (!out) return;
    const size_t n = s.size() < static_cast<size_t>(kFlPathMax - 1) ? s.size() : kFlPathMax - 1;
    memcpy(out, s.data(), n);
    out[n] = 0;
}

// From the page number people write to the index, which starts at 0: 3 gives 2. Zero, negative
// numbers and those above 32767 give the first page.
int16_t pageOf(long n) { return static_cast<int16_t>(n > 0 && n <= 32767 ? n - 1 : 0); }

bool exists(const std::string& path) { return !path.empty() && flExists(path.c_str()); }

std::string targetTextOf(GmHandle h)
{
    GmLock<char> p(h);
    if (!p) return std::string();
    // Bounded by the block's size, so a block without a closing zero byte is read no further than
    // its end.
    return std::string(p.get(), strnlen(p.get(), gmSize(h)));
}

// The text of an optional field into out; false when none.
bool dupOut(GmHandle h, char* out)
{
    if (out) out[0] = 0;
    if (!h) return false;
    copyOut(out, targetTextOf(h));
    return true;
}
}  // namespace

// Splits a text into file and page index. A tab wins; else a text that is itself an existing file
// is kept whole; else a number after the last comma, or after the last blank if there is no comma,
// is the page. \"a.frm,3\" gives \"a.frm\" and 2.
void rwsParseTargetText(const char* text, char* path, int16_t* page)
{
    const std::string t = trim(text ? text : "");
    std::string file = t;
    int16_t index = 0;
    long n = 0;
    const size_t tab = t.find('\t');
    if (tab != std::string::npos) {
        file = trim(t.substr(0, tab));
        if (asInt(trim(t.substr(tab + 1)), &n)) index = pageOf(n);
    } else if (!exists(t)) {
        size_t sep = t.rfind(',');
        if (sep == std::string::npos) sep = t.rfind(' ');
        // If the part after the separator is not a number, the whole text stays the file name and
        // the page is the first.
        if (sep != std::string::npos && asInt(trim(t.substr(sep + 1)), &n)) {
            file = trim(t.substr(0, sep));
            index = pageOf(n);
        }
    }
    copyOut(path, file);
    if (page) *page = index;
}

void rwsParseTarget(GmHandle target, char* folder, char* name, int16_t* page)
{
    char path[kFlPathMax];
    rwsParseTargetText(target ? targetTextOf(target).c_str() : "", path, page);
    const char* slash = strrchr(path, '\\');
    const char* other = strrchr(path, '/');
    // The later of the two kinds of slash ends the folder; a colon counts only if there is no
    // slash. \"C:\\x/a.frm\" gives \"C:\\x/\" and \"a.frm\", and \"C:a.frm\" gives \"C:\" and
    // \"a.frm\".
    if (!slash || (other && other > slash)) slash = other;
    if (!slash) slash = strrchr(path, ':');
    if (slash) {
        copyOut(folder, std::string(path, slash - path + 1));
        copyOut(name, slash + 1);
    } else {
        copyOut(folder, "");
        copyOut(name, path);
    }
}

void rwsSplitNamedTarget(const char* text, char* file, char* page)
{
    const std::string t = trim(text ? text : "");
    // The first separator counts here, not the last, and a tab goes before a comma and a comma
    // before a blank. \"a.frm,Page Two\" therefore keeps the blank inside the page name.
    size_t sep = t.find('\t');
    if (sep == std::string::npos) sep = t.find(',');
    if (sep == std::string::npos) sep = t.find(' ');
    if (sep == std::string::npos) {
        copyOut(file, t);
        copyOut(page, "");
        return;
    }
    copyOut(file, trim(t.substr(0, sep)));
    copyOut(page, trim(t.substr(sep + 1)));
}

// Adds the page as a number from 1: index 2 appends \",3\". The caller goes on with the returned
// handle, as the block may have moved; if it cannot grow, the old block comes back unchanged.
GmHandle rwsAppendPage(GmHandle path, int16_t index)
{
    char tail[16];
    snprintf(tail, sizeof tail, ",%d", index + 1);
    std::string s = targetTextOf(path) + tail;
    GmHandle h = gmReAlloc(path, static_cast<int32_t>(s.size() + 1));
    if (!h) return path;
    GmLock<char> p(h);
    memcpy(p.get(), s.c_str(), s.size() + 1);
    return h;
}

// The record owns its file and page name blocks, which rwsFreeGoTo frees with it. A page name sets
// the index to -1, and a negative index without a name becomes 0.
GmHandle rwsNewGoToEx(const char* file, const char* pageName, int16_t index)
{
    GoToTarget g = {};
    g.pageIndex = (index & 0x8000) ? 0 : index;
    g.file = gmFromStr(file ? file : "");
    if (pageName && *pageName) {
        g.pageName = gmFromStr(pageName);
        g.pageIndex = -1;
    }
    GmHandle h = gmFromBytes(&g, sizeof g);
    // Without a record nobody owns the two text blocks, so they are freed here.
    if (!h) {
        gmFree(g.file);
        gmFree(g.pageName);
    }
    return h;
}

// Tries the forms in order: a tab, then \"file [name]\", then an existing file alone, then the
// last comma or blank. Only this last form requires the part before the separator to exist as a
// file.
GmHandle rwsNewGoTo(const char* text)
{
    const std::string t = trim(text ? text : "");
    std::string file, name;
    int16_t index = -1;
    long n = 0;
    // The part after the separator: a page number or a page name.
    auto pageOrName = [&](const std::string& rest) {
        const std::string r = trim(rest);
        if (asInt(r, &n)) {
            // A negative number sets neither index nor name, so the text gives no target.
            if (n >= 0) index = pageOf(n);
        } else {
            name = r;
        }
    };
    const size_t tab = t.find('\t');
    const size_t open = t.rfind('[');
    const size_t close = t.rfind(']');
    if (tab != std::string::npos) {
        file = trim(t.substr(0, tab));
        pageOrName(t.substr(tab + 1));
    } else if (open != std::string::npos && close != std::string::npos && open > 0 && open < close) {
        file = trim(t.substr(0, open));
        name = trim(t.substr(open + 1, close - open - 1));
    } else if (exists(t)) {
        file = t;
        index = 0;
    } else {
        size_t sep = t.rfind(',');
        if (sep == std::string::npos) sep = t.rfind(' ');
        if (sep != std::string::npos && exists(trim(t.substr(0, sep)))) {
            file = trim(t.substr(0, sep));
            pageOrName(t.substr(sep + 1));
        }
    }
    if (file.empty() || (index < 0 && name.empty())) return nullptr;
    return rwsNewGoToEx(file.c_str(), name.c_str(), index < 0 ? 0 : index);
}

void rwsFreeGoTo(GmHandle rec)
{
    // A block too small for the record is freed without reading fields from it. The lock ends
    // before the record itself is freed.
    if (gmSize(rec) >= sizeof(GoToTarget)) {
        GmLock<GoToTarget> g(rec);
        if (g) {
            gmFree(g->file);
            gmFree(g->pageName);
        }
    }
    gmFree(rec);
}

namespace {
// The one way the accessors below reach a record: a block that is too small or cannot be locked
// gives the none value and f is not run.
template <class R, class F>
R withGoTo(GmHandle rec, R none, F f)
{
    if (gmSize(rec) < sizeof(GoToTarget)) return none;
    GmLock<GoToTarget> g(rec);
    return g ? f(g.get()) : none;
}
}  // namespace

int16_t rwsGoToPageIndex(GmHandle rec)
{
    // -1 stands both for a block that is no record and for a page given by name.
    return withGoTo(rec, static_cast<int16_t>(-1), [](GoToTarget* g) { return g->pageIndex; });
}

bool rwsGoToFile(GmHandle rec, char* out)
{
    if (out) out[0] = 0;
    // An empty file name counts as none when out is given; rwsGoToPageName has no such test.
    return withGoTo(rec, false, [&](GoToTarget* g) { return dupOut(g->file, out) && (!out || out[0]); });
}

bool rwsGoToPageName(GmHandle rec, char* out)
{
    if (out) out[0] = 0;
    return withGoTo(rec, false, [&](GoToTarget* g) { return dupOut(g->pageName, out); });
}

int32_t rwsGoToFlag(GmHandle rec)
{
    return withGoTo(rec, 0, [](GoToTarget* g) { return g->history; });
}

void rwsSetGoToFlag(GmHandle rec, int32_t flag)
{
    withGoTo(rec, 0, [&](GoToTarget* g) {
        g->history = flag;
        return 0;
    });
}
