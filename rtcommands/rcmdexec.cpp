// The line loops of scripts and texts and the hand-over between windows.
#include "rtdatabase/rcdstore.h"
#include "rtcommands/rcmdexec.h"
#include <cstring>
#include <string>
#include "fillin/fiserror.h"
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibenter.h"
#include "fillin/ibinplace.h"
#include "fillin/ibrecalc.h"
#include "foundation/app.h"
#include "foundation/appenv.h"
#include "foundation/msg.h"
#include "rtcommands/rcmddispatch.h"
#include "rtcommands/rcmdhost.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdlookup.h"
#include "rtcommands/rcmdstate.h"
#include "workspace/docframe.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Runs command texts line by line and decides after each line whether to go on, stop or hand the
// rest to another window. rcmdRunScript serves a page window and rcmdRunText a text without one;
// both send their lines through runLine, which parses, redirects and dispatches. Lines left over
// for a window being opened are stored with the frame, and rcmdRunHandOver later runs them there.
// File-level counters and flags remember whether the running text came from data, and that mark
// travels with a hand-over.
const char kNoTarget[] = "Could not find the target window for redirecting the command.";
const char kTextFailed[] = "Error processing runtime command.";
const char kDataQuestion[] = "A command taken from field data wants to run:\r\n  %s\r\nAllow it?";

// A count and not a flag, because scripts nest: a form script started by a data line still counts
// as data until the outer run ends.
int g_dataDepth = 0;           // runs of data texts in progress
// Keeps the data mark between storing a hand-over and running it, when g_dataDepth may already be
// back at 0.
bool g_handOverFromData = false;
int g_textDepth = 0;           // texts without a window in progress
std::string g_line;            // the line being dispatched

std::string textOf(GmHandle text)
{
    // The length is bounded by the block size, so a block without a closing NUL is not read past
    // its end.
    GmLock<char> t(text);
    if (!t) return std::string();
    return std::string(t.get(), strnlen(t.get(), gmSize(text)));
}

// The page window of the open form of that file, or none.
HWND targetWindow(const char* file)
{
    if (!file || !file[0]) return nullptr;
    return mwFindDocWs(mwGetFrame(), file);
}

// Passing false adds nothing but does not hide an outer data run either: at depth 1 it stays 1.
struct DataRun {
    explicit DataRun(bool on) : on_(on) { g_dataDepth += on ? 1 : 0; }
    ~DataRun() { g_dataDepth -= on_ ? 1 : 0; }
    bool on_;
};

// Dispatches one line (copied into its own block; no memory: skipped with
// code 1) with the redirect rule: a ">" line goes to the target's window.
int16_t runLine(HWND w, int16_t source, const std::string& text, const char* base, const char* targetFile,
                bool* stopOnFailure)
{
    *stopOnFailure = false;
    // Parsing edits the line in place, so it works on this copy while text stays as written for
    // g_line.
    GmHandle block = gmFromStr(text.c_str());
    if (!block) return 1;
    int16_t code = 1;
    {
        GmLock<char> line(block);
        bool redirect = false, showError = true;
        char* command = rcmdParseLine(line.get(), &redirect, stopOnFailure, &showError);
        // A command may run another script through here; restoring the outer line afterwards keeps
        // a later question of the outer command quoting its own text.
        const std::string saved = g_line;
        g_line = text;
        if (redirect) {
            HWND target = targetWindow(targetFile);
            if (!target) {
                msgError(w ? w : mwGetFrame(), kNoTarget);
                code = kRcmdNoTarget;
            } else {
                // The source is a box of the window that owns the script and means nothing in the
                // target, hence -1.
                code = rcmdDispatch(target, -1, command, base);
            }
        } else {
            code = rcmdDispatch(w, source, command, base);
        }
        g_line = saved;
    }
    gmFree(block);
    return code;
}

// The outermost script's start: every per-script request is cleared.
void startOuter(HWND w)
{
    fisClearLastError(w);
    fisClearCmdBuffer(w);
    fisSetRecalcPending(w, false);
    fisSetDialogAnswer(w, 0);
    rcmdSetFocusBox(w, -1);
    rcmdSetValueChanged(w, 0);
    rcmdSetEditedBox(w, fisGetEditBox(w) >= 0 ? fisCurBox(w) : -1);
}

// The script's end: the focus, reload and recalculation it asked for.
int16_t finish(HWND w, int16_t code)
{
    fisClearCmdBuffer(w);
    // After a page turn or an opening, focus requests are dropped without being carried out.
    // Otherwise a loaded record comes first, then a requested box, then a changed value.
    if (code != kRcmdPageTurn && code != kRcmdOpening) {
        const int16_t box = rcmdGetFocusBox(w);
        if (rcmdGetRecordLoaded(w)) {
            if (fisIsDataPage(w)) rcmdHost().focusFirstField(w);
        } else if (box >= 0 && box < ibCount(w)) {
            ibActivate(w, box, PagePoint{0, 0});
            code = kRcmdFocusMoved;
        } else if (rcmdGetValueChanged(w)) {
            ibReloadEdit(w);
        }
    }
    rcmdSetFocusBox(w, -1);
    rcmdSetValueChanged(w, 0);
    rcmdSetEditedBox(w, -1);
    rcmdSetLastResult(w, code);
    // Recalculation comes last, after the box reload, and the flag is cleared after it, so a
    // request raised during the pass does not start another.
    if (fisGetRecalcPending(w)) {
        ibRecalcAll(w);
        fisSetRecalcPending(w, false);
    }
    return code;
}

