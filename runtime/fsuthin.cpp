// Thin version: the form set-up tool, until it lands; it never owns the runtime.
#include "runtime/fsuthin.h"
#include "rtcommands/mtxdlg.h"
#include "runtime/bat.h"
int fsuOpen(HWND) { return 0; }
void fsuInitMenu(HWND, HMENU) {}
// The text merge's frame commands: set-up, run, and a batch file chosen and run.
int fsuToolCommand(HWND frame, int command)
{
    switch (command) {
    case 9322: return mtxShowSetupDlg(frame) ? 1 : 0;
    case 9323: return mtxShowRunDlg(frame) ? 1 : 0;
    case 9324: {
        static char path[MAX_PATH] = "";
        return mtxAskBatchFile(frame, path) && batRunFile(frame, path) == 0 ? 1 : 0;
    }
    default: return 0;
    }
}
