// Text-merge batch words.
#include "rtcommands/mtxbatch.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "foundation/fldlg.h"
#include "foundation/msg.h"
#include "rtcommands/mtxconf.h"
#include "rtcommands/mtxmerge.h"
#include "workspace/wspage.h"

namespace {
// Carries out one word of a merge batch against a target window and answers the window for the
// next line, which may be the same one, a new one or null. Loading a configuration opens the form
// and attaches the settings to its window; the data and merge words then work from those attached
// settings, and the output words run only once the target is ready. Results go back through code,
// while stop is set when the user cancels a file choice. The numbers are the ids mtxBatchCmd
// switches on.
enum : int16_t {
    kMerge = 31500, kConf = 31507, kDatf = 31508, kPrint = 31509, kFax = 31510, kSave = 31511, kSave2 = 31512,
    kExit = 31513, kFaxAll = 31514, kPrintAll = 31515, kErrMsg = 31516, kExecOptn = 31517, kAskDatf = 31518,
    kAskConf = 31519, kLoop = 31520, kLoopTarg = 31521, kHold = 31522, kResume = 31523, kDbgMode = 20479,
};

// Null counts as empty and inner blanks survive: " my data.txt\r\n" becomes "my data.txt".
std::string trimmedArg(const char* s)
{
    const std::string t = s ? s : "";
    const size_t a = t.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::string();
    return t.substr(a, t.find_last_not_of(" \t\r\n") - a + 1);
}

// Accepts an optional sign followed by digits only: "+12" gives 12, while "", "-" and "12a" are
// refused and leave n alone. Numbers beyond long are clamped by strtol.
bool isInteger(const std::string& s, long* n)
{
    if (s.empty()) return false;
    size_t i = s[0] == '+' || s[0] == '-' ? 1 : 0;
    if (i >= s.size()) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    *n = strtol(s.c_str(), nullptr, 10);
    return true;
}

bool live(HWND w) { return w && IsWindow(w); }

// Loads a configuration and opens its form, reusing the target if it still exists. An unreadable
// file keeps the old target; a failed opening answers null, so later lines have no window.
HWND conf(HWND frame, HWND target, const std::string& path, int16_t* code)
{
    GmHandle c = mtxReadConf(frame, path.c_str());
    if (!c) {
        *code = kMtxNoConf;
        return target;
    }
    // Error boxes are off just for the opening, so that a failure shows up in code; they must be
    // switched on again before the early return below.
    mtxSetErrorBoxes(false);
    HWND w = mtxOpenTarget(frame, live(target) ? target : nullptr, frame, c, true, false, code);
    mtxSetErrorBoxes(true);
    if (!w) {
        gmFree(c);
        return nullptr;
    }
    // From here the window keeps the configuration; only the failure path above frees it.
    fisReplaceMergeConfig(w, c);
    return w;
}

HWND datf(HWND frame, HWND target, const std::string& file, int16_t* code)
{
    if (!live(target)) return target;
    GmHandle c = fisGetMergeConfig(target);
    if (!c) {
        msgError(target, "Configuration file not loaded");
        *code = -1;
        return target;
    }
    // Tested after the configuration, so a missing configuration is reported even when no file is
    // named.
    if (file.empty()) return target;
    // The settings are copied before the reload, which may answer another window; the copy with
    // the new data file is then attached to that window.
    GmHandle copy = mtxSetText(gmDup(c), kMtxDataFile, file.c_str());
    HWND w = mtxHost().reload(target);
    if (!w) {
        gmFree(copy);
        *code = kMtxNoForm;
        return nullptr;
    }
    mtxHost().makeViewOnly(frame, w);
    fisReplaceMergeConfig(w, copy);
    mtxMerge(frame, w, fisGetMergeConfig(w), code);
    return w;
}

bool chooseBatchFile(HWND owner, const char* title, const char* defExt, const char* bars, std::string* out)
{
    char filter[128];
    // flFilterFromBars rewrites the text in place, so it needs a writable copy; bars longer than
    // 127 characters would be cut.
    snprintf(filter, sizeof filter, "%s", bars);
    flFilterFromBars(filter);
    char path[kFlPathMax] = "";
    if (!flOpenDialog(owner, title, path, defExt, filter)) return false;
    *out = path;
    return true;
}

// The output words: only on a ready target.
HWND output(HWND target, int16_t id, const std::string& arg, int16_t* code)
{
    if (!mtxIsReady(target)) {
        *code = kMtxNotDone;
        return target;
    }
    long n = 0;
    switch (id) {
    case kPrint: SendMessageA(target, WM_COMMAND, 137, 0); break;
    case kFax: SendMessageA(target, WM_COMMAND, 114, 0); break;
    case kFaxAll: SendMessageA(target, WM_COMMAND, 1202, 0); break;
    case kPrintAll:
        // An argument such as "3" sends 1203 with 3 as its parameter; an empty or non-numeric one
        // sends 1201 instead.
        if (isInteger(arg, &n))
            SendMessageA(target, WM_COMMAND, 1203, static_cast<LPARAM>(n));
        else
            SendMessageA(target, WM_COMMAND, 1201, 0);
        break;
    case kSave:
    // The flag is false only for kSave2 with a name; kSave, or either word without an argument,
    // passes true.
    case kSave2: mtxSaveForm(target, arg.c_str(), id == kSave || arg.empty()); break;
    default: break;
    }
    return target;
}
}  // namespace

