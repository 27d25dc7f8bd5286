// The page view's services for the text editor.
#include "workspace/wstxhooks.h"
#include "editor/txhost.h"
#include "workspace/wshooks.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
int16_t enterMode(HWND view, int16_t mode, WNDPROC proc) { return wsEnterMode(view, mode, proc, 0, 0); }
void exitMode(HWND view) { wsExitMode(view, true); }
void setModeCursor(HWND view) { wsSetModeCursor(view); }
HDC pageDC(HWND view) { return wsIsPageView(view) ? wsGetDC(view) : nullptr; }
GmHandle curPage(HWND view) { return wsIsPageView(view) ? wsGetCurPage(view) : nullptr; }
}  // namespace

void wsRegisterEditorHooks()
{
    TxHostHooks h = {};
    h.setModified = wsSetModified;
    h.getEditSave = wsGetTextEditState;
    h.setEditSave = wsSetTextEditState;
    h.selectMapping = wsSelectMapping;
    h.setModeCursor = setModeCursor;
    h.getDC = pageDC;
    h.curPage = curPage;
    h.enterMode = enterMode;
    h.exitMode = exitMode;
    h.getMode = wsGetMode;
    h.enableUndo = wsShellEnableUndo;
    txSetHostHooks(&h);
}
