// Entry of the runtime.
#include "designer/app.h"

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int show)
{
    appSetRuntime(1);
    return mwStartApp(inst, "Zolt", "Zolt", show);
}
