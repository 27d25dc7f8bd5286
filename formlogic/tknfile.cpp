// Reading and writing database token files, and resolving the database a
// form names through its token.
#include "formlogic/tkn.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/flsafe.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "model/frmpath.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Resolving a name runs from dbuGetDbPath through tknReadDbName to tknOpenFile, which checks the
// first line and leaves the file positioned at the second for its caller to read on. Writing
// builds both lines in a temporary file that then replaces the token. An open handle returned by
// tknOpenFile belongs to the caller; on failure it is closed here.
const char kHeader[] = "[file type = dbtoken]";
// A first line longer than this is no token header; what follows of a long
// line is skipped unread.
const size_t kLineMax = 512;

// Reads one line (without CR and LF) of at most `keep` characters; false at
// the end of the file with nothing read.
bool readLine(HANDLE h, std::string* line, size_t keep)
{
    line->clear();
    bool any = false;
    char buf[64];
    for (;;) {
        const uint32_t start = flTell(h);
        const uint32_t got = flRead(h, buf, sizeof buf);
        // A last line without LF still counts as read; false comes only when not one byte was
        // left.
        if (got == 0) return any;
        any = true;
        const char* lf = static_cast<const char*>(memchr(buf, '\n', got));
        const size_t take = lf ? static_cast<size_t>(lf - buf) : got;
        for (size_t i = 0; i < take; ++i)
            if (buf[i] != '\r' && line->size() < keep) line->push_back(buf[i]);
        if (lf) {
            // The read usually runs past the line, so the position is put back just behind the LF.
            // For the standard header, 21 characters and a CR put the LF at offset 22, and the
            // next read starts at 0 + 22 + 1 = 23.
            flSeek(h, start + static_cast<uint32_t>(take) + 1);
            return true;
        }
    }
}

bool isHeader(const std::string& line)
{
    if (lstrcmpiA(line.c_str(), kHeader) == 0) return true;
    if (line.empty() || line[0] != '[') return false;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    // The search starts at the equals sign, so a bracket before it is ignored. In "[x = DbToken ]
    // y" the word between them is " DbToken ", which trims to "DbToken" and matches; text after
    // the bracket plays no part.
    const size_t close = line.find(']', eq);
    if (close == std::string::npos) return false;
    std::string word = line.substr(eq + 1, close - eq - 1);
    const size_t b = word.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    word = word.substr(b, word.find_last_not_of(' ') - b + 1);
    return lstrcmpiA(word.c_str(), "DBTOKEN") == 0;
}

void report(HWND view, const char* format, const char* path)
{
    std::string text = format;
    const size_t at = text.find("%s");
    // The path is inserted as plain text, so a percent sign in a file name is not taken as a
    // format.
    if (at != std::string::npos) text.replace(at, 2, path ? path : "");
    msgError(view, text.c_str());
}
}  // namespace

bool tknIsTokenPath(const char* path)
{
    if (!path) return false;
    const char* dot = strrchr(path, '.');
    // The last dot may belong to a folder: "C:\a.tkn\data" gives ".tkn\data", which holds a
    // separator and so is no extension.
    if (!dot || strpbrk(dot, "\\/")) return false;
    return lstrcmpiA(dot + 1, "tkn") == 0;
}

bool tknWriteFile(const char* path, const char* dbName)
{
    if (!path || !path[0]) return false;
    char temp[kFlPathMax];
    if (!flTempFileBeside(temp, path)) {
        flReportError(nullptr, path, kFlErrCannotSave);
        return false;
    }
    std::string text = kHeader;
    text += "\r\n";
    // A null name leaves only the header line, which tknReadDbName then refuses as naming no
    // database.
    text += dbName ? dbName : "";
    HANDLE h = flCreate(temp, false);   // reports its own failure
    if (h == INVALID_HANDLE_VALUE) return false;
    bool written = flWrite(h, text.data(), static_cast<uint32_t>(text.size())) == text.size();
    // Closed before the replacement, since an open handle can block renaming the file.
    flClose(h);
    if (written) written = flReplaceWith(temp, path);
    if (!written) {
        // The old token is still in place here, so only the temporary file is removed.
        flDelete(temp);
        flReportError(nullptr, path, kFlErrCannotSave);
    }
    return written;
}

HANDLE tknOpenFile(HWND view, const char* path, bool reportFailure)
{
    HANDLE h = path && path[0] ? flOpenReadQuiet(path) : INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE) {
        if (reportFailure) report(view, "Can not open the token file:\r\n %s", path);
        return h;
    }
    std::string line;
    if (!readLine(h, &line, kLineMax)) {
        flClose(h);
        if (reportFailure) report(view, "Error reading the token file: \r\n %s", path);
        return INVALID_HANDLE_VALUE;
    }
    if (!isHeader(line)) {
        flClose(h);
        if (reportFailure) report(view, "The file is not in correct token file format: \r\n %s", path);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

bool tknReadDbName(HWND view, const char* path, char* out, int32_t size, bool reportFailure)
{
    // Emptied first, so each failure below leaves an empty string in the buffer.
    if (out && size > 0) out[0] = '\0';
    HANDLE h = tknOpenFile(view, path, reportFailure);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::string name;
    const bool read = readLine(h, &name, kTknNameMax);
    flClose(h);
    if (!read || name.empty()) {
        if (reportFailure) report(view, "No database name in the token file: \r\n %s", path);
        return false;
    }
    if (out && size > 0) strCopyN(out, name.c_str(), size - 1);
    return true;
}

GmHandle dbuGetDbPath(HWND view, const char* name)
{
    if (!name || !name[0]) return nullptr;
    GmHandle path = frmResolvePath(view, name);
    if (!path || !tknIsTokenPath(name)) return path;
    char token[kFlPathMax];
    {
        // The inner block ends the lock before the handle is freed.
        GmLock<char> p(path);
        strCopyN(token, p.get(), kFlPathMax - 1);
    }
    gmFree(path);
    char dbName[kTknNameMax + 1];
    if (!tknReadDbName(view, token, dbName, sizeof dbName, true)) return nullptr;
    // Cuts the token path down to its folder, the base for a relative name: "data.xdb" in
    // "C:\forms\a.tkn" becomes "C:\forms\data.xdb". The result is not tested for being a token
    // again, so only one level is followed.
    flDirOf(token);
    return flResolvePath(dbName, token);
}
