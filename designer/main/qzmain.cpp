// Entry of the design program.
#include "designer/app.h"

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int show)
{
    appSetRuntime(0);
    return mwStartApp(inst, "Quillvane Pro", "qzedit", show);
}
