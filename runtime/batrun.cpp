// Running a batch file: lines parsed as command links, the batch table's
// words run on the merge target, the debug window's echo and the options.
#include "runtime/bat.h"
#include <cstring>
#include "foundation/dw.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "rtcommands/mtxbatch.h"
#include "rtcommands/mtxconf.h"
#include "rtcommands/mtxmerge.h"
#include "rtcommands/rcmdlookup.h"
#include "runtime/rmwframe.h"

namespace {
// Runs a batch file line by line from memory and returns the code of its first failure. Each line
// is echoed, parsed as a command link and either handled here, as the debug, exit and option words
// are, or passed to the text merge. One run record carries the merge target, the result and the
// end mark from line to line. The two option flags and the debug window are shared by the whole
// process; the flags are cleared around each run, while the window stays open for the next.
enum : int16_t { kDbgMode = 20479, kErrMsg = 31516, kExecOptn = 31517, kExit = 31513 };
const int kDebugW = 500, kDebugH = 200;
// Batch files are small; a larger one is taken as unreadable.
const DWORD kFileMax = 16u << 20;

bool gErrFlag = false;
bool gExecFlag = false;
HWND gDebug = nullptr;

// A kept handle may belong to a window that was closed meanwhile, so it is tested before each use.
bool live(HWND w) { return w && IsWindow(w); }

void debugOut(const std::string& text)
{
    if (live(gDebug)) dwAppendText(gDebug, text.c_str());
}

class FileHandle {
public:
    explicit FileHandle(HANDLE h) : h_(h) {}
    ~FileHandle()
    {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    HANDLE get() const { return h_; }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

private:
    HANDLE h_;
};

// The file's bytes; false when it cannot be read whole.
bool readAll(const char* path, std::string* out)
{
    FileHandle f(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (f.get() == INVALID_HANDLE_VALUE) return false;
    const DWORD size = GetFileSize(f.get(), nullptr);
    if (size == INVALID_FILE_SIZE || size > kFileMax) return false;
    out->assign(size, '\0');
    DWORD done = 0;
    while (done < size) {
        DWORD got = 0;
        // A read of 0 bytes before the expected size means the file became shorter; without this
        // test the loop would never end.
        if (!ReadFile(f.get(), &(*out)[done], size - done, &got, nullptr) || got == 0) return false;
        done += got;
    }
    return true;
}

// The options follow the batch flags into the text merge for the run.
void applyOptions()
{
    // The sense is reversed: the flag sends errors to the debug window, so the merge's own boxes
    // are turned off when it is set.
    mtxSetErrorBoxes(!gErrFlag);
    mtxSetBlockAfterFailure(gExecFlag);
}

struct Run {
    HWND frame;
    HWND target = nullptr;
    bool sawDbgMode = false;
    int16_t first = 0;   // the first failure's code
    bool ended = false;
    // Keeps the earliest failure: -3 followed by -5 leaves -3.
    void fail(int16_t code)
    {
        if (code != 0 && first == 0) first = code;
    }
};

void runBatchWord(Run& r, int16_t id, const char* arg)
{
    int16_t code = 0;
    switch (id) {
    case kDbgMode:
        // Only the first such word of a run may open the window, so one closed by the user during
        // the run is not reopened by a repeat.
        if (!r.sawDbgMode && !live(gDebug)) batOpenDebugWin(r.frame);
        r.sawDbgMode = true;
        return;
    case kExit:
        debugOut("Exit command encountered.");
        r.ended = true;
        return;
    case kErrMsg:
        batSetErrFlag(r.frame, arg, &code);
        // Setting the flag alone does not reach the text merge; applyOptions has to follow for the
        // next command to obey it.
        applyOptions();
        return;
    case kExecOptn:
        batSetExecFlag(r.frame, arg, &code);
        applyOptions();
        return;
    default: break;
    }
    debugOut("   Start...");
    bool stop = false;
    // The returned target replaces the old one and is given to the next command, so the commands
    // of a run build on each other.
    r.target = mtxBatchCmd(r.frame, r.target, id, arg ? arg : "", &code, &stop);
    char text[256] = "";
    if (code != 0) mtxErrorText(code, text);
    debugOut(batResultText(code, text));
    r.fail(code);
    // Running out of memory overrides an earlier failure: after -3, a -8 makes the run return -15
    // and end.
    if (code == -8) {
        r.first = kBatNoMemory;
        r.ended = true;
    }
    if (stop) r.ended = true;
}

void runLine(Run& r, const BatLine& line)
{
    debugOut(line.text + "\r\n");
    if (line.tooLong) {
        // Never split into commands: the pieces of a long line are no lines.
        char text[96];
        snprintf(text, sizeof text, "Batch line longer than %d characters skipped.", kBatLineMax);
        if (live(gDebug)) debugOut(std::string("   ") + text + "\r\n");
        else batReportError(r.frame, text);
        r.fail(kBatUnknown);
        return;
    }
    if (line.text.empty()) return;
    // Parsing gets a writable copy, as the line itself is const.
    std::string buf = line.text;
    int16_t id = 0, cls = 0;
    char* arg = rcmdParseLink(&buf[0], &id, &cls);
    if (id != 0 && batIsBatchCmd(id)) {
        runBatchWord(r, id, arg);
        return;
    }
    // This code is not passed to r.fail, so an unrecognized command does not change the run's
    // result.
    int16_t code = 0;
    batOtherCmd(r.frame, id, arg, &code);
    debugOut("   Unrecognized batch command\r\n");
}
}  // namespace

bool batGetErrFlag() { return gErrFlag; }
bool batGetExecFlag() { return gExecFlag; }
HWND batDebugWindow() { return live(gDebug) ? gDebug : nullptr; }

void batClearOptions()
{
    gErrFlag = false;
    gExecFlag = false;
}

void batSetErrFlag(HWND, const char* arg, int16_t* error)
{
    if (error) *error = 0;
    gErrFlag = batArgSetsOption(arg);
}

void batSetExecFlag(HWND, const char* arg, int16_t* error)
{
    if (error) *error = 0;
    gExecFlag = batArgSetsOption(arg);
}

void batReportError(HWND window, const char* text)
{
    if (gErrFlag) {
        if (live(gDebug)) dwAppendText(gDebug, (std::string(text ? text : "") + "\r\n").c_str());
        return;
    }
    msgError(window, text ? text : "");
}

GmHandle batResolvePath(const char* name)
{
    if (!name) return nullptr;
    return gmFromBytes(name, static_cast<int32_t>(strlen(name) + 1));
}

HWND batOpenDebugWin(HWND frame)
{
    if (live(gDebug)) return gDebug;
    RECT work;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) GetWindowRect(GetDesktopWindow(), &work);
    // Places the window in the lower right corner: a work area ending at 1920, 1040 gives the
    // rectangle 1420, 840 to 1920, 1040.
    const RECT r = {work.right - kDebugW, work.bottom - kDebugH, work.right, work.bottom};
    gDebug = dwCreate(live(frame) ? frame : nullptr, "Zolt Batch Debug", &r, 0, fntGetDlgFont(), true, true);
    return gDebug;
}

bool batIsBatchCmd(int16_t id) { return rcmdIsBatchWord(id); }

int batOtherCmd(HWND, int16_t, const char*, int16_t* error)
{
    if (error) *error = 0;
    return 0;
}

int16_t batRunFile(HWND frame, const char* path)
{
    if (!path || !*path || !flExists(path)) return kBatMissing;
    std::string bytes;
    if (!readAll(path, &bytes)) return kBatCannotOpen;
    // The early returns lie above this line, so each busy mark set here is matched by the reset at
    // the end.
    rmwSetBusy(frame, 1);
    batClearOptions();
    applyOptions();
    Run r{frame};
    for (const BatLine& line : batSplitLines(bytes.data(), bytes.size())) {
        runLine(r, line);
        if (r.ended) break;
    }
    // Flags and merge settings go back to their defaults, so a batch's options do not affect later
    // merges run by the user.
    batClearOptions();
    mtxSetErrorBoxes(true);
    mtxSetBlockAfterFailure(false);
    // The target is closed only after the last line, since any command may still use it, and only
    // if it still exists.
    if (live(r.target)) mtxHost().closeDoc(r.target);
    rmwResetTools(frame);
    rmwSetBusy(frame, 0);
    return r.first;
}
