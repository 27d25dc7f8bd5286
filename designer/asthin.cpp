// Thin version: no backup is listed until auto save's log lands.
#include "designer/asthin.h"

bool asHasEntry(const char* path)
{
    (void)path;
    return false;
}
