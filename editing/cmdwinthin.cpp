// Thin version: the typed command window's lines run only "txwin", "dispmngr", "form_rtc", "insdwg", "usrobj", "anchor" and the vertical words until the typed command window lands.
#include "editing/cmdwinthin.h"
#include <cctype>
#include <cstring>
#include <string>
#include "editing/eddraw.h"
#include "editing/edtxvert.h"
#include "editing/selcur.h"
#include "editing/spoobj.h"
#include "editing/udstep.h"
#include "editor/txwin.h"
#include "formlogic/frmrtcdlg.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "workspace/dispmngr.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
const int kMsgSelectModeOnly = 893;
const int kReadMax = 520;
const int kCmdUserObjTool = 1210;

std::string trimmed(const char* text)
{
    std::string s = text ? text : "";
    const char* blanks = " \t\r\n";
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return std::string();
    const size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

// "txwin": the selected text object leaves the page for a child edit
// window over its place; the page view takes it back when the window
// closes (its end notice). Another selected type fails; no selection does
// nothing.
int openTextWindow(HWND ws, GmHandle sel)
{
    if (!sel) return 1;
    if (obGetType(sel) != kObtText) return 0;
    udClear(ws);
    obInvalidate(ws, sel);
    selClearCurrent(ws);
    wsRemoveObj(ws, sel);
    if (txwCreate(ws, WS_CHILD, sel, kTxwEndNotify)) return 1;
    wsAppendObj(ws, sel);
    selSelectObj(ws, sel);
    return 0;
}

// "form_rtc": the form's runtime commands; the page view keeps the form
// handle the dialog answers.
int editRuntimeCommands(HWND ws)
{
    GmHandle form = wsGetForm(ws);
    if (!form) return 0;
    GmHandle edited = form;
    if (!frmRtcDlg(ws, &edited)) return 1;
    if (edited != form) wsSetForm(ws, edited);
    wsSetModified(ws);
    return 1;
}
}  // namespace

int cmdWinReadLine(HWND ws, GmHandle sel, HWND edit)
{
    char line[kReadMax + 1] = "";
    if (edit && IsWindow(edit)) GetWindowTextA(edit, line, sizeof line);
    if (!trimmed(line).size()) {
        SetFocus(ws);
        return 1;
    }
    return cmdWinRun(ws, sel, line);
}

int cmdWinRun(HWND ws, GmHandle sel, const char* text)
{
    const std::string line = trimmed(text);
    if (line.empty()) {
        SetFocus(ws);
        return 1;
    }
    if (wsGetMode(ws) != 2) {
        msgMessageId(ws, kMsgSelectModeOnly, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    const std::string word = line.substr(0, line.find_first_of(" ,"));
    if (_stricmp(word.c_str(), "txwin") == 0) return openTextWindow(ws, sel);
    if (_stricmp(word.c_str(), "dispmngr") == 0) {
        dmShowDialog(ws);
        return 1;
    }
    if (_stricmp(word.c_str(), "form_rtc") == 0) return editRuntimeCommands(ws);
    if (_stricmp(word.c_str(), "insdwg") == 0) return spoInsertDwg(ws);
    // The user-object drawing tool, and an anchor on the selected object
    // (renaming a selected anchor).
    if (_stricmp(word.c_str(), "usrobj") == 0) return edChooseTool(ws, kCmdUserObjTool, kObtUserObject);
    if (edIsVerticalWord(word.c_str())) return edTypedVertical(ws, sel);
    if (_stricmp(word.c_str(), "anchor") == 0) {
        if (sel) spoAnchor(ws, sel, nullptr);
        return 1;
    }
    return 0;
}
