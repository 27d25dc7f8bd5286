/*
 * Moves an item to a list's end by removing it, then appending it.
 */
#include "foundation/dlist.h"

GmHandle dlMoveToEnd(GmHandle h, char delim, const char* item)
{
    if (!item || !*item) return h;
    h = dlRemove(h, delim, item);
    return dlAppend(h, delim, item);
}