// Code 11 in a script: the redirected rest goes with the frame's hand-over.
void handOverScript(HWND w, const std::string& text, size_t pos)
{
    const std::string commands = rcmdCollectScriptHandOver(text, pos);
    char target[MAX_PATH] = "";
    // Without redirected lines or a target nothing is stored, and the page keeps its own hand-over
    // data.
    if (commands.empty() || !rcmdGetTargetFile(w, target, sizeof target)) return;
    char file[MAX_PATH] = "";
    wsGetFileName(w, file);
    FisHandOver data = {};
    fisGetHandOver(w, &data);
    // The form's values go along with its identity block, which names them.
    rcmdHost().setHandOver(mwGetFrame(), gmFromStr(file), fisDupFormId(w), rcdMakeImage(w), gmFromStr(target), &data,
                           gmFromStr(commands.c_str()));
    g_handOverFromData = g_dataDepth > 0;
    // The data now travels with the frame's record.
    fisClearHandOver(w);
}

// Code 11 in a text: the ">" lines that follow go to the hand-over's target.
void handOverText(const std::string& text, size_t* pos)
{
    const std::string commands = rcmdCollectTextHandOver(text, pos);
    HWND frame = mwGetFrame();
    std::string target;
    {
        GmHandle file = rcmdHost().getHandOverFile(frame);
        target = textOf(file);
    }
    if (commands.empty() || target.empty()) return;
    rcmdHost().setHandOver(frame, nullptr, nullptr, nullptr, gmFromStr(target.c_str()), nullptr,
                           gmFromStr(commands.c_str()));
    g_handOverFromData = g_dataDepth > 0;
}
}  // namespace

bool rcmdFromData() { return g_dataDepth > 0; }

bool rcmdDataMayAct(HWND owner)
{
    if (!rcmdFromData()) return true;
    // A long line is cut for the question: of 1500 characters the first 1024 are shown.
    const std::string line = g_line.substr(0, 1024);
    std::string text(sizeof kDataQuestion + line.size(), '\0');
    snprintf(&text[0], text.size(), kDataQuestion, line.c_str());
    return msgMessage(owner, text.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

int16_t rcmdRunScript(HWND w, int16_t source, GmHandle text)
{
    if (!w || !IsWindow(w)) {
        gmFree(text);
        return 1;
    }
    if (!text) return 1;
    if (fisIsDisplayOnly(w)) {
        gmFree(text);
        return 1;
    }
    char base[MAX_PATH] = "";
    wsGetFolder(w, base);
    // Must be read before rcmdEnterScript raises the depth; only the outermost script clears the
    // requests.
    const bool outer = rcmdGetDepth(w) == 0;
    if (outer) startOuter(w);
    rcmdEnterScript(w);
    // The whole text is copied and its block freed before the first line runs, so no exit from the
    // loop has to free it.
    const std::string all = textOf(text);
    gmFree(text);

    HWND page = w;
    int16_t code = 0;
    size_t pos = 0;
    std::string line;
    while (rcmdNextLine(all, &pos, false, &line)) {
        char target[MAX_PATH] = "";
        // Read again for each line, because a command may set a new target, as esc_edit does.
        if (page) rcmdGetTargetFile(page, target, sizeof target);
        bool stop = false;
        code = runLine(page, source, line, base, target, &stop);
        // A command that closed the window leaves the rest to run without one.
        if (page && !IsWindow(page)) page = nullptr;
        if (rcmdIsFailure(code) && page) fisShowLastError(page);
        const RcmdStep step = rcmdStepFor(code, true, stop);
        if (step == kRcmdHandOver && page) handOverScript(page, all, pos);
        // A hand-over ends the loop too: the rest was collected above and must not run here as
        // well.
        if (step != kRcmdGoOn) break;
    }
    // A nested script normally leaves the closing work to the outermost one, except when it turned
    // the page or opened a form.
    if (page && (outer || code == kRcmdPageTurn || code == kRcmdOpening)) code = finish(page, code);
    if (page) rcmdLeaveScript(page);
    return code;
}

int16_t rcmdRunDataScript(HWND w, int16_t source, GmHandle text)
{
    DataRun data(true);
    return rcmdRunScript(w, source, text);
}

int16_t rcmdRunText(HWND frame, GmHandle text)
{
    if (!frame || !text) return 1;
    char base[MAX_PATH] = "";
    appGetHomeDir(base);
    ++g_textDepth;
    const std::string all = textOf(text);
    int16_t code = 0;
    size_t pos = 0;
    std::string line;
    while (rcmdNextLine(all, &pos, true, &line)) {
        std::string target;
        {
            GmHandle file = rcmdHost().getHandOverFile(frame);
            target = textOf(file);
        }
        bool stop = false;
        code = runLine(nullptr, -1, line, base, target.c_str(), &stop);
        if (rcmdIsFailure(code)) msgError(frame, kTextFailed);
        const RcmdStep step = rcmdStepFor(code, false, stop);
        if (step == kRcmdHandOver) handOverText(all, &pos);
        // Unlike in a script, a hand-over does not end the loop; it goes on from the position
        // handOverText left.
        if (step == kRcmdStop) break;
    }
    gmFree(text);
    --g_textDepth;
    return code;
}

int rcmdRunHandOver(HWND frame, HWND page)
{
    FisHandOver data = {};
    GmHandle commands = rcmdHost().getHandOver(frame, &data);
    // Taken and reset before the script runs, so the mark applies to one hand-over only.
    const bool fromData = g_handOverFromData;
    g_handOverFromData = false;
    if (commands && page && IsWindow(page)) {
        // The script frees the block it is given, so it gets a copy and the frame's block is left
        // to clearHandOver.
        const std::string text = textOf(commands);
        fisSetHandOver(page, &data);
        {
            DataRun run(fromData);
            rcmdRunScript(page, -1, gmFromStr(text.c_str()));
        }
        if (IsWindow(page)) fisClearHandOver(page);
    }
    rcmdHost().clearHandOver(frame);
    return 1;
}
