// Thin version: the comparable-value test alone, until the field data-type module lands.
#include "formlogic/fldvaluetype.h"

bool fldIsValueType(int16_t type)
{
    switch (type) {
    // values kept as text
    case 3: case 8: case 9: case 12: case 13: case 15: case 16: case 18: case 19: case 20:
    case 21: case 22: case 23: case 31: case 50: case 60: case 61:
    // numbers
    case 4: case 5: case 6: case 7: case 101: case 110: case 111: case 112:
    // the remaining date type, and rich text
    case 17: case 14:
        return true;
    default:
        return false;
    }
}
