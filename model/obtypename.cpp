// Display names of object types, from the string table (1000 + type).
#include <cstring>
#include "model/nm.h"

namespace {
// Kinds that show under the name of another type.
int16_t shownAs(int16_t type)
{
    if (type == 3) return 2;
    if (type == 25) return 15;
    if (type >= 421 && type <= 423) return 406;
    if (type >= 431 && type <= 433) return 400;
    if (type >= 441 && type <= 443) return 401;
    if (type >= 470 && type <= 472) return 8;
    return type;
}
}  // namespace

bool obGetTypeName(int16_t type, char* out)
{
    if (!out) return false;
    out[0] = '\0';
    if (type == -40) {
        strcpy(out, "Vertical Text");
        return true;
    }
    int16_t t = shownAs(type);
    if (t < 0) return false;
    char text[kNmNameMax];
    int n = LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(kNmTypeNameBase + t), text, sizeof text);
    if (n <= 0) return false;
    strcpy(out, text);
    return true;
}
