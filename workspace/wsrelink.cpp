#include "workspace/wsrelink.h"

void wsRelinkObj(HWND view, GmHandle obj)
{
    // Nothing to re-link: the allocator never changes a handle on growth.
    (void)view;
    (void)obj;
}
