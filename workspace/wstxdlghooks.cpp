// The page view's services for the editor's dialogs: the form's folder,
// the hyper-command dialog, the colour chooser and the border style.
#include "workspace/wstxhooks.h"
#include "editor/txdlghooks.h"
#include "formlogic/stydlg.h"
#include "workspace/clr.h"
#include "workspace/hypdlg.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
bool formFolder(HWND view, char* out) { return wsIsPageView(view) && wsGetFolder(view, out) && out[0]; }
bool chooseColor(HWND owner, const char* title, COLORREF* colour) { return clrChooseColor(owner, title, colour) != 0; }
}  // namespace

void wsRegisterEditorDlgHooks()
{
    TxDlgHooks h = {};
    h.formFolder = formFolder;
    h.commandDlg = hypCommandDlg;
    h.chooseColor = chooseColor;
    h.borderDlg = styBorderDlg;
    txSetDlgHooks(&h);
}
