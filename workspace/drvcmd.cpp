// The custom output command: set-up, menu item and run.
#include "workspace/drvcmd.h"
#include <commdlg.h>
#include <cstdio>
#include <cstring>
#include "foundation/drvfile.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "foundation/prn.h"
#include "foundation/prnbackend.h"
#include "foundation/prnjob.h"
#include "workspace/prnrun.h"

namespace {
// Keeps one user-named printer set-up in a file and prints documents through it. prnDriverCommand
// routes the command ids: set-up runs the printer dialog, then the name dialog, and writes the
// packed result; the menu build and the run both read that record afresh, so a change on disk
// shows at the next call. A run puts the stored device in place of the chosen printer around a
// single print job. The parameter block helpers build, copy out and free the packed block that
// tells a run whether to print all pages.
const char kNotDone[] = "Did not complete the custom-driver command.";
enum { kIdCommandName = 100 };

// The caller's name buffer arrives in lp and stays in DWLP_USER, so OK writes straight into it,
// while Cancel leaves it as it was.
INT_PTR CALLBACK commandNameProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        HWND edit = GetDlgItem(dlg, kIdCommandName);
        SendMessageA(edit, EM_LIMITTEXT, kDrvNameMax, 0);
        SetWindowTextA(edit, reinterpret_cast<const char*>(lp));
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            char* name = reinterpret_cast<char*>(GetWindowLongPtrA(dlg, DWLP_USER));
            char text[kDrvNameSize] = "";
            GetDlgItemTextA(dlg, kIdCommandName, text, sizeof text);
            memcpy(name, text, kDrvNameSize);
            name[kDrvNameMax] = 0;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// The dialog template is looked up in the owner window's module, or in the program's own when
// there is no owner or it gives none.
HINSTANCE ownerInstance(HWND owner)
{
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : nullptr;
    return inst ? inst : GetModuleHandleA(nullptr);
}
}  // namespace

bool drvNameDialog(HWND owner, char* name)
{
    if (!name) return false;
    // Ends the text inside the buffer before the dialog reads it as a string, so name must have
    // room for kDrvNameSize bytes.
    name[kDrvNameMax] = 0;
    return DialogBoxParamA(ownerInstance(owner), "ddriver_cmnd_name", owner, commandNameProc,
                           reinterpret_cast<LPARAM>(name)) == IDOK;
}

bool drvSetupDialog(HWND owner, const char* title, GmHandle* devMode, GmHandle* devNames)
{
    const PrnBackend& b = prnBackend();
    GmHandle mode = *devMode, names = *devNames;
    HDC dc = nullptr;
    bool ok = b.printDlgEx ? b.printDlgEx(owner, PD_PRINTSETUP, nullptr, title, &mode, &names, &dc)
                           : b.printDlg(owner, PD_PRINTSETUP, &mode, &names, &dc);
    // Just the two handles are wanted, so a device context that comes with them is released at
    // once.
    if (dc) b.deleteDC(dc);
    if (ok && mode && names) {
        gmFree(*devMode);
        gmFree(*devNames);
        *devMode = mode;
        *devNames = names;
        return true;
    }
    gmFree(mode);
    gmFree(names);
    prnReportError(owner, "Command setup failed");
    return false;
}

bool drvSetupCommand(HWND owner)
{
    char path[kFlPathMax];
    if (!drvFilePath(path)) return false;
    // The question appears only when a command is already stored. No removes it, and both No and
    // Cancel end with false because nothing was saved.
    if (drvExists(owner)) {
        int answer = msgMessage(owner,
                                "Click Yes to add or edit the custom menu command, click No to "
                                "remove it, or Cancel to ignore.",
                                MB_YESNOCANCEL);
        if (answer == IDNO) drvRemove();
        if (answer != IDYES) return false;
    }
    char name[kDrvNameSize] = "";
    GmHandle mode = nullptr, names = nullptr;
    // A failed read does not stop the set-up; a stored record merely gives the printer dialog its
    // starting values.
    drvRead(owner, path, name, &mode, &names);
    bool saved = false;
    if (drvSetupDialog(owner, "Custom Print/Output Setup", &mode, &names)) {
        char device[64] = "";
        prnGetDeviceName(names, device, sizeof device);
        // The name offered is that of the picked device, not the stored one, cut to 31 characters:
        // a device name of 40 loses its last 9.
        memset(name, 0, sizeof name);
        snprintf(name, sizeof name, "%.31s", device);
        if (drvNameDialog(owner, name)) {
            GmHandle rec = drvPack(name, mode, names);
            saved = rec && drvWrite(owner, path, rec);
            gmFree(rec);
        }
    }
    gmFree(mode);
    gmFree(names);
    return saved;
}