HWND mtxBatchCmd(HWND frame, HWND target, int16_t id, const char* argument, int16_t* code, bool* stop)
{
    *code = kMtxOk;
    *stop = false;
    const std::string arg = trimmedArg(argument);
    switch (id) {
    case kConf: return arg.empty() ? target : conf(frame, target, arg, code);
    case kDatf: return datf(frame, target, arg, code);
    case kAskDatf: {
        if (!live(target)) return target;
        GmHandle c = fisGetMergeConfig(target);
        if (!c) {
            msgError(target, "Configuration file not loaded");
            *code = -1;
            return target;
        }
        // The file type offered comes from the argument, else from the configured data file, else
        // "txt".
        std::string ext = arg, data;
        if (ext.empty() && mtxGetStr(c, kMtxDataFile, &data)) {
            const size_t dot = data.find_last_of('.');
            // A dot counts only after the last folder separator: "c:\a.b\data.csv" gives "csv",
            // but "c:\a.b\data" gives nothing.
            if (dot != std::string::npos && data.find_first_of("\\/", dot) == std::string::npos) ext = data.substr(dot + 1);
        }
        if (ext.empty()) ext = "txt";
        std::string file;
        // Cancelling stops the batch through stop while code stays kMtxOk.
        if (!chooseBatchFile(target, "Select a Data File", ext.c_str(), "Text (*.txt)|*.txt|", &file)) {
            *stop = true;
            return target;
        }
        return datf(frame, target, file, code);
    }
    case kAskConf: {
        if (!live(target)) return target;
        std::string file;
        if (!chooseBatchFile(target, "Select a Configuration File", "mcf", "Text Merge Configuration (*.mcf)|*.mcf|",
                             &file)) {
            *stop = true;
            return target;
        }
        return conf(frame, target, file, code);
    }
    case kMerge: {
        if (!live(target)) return target;
        GmHandle c = fisGetMergeConfig(target);
        if (!c) {
            msgError(target, "No configuration env in WS");
            *code = -1;
            return target;
        }
        if (!arg.empty()) {
            // Setting a string may move the block, so the handle that comes back is attached to
            // the window again before merging.
            c = mtxSetText(c, kMtxDataFile, arg.c_str());
            fisSetMergeConfig(target, c);
        }
        if (wsGetCurPageIndex(target) != 0) SendMessageA(target, WM_COMMAND, 619, 0);
        mtxMerge(frame, target, c, code);
        return target;
    }
    case kPrint:
    case kFax:
    case kPrintAll:
    case kFaxAll:
    case kSave:
    case kSave2: return output(target, id, arg, code);
    case kExecOptn:
        // Until the batch processor keeps it: argument 0 makes a failed merge
        // block the output words.
        mtxSetBlockAfterFailure(arg == "0");
        return target;
    // Listed so that they leave the target alone with kMtxOk instead of falling through to
    // kMtxUnknown.
    case kErrMsg:
    case kLoop:
    case kLoopTarg:
    case kHold:
    case kResume:
    case kExit:
    case kDbgMode: return target;
    default: *code = kMtxUnknown; return target;
    }
}
