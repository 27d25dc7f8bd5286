// Thin version: the object-library extension test, until the library naming
// module lands.
#include "store/olb.h"
#include <cstring>

bool olbIsLibExt(const char* ext)
{
    if (!ext) return false;
    if (ext[0] == '*') ++ext;
    if (ext[0] == '.') ++ext;
    return _stricmp(ext, "olb") == 0;
}