void drvBuildMenu(HWND owner, HMENU menu, int before)
{
    if (!menu) return;
    // The old item goes first, so repeated calls never show it twice and a removed command
    // disappears from the menu.
    DeleteMenu(menu, kDrvCmdRun, MF_BYCOMMAND);
    char path[kFlPathMax], name[kDrvNameSize];
    GmHandle mode, names;
    if (!drvFilePath(path) || !drvRead(owner, path, name, &mode, &names)) return;
    gmFree(mode);
    gmFree(names);
    InsertMenuA(menu, static_cast<UINT>(before), MF_BYCOMMAND | MF_STRING, kDrvCmdRun, name);
}

bool drvRun(HWND doc, int, GmHandle params)
{
    char path[kFlPathMax], name[kDrvNameSize];
    GmHandle mode = nullptr, names = nullptr;
    bool ok = false;
    if (drvFilePath(path) && drvRead(doc, path, name, &mode, &names)) {
        DriverParams p = {};
        // A missing or short parameter block counts as "not all pages" and does not stop the job.
        bool all = drvGetParams(params, &p) && p.allPages != 0;
        // The driver stands in for the chosen printer only for this job.
        prnPushDevice(mode, names, true);
        ok = prnPrintDoc(doc, kPrnJobPrint, all, 1);
        // The substitution is ended before the handles given to it are freed below, and also when
        // printing failed.
        prnPushDevice(nullptr, nullptr, false);
    }
    gmFree(mode);
    gmFree(names);
    if (!ok) msgError(doc, kNotDone);
    return ok;
}

bool prnDriverCommand(HWND frame, void* target, int command, LPARAM lParam)
{
    switch (command) {
    case kDrvCmdSetup: return drvSetupCommand(frame);
    case kDrvCmdBuildMenu:
        drvBuildMenu(frame, static_cast<HMENU>(target), static_cast<int>(lParam));
        return true;
    // Here lParam is the id being asked about: 1950 and 1959 answer true, 1960 false.
    case kDrvCmdInRange: return lParam >= kDrvCmdSetup && lParam <= kDrvCmdInRange;
    default:
        // drvRun ignores the index it is given, so each id from 1951 to 1957 runs the same stored
        // command.
        if (command < kDrvCmdRun || command > kDrvCmdRunLast) return false;
        return drvRun(static_cast<HWND>(target), command - kDrvCmdRun,
                      reinterpret_cast<GmHandle>(lParam));
    }
}

GmHandle drvNewParams(GmHandle a, int first, int last, GmHandle b, int16_t value)
{
    DriverParams p = {};
    p.a = a;
    // Both ends must be -1: (-1, -1) gives 1, while (2, 5) or (-1, 5) gives 0.
    p.allPages = first == -1 && last == -1;
    p.first = static_cast<int16_t>(first);
    p.last = static_cast<int16_t>(last);
    p.b = b;
    p.value = value;
    return gmFromBytes(&p, sizeof p);
}

void drvFreeParams(GmHandle* block)
{
    if (!block || !*block) return;
    DriverParams p;
    // A block too short for DriverParams is freed by itself, since no owned handles can be read
    // from it.
    if (drvGetParams(*block, &p)) {
        gmFree(p.a);
        gmFree(p.b);
    }
    gmFree(*block);
    *block = nullptr;
}

bool drvGetParams(GmHandle block, DriverParams* out)
{
    if (!block || gmSize(block) < sizeof(DriverParams)) return false;
    GmLock<unsigned char> p(block);
    if (!p) return false;
    // The handles in the copy still belong to the block; freeing them through out would leave the
    // block with dead ones.
    memcpy(out, p.get(), sizeof *out);
    return true;
}
