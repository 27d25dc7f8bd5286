// The object-library extension test.
#include "store/olb.h"
#include <cstring>

// Accepts "olb", ".olb", "*olb" and "*.olb" in any letter case.
bool olbIsLibExt(const char* ext)
{
    if (!ext) return false;
    if (ext[0] == '*') ++ext;
    if (ext[0] == '.') ++ext;
    return _stricmp(ext, "olb") == 0;
}
