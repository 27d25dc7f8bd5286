// Lists read from list files.
#include "rtcommands/rcmdlistfile.h"
#include <cstring>
#include <string>
#include "foundation/appenv.h"
#include "foundation/dlist.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/fltext.h"
#include "foundation/ls.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "model/frmpath.h"

namespace {
// Turns a text such as "towns.txt[north]" into one block of joined items. The text is trimmed and
// split into name and section, the name becomes a path, and the path is read either whole, line by
// line, or through the section reader. The code is cleared at the start and becomes -1 only for a
// file that is not found, so a null list with code 0 is not reported here.
const int kLine = 1024;

std::string trimmedLine(const std::string& s)
{
    const char* blanks = " \t\r\n";
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return std::string();
    const size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

// An absolute name is kept as it is. With a window the form decides the place, and the name itself
// is the fallback when that gives nothing; without one the home folder is used in the same way.
std::string pathOf(HWND w, const std::string& name)
{
    if (flIsAbsolutePath(name.c_str())) return name;
    if (w) {
        GmHandle full = frmResolvePath(w, name.c_str());
        std::string out = name;
        if (full) {
            GmLock<char> t(full);
            // The length is bounded by the block's size, so a text that fills the block without a
            // NUL is not read past its end.
            if (t) out.assign(t.get(), strnlen(t.get(), gmSize(full)));
        }
        gmFree(full);
        return out;
    }
    char home[MAX_PATH] = "";
    return appHomePath(home, name.c_str()) ? std::string(home) : name;
}

// Every line of the file that holds something, each followed by the separator.
GmHandle wholeFile(const char* path, char separator)
{
    FlTextLines file(path);
    if (!file.ok()) return nullptr;
    GmHandle list = nullptr;
    char line[kLine];
    while (file.next(line, kLine)) {
        strTrimCRLF(line);
        if (!line[0]) continue;
        // The list handle is replaced only by a non-null result; otherwise the line is left out
        // and reading goes on with the list so far.
        if (GmHandle grown = dlAppend(list, separator, line)) list = grown;
    }
    return list;
}
}  // namespace

GmHandle rwsReadListFile(HWND w, const char* text, char separator, int16_t* code)
{
    if (code) *code = 0;
    std::string name = trimmedLine(text ? text : "");
    if (name.empty()) return nullptr;
    std::string section;
    // The last brackets count, so "a[1].txt[north]" keeps "a[1].txt" as the name. Text after the
    // closing bracket is dropped, and empty brackets mean the whole file.
    const size_t open = name.rfind('['), close = name.rfind(']');
    if (open != std::string::npos && close != std::string::npos && close > open) {
        // The section has to be cut out first, because the next line shortens the name it is taken
        // from.
        section = trimmedLine(name.substr(open + 1, close - open - 1));
        name = trimmedLine(name.substr(0, open));
    }
    const std::string path = pathOf(w, name);
    // A text like "[north]" leaves no name and is treated as a missing file.
    if (name.empty() || !flExists(path.c_str())) {
        const std::string report = "Could not find file \r\n" + path;
        msgError(w, report.c_str());
        if (code) *code = -1;
        return nullptr;
    }
    return section.empty() ? wholeFile(path.c_str(), separator)
                           : lsReadSection(w, path.c_str(), section.c_str(), separator);
}
