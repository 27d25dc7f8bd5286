/*
 * Sorts form controls by object type; equation fields always count as single-line, others by their
 * option word.
 */
#include "formlogic/fldquery.h"
#include "model/obj.h"

bool fldIsEntryType(int16_t type)
{
    return type == kObtEntry || type == kObtListField || type == kObtEquationField;
}

bool fldIsSingleLine(GmHandle h)
{
    int16_t type = obGetType(h);
    if (type == kObtEquationField) return true;
    if (type != kObtEntry && type != kObtListField) return false;
    return (obGetEntryOptions(h) & 1) == 0;
}
