// Tip of the day: its file and its state in the setting "TipOfDay".
#include "shell/tipshow.h"
#include <cstdio>
#include <cstring>
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "workspace/tipday.h"

namespace {
// Keeps the tips file's name in memory, and the show flag with the next tip's index in one text
// setting. A showing reads both values, lets the dialog change them through pointers and writes
// back what they hold afterwards. tipSetFile must come first, since an empty name ends the showing
// before the setting is read.
char g_tipsFile[MAX_PATH] = "";
}  // namespace

void tipSetFile(const char* name)
{
    g_tipsFile[0] = 0;
    if (name && strlen(name) < sizeof g_tipsFile) strcpy(g_tipsFile, name);
}

bool tipLoadState(int* index)
{
    char state[kCfgMaxText] = "";
    int show = 1, next = 0;
    // Both numbers must parse. The text "0" alone would already have cleared show, so the defaults
    // are put back.
    if (cfgGetStr("TipOfDay", state) > 0 && sscanf(state, "%d %d", &show, &next) != 2) {
        show = 1;
        next = 0;
    }
    if (index) *index = next;
    return show != 0;
}

void tipSaveState(int show, int index)
{
    char state[64];
    snprintf(state, sizeof state, "%d %d", show, index);
    cfgSetStr("TipOfDay", state);
}

int tipShow(HWND owner)
{
    if (!g_tipsFile[0]) return 0;
    char path[MAX_PATH] = "";
    appJoinExeDir(path, g_tipsFile);
    int index = 0;
    int show = tipLoadState(&index) ? 1 : 0;
    tipShowDialog(owner, path, &index, &show);
    tipSaveState(show ? 1 : 0, index);
    return 1;
}

int tipShowAtStart(HWND owner)
{
    if (!tipLoadState(nullptr)) return 0;
    return tipShow(owner);
}
