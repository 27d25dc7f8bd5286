// The design program next to the runtime, and starting it on a form.
#include "runtime/rtstart.h"
#include <cstdio>
#include <cstring>
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"

namespace {
// Finds a design program in the runtime's own folder and starts it, optionally with a form. The
// name found is remembered in g_designer, and g_looked marks that the search was made, so
// rtLaunchDesigner does not search the disk each time. rtForgetDesigner resets both.
char g_designer[MAX_PATH] = "";
bool g_looked = false;
const char* const kDesigners[] = {"qzedit.exe", "quvane.exe"};
}  // namespace

void rtForgetDesigner()
{
    g_designer[0] = 0;
    g_looked = false;
}

void rtFindDesigner(int, char* out)
{
    if (!g_looked) {
        // Set before the search, so a miss is remembered too and the name stays empty until
        // rtForgetDesigner.
        g_looked = true;
        // The order is the preference: the first name that exists wins.
        for (const char* name : kDesigners) {
            char path[MAX_PATH] = "";
            appJoinExeDir(path, name);
            if (path[0] && flExists(path)) {
                strcpy(g_designer, name);
                break;
            }
        }
    }
    // Copied without a length, so out must have room for the name; rtLaunchDesigner passes
    // MAX_PATH characters.
    if (out) strcpy(out, g_designer);
}

int rtLaunchDesigner(HWND frame, const char* formPath)
{
    char name[MAX_PATH];
    rtFindDesigner(1, name);
    if (!name[0]) return 0;
    char program[MAX_PATH] = "", exeDir[MAX_PATH] = "";
    appJoinExeDir(program, name);
    appGetExeDir(exeDir);
    // An explicit program and quoted names: a folder with blanks cannot
    // start another program or split the form's name.
    char line[3 * MAX_PATH + 8];
    if (formPath && formPath[0]) {
        char form[MAX_PATH];
        // A relative form name counts from the program's folder; one that cannot be resolved is
        // passed on as given.
        if (!flResolvePathBuf(form, formPath, exeDir)) {
            strncpy(form, formPath, MAX_PATH - 1);
            form[MAX_PATH - 1] = 0;
        }
        snprintf(line, sizeof line, "\"%s\" \"%s\"", program, form);
    } else {
        snprintf(line, sizeof line, "\"%s\"", program);
    }
    if (frame) SendMessageA(frame, WM_KILLFOCUS, 0, 0);
    WndLaunch what = {};
    what.kind = kLaunchProcess;
    what.owner = frame;
    what.application = program;
    what.commandLine = line;
    what.show = SW_SHOWNORMAL;
    // Reads the current launcher by swapping in null and putting the returned one straight back.
    WndLauncherFn launcher = wndSetLauncher(nullptr);
    wndSetLauncher(launcher);
    if (!launcher || !launcher(what)) {
        char text[MAX_PATH + 32];
        snprintf(text, sizeof text, "Could not start %s", program);
        msgError(frame, text);
        return 0;
    }
    return 1;
}
