// A block's text as a string.
#include "foundation/gmtext.h"
#include <cstring>

std::string gmStrText(GmHandle h)
{
    GmLock<char> p(h);
    return p ? std::string(p.get(), strnlen(p.get(), gmSize(h))) : std::string();
}
