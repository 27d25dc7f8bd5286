// savebufftx: the command buffer's text written to a text file, anew or
// appended. The file is written whole beside its place and renamed in, so
// that a failed write never leaves it cut short.
#include <cstdio>
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/flsafe.h"
#include "foundation/opt.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmddispatch.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdscript.h"

namespace {
const char kFailed[] = "Command, savebufftx, failed.";
const char kCaption[] = "Save to";
const char kFilter[] = "Text (*.txt)|*.txt|";

bool pathInside(const char* path, const char* folder)
{
    const size_t n = strlen(folder);
    if (n == 0 || _strnicmp(path, folder, n) != 0) return false;
    if (folder[n - 1] == '\\' || folder[n - 1] == '/') return true;
    return path[n] == '\\' || path[n] == '/';
}

// The file's bytes; false when it exists and cannot be read whole.
bool readWhole(const char* path, std::string* out)
{
    out->clear();
    if (!flExists(path)) return true;
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path, &size, true);
    if (h == INVALID_HANDLE_VALUE) return false;
    out->resize(size);
    const bool whole = size == 0 || flRead(h, &(*out)[0], size) == size;
    flClose(h);
    return whole;
}

struct Options {
    bool append = false;
    bool lineEnd = false;
    bool ok = true;
    std::string name;
};

Options readSaveOptions(const char* arg)
{
    Options o;
    std::string text = rcmdTrimArg(arg);
    if (text.empty()) return o;
    enum { kA, kE, kAE, kEA, kRows };
    OptEntry table[kRows] = {};
    const char* names[kRows] = {"A", "E", "AE", "EA"};
    for (int i = 0; i < kRows; ++i) strcpy(table[i].name, names[i]);
    int16_t found = 0, error = 0;
    const char* rest = optParse(&text[0], table, kRows, &found, &error);
    optFreeParams(table, kRows);
    o.ok = error == 0;
    o.append = table[kA].found || table[kAE].found || table[kEA].found;
    o.lineEnd = table[kE].found || table[kAE].found || table[kEA].found;
    o.name = rcmdTrimArg(rest);
    return o;
}
}  // namespace

int16_t rcmdSaveBufferText(const RcmdCall& c)
{
    GmHandle value = fisGetCmdBuffer(c.page, nullptr);
    if (!value || valKind(value) != kValText) {
        rcmdReportError(c.page, value ? "Command buffer not a text type." : "Command buffer is empty.", kFailed);
        return kRcmdFailed;
    }
    std::string text;
    if (const int32_t n = valLength(value); n > 0) {
        std::string t(static_cast<size_t>(n) + 1, '\0');
        if (valCopyText(value, &t[0], static_cast<int32_t>(t.size()))) text = t.c_str();
    }
    const Options o = readSaveOptions(c.arg);
    if (!o.ok) {
        rcmdArgError(c.page, kRcmdSyntaxError, c.word);
        return kRcmdFailed;
    }
    char path[kFlPathMax] = "";
    bool chosen = false;
    const char* base = c.base ? c.base : "";
    if (!o.name.empty() && flResolvePathBuf(path, o.name.c_str(), base) && flNormalizePath(path) &&
        pathInside(path, base)) {
        // A name inside the form's folder is written as it stands.
    } else {
        // No name, or one that leads out of the form's folder: the user picks
        // the file in the save dialog (started at that name), and the choice
        // is the consent to write there.
        if (!o.name.empty() && !path[0]) snprintf(path, sizeof path, "%s", o.name.c_str());
        if (!flSaveDialog(c.page, kCaption, path, "txt", kFilter) || !path[0]) return kRcmdFailed;
        chosen = true;
    }
    if (!chosen && !rcmdDataMayAct(c.page)) return kRcmdFailed;
    if (o.lineEnd) text += "\r\n";
    std::string bytes;
    if (o.append && !readWhole(path, &bytes)) return kRcmdFailed;
    bytes += text;
    if (!flWriteBytesSafe(c.page, path, bytes.data(), static_cast<uint32_t>(bytes.size()))) return kRcmdFailed;
    return kRcmdDone;
}
