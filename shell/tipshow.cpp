// Tip of the day: its state in the setting "TipOfDay" ("<show> <next index>").
#include "shell/tipshow.h"
#include <cstdio>
#include "foundation/app.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "workspace/tipday.h"

bool tipLoadState(int* show, int* index)
{
    char state[kCfgMaxText] = "";
    int s = 1, i = 0;
    if (cfgGetStr("TipOfDay", state) > 0 && sscanf(state, "%d %d", &s, &i) != 2) {
        s = 1;
        i = 0;
    }
    if (show) *show = s;
    if (index) *index = i;
    return s != 0;
}

int tipShow(HWND frame)
{
    char path[MAX_PATH] = "";
    appJoinExeDir(path, appIsRuntime() ? "zolttips.txt" : "qzptips.txt");
    int show = 1, index = 0;
    tipLoadState(&show, &index);
    char state[64];
    tipShowDialog(frame, path, &index, &show);
    snprintf(state, sizeof state, "%d %d", show ? 1 : 0, index);
    cfgSetStr("TipOfDay", state);
    return 1;
}

int tipShowAtStart(HWND frame)
{
    if (!tipLoadState(nullptr, nullptr)) return 0;
    return tipShow(frame);
}
