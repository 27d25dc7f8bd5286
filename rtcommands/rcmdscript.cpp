// The script group: nested runs of the argument, the command buffer, a
// field's text or the own box's exit commands, and the required-box marks.
// Texts made from values (the buffer, a field) run as data, so that a value
// typed into a form cannot start a program or write a file unasked.
#include "rtcommands/rcmdscript.h"
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "formlogic/fldrec.h"
#include "foundation/valtext.h"
#include "model/objtypes.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdfieldcmds.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdlines.h"

namespace {
enum : int16_t {
    kIdHide = 20308,
    kIdShow = 20309,
    kIdPunt = 20377,
    kIdExec = 20405,
    kIdExecBuffer = 20410,
    kIdSaveBufferText = 20416,
    kIdPunt2 = 20418,
    kIdExecExitNow = 20425,
    kIdTransferData = 20431,
    kIdExecFieldText = 20433,
    kIdPageDialog = 20996,
    kIdMarkRequired = 20997,
};
enum : uint8_t { kMarksFollowOption = 0, kMarksOn = 1, kMarksOff = 255 };

// The text of a text value block; empty for any other kind.
std::string textValueOf(GmHandle v)
{
    if (valKind(v) != kValText) return std::string();
    const int32_t n = valLength(v);
    if (n <= 0) return std::string();
    std::string t(static_cast<size_t>(n) + 1, '\0');
    if (!valCopyText(v, &t[0], static_cast<int32_t>(t.size()))) return std::string();
    return t.c_str();
}

// A copy of the text, run as a nested script from data.
int16_t runData(HWND w, int16_t source, const std::string& text)
{
    GmHandle h = gmFromStr(text.c_str());
    if (!h) return kRcmdFailed;
    return rcmdRunDataScript(w, source, h);
}

std::string scriptTextOf(GmHandle h)
{
    GmLock<char> p(h);
    if (!p) return std::string();
    return std::string(p.get(), strnlen(p.get(), gmSize(h)));
}
}  // namespace

int16_t rcmdExec(const RcmdCall& c)
{
    const std::string text = rcmdTrimArg(c.arg);
    if (text.empty()) return kRcmdFailed;
    GmHandle h = gmFromStr(text.c_str());
    if (!h) return kRcmdFailed;
    return rcmdRunScript(c.page, c.source, h);
}

int16_t rcmdExecExitNow(const RcmdCall& c)
{
    std::string text;
    {
        const InputBoxRec* b = ibLockBox(c.page, c.source);
        if (!b) return kRcmdFailed;
        const bool field = b->kind == kObtEntry || b->kind == kObtListField || b->kind == kObtEquationField;
        GmHandle object = b->object;
        // The event-script file's commands stand for the field's own.
        if (field) text = scriptTextOf(b->exitCommands);
        ibUnlockList(c.page);
        if (!field) return kRcmdFailed;
        if (text.empty() && object) {
            GmHandle prop = fldGetPropDup(object, kFpExitCmds);
            text = scriptTextOf(prop);
            gmFree(prop);
        }
    }
    if (rcmdTrimArg(text.c_str()).empty()) return kRcmdFailed;
    GmHandle h = gmFromStr(text.c_str());
    if (!h) return kRcmdFailed;
    return rcmdRunScript(c.page, c.source, h);
}

int16_t rcmdExecBuffer(const RcmdCall& c)
{
    const std::string text = textValueOf(fisGetCmdBuffer(c.page, nullptr));
    if (rcmdTrimArg(text.c_str()).empty()) return kRcmdDone;
    return runData(c.page, fisCurBox(c.page), text);
}

int16_t rcmdExecFieldText(const RcmdCall& c)
{
    if (rcmdTrimArg(c.arg).empty()) return kRcmdFailed;
    int16_t page = -1;
    InputBoxRec box;
    if (!rcmdFindBox(c.page, c.arg, nullptr, &page, &box, nullptr)) return kRcmdDone;
    std::string text;
    // The live value: the record copy may be older than a value stored since.
    if (InputBoxRec* b = ibLockPageBox(c.page, page, box.index)) {
        text = textValueOf(b->value);
        ibUnlockPageBoxes(c.page, page);
    }
    if (rcmdTrimArg(text.c_str()).empty()) return kRcmdDone;
    return runData(c.page, fisCurBox(c.page), text);
}

int16_t rcmdMarkRequired(const RcmdCall& c)
{
    const std::string arg = rcmdTrimArg(c.arg);
    uint8_t marks = kMarksOn;
    if (!arg.empty()) {
        // Only the first two characters count: "-0" or "-1".
        if (arg.compare(0, 2, "-0") == 0) marks = kMarksFollowOption;
        else if (arg.compare(0, 2, "-1") == 0) marks = kMarksOff;
        else return kRcmdMrfFailed;
    }
    fisSetRequiredMarks(c.page, marks);
    ibInvalidateRequiredMarks(c.page);
    return kRcmdDone;
}

int16_t rcmdScriptCommand(const RcmdCall& c)
{
    switch (c.id) {
    case kIdExec: return rcmdExec(c);
    case kIdExecExitNow: return rcmdExecExitNow(c);
    case kIdExecBuffer: return rcmdExecBuffer(c);
    case kIdExecFieldText: return rcmdExecFieldText(c);
    case kIdSaveBufferText: return rcmdSaveBufferText(c);
    case kIdHide:
    case kIdShow: return rcmdHideShow(c);
    case kIdMarkRequired: return rcmdMarkRequired(c);
    case kIdPageDialog: return kRcmdFailed;
    case kIdPunt:
    case kIdPunt2: return rcmdPunt(c);
    case kIdTransferData: return rcmdTransferData(c);
    default: return kRcmdFailed;
    }
}
