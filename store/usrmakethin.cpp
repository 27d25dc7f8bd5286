// The second-level object factory.
#include "store/usrmakethin.h"

GmHandle usrMakeObj(HWND, GmHandle obj, const PageRect*) { return obj; }
