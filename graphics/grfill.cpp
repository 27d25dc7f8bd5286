#include "graphics/grfill.h"

// Arrows and grids keep their fill record after type data whose layout their
// own operations define; without those, no place is answered and pattern
// fills are refused for them rather than written at a guessed offset.
unsigned char* arwGetFillRec(ObjRec* r)
{
    (void)r;
    return nullptr;
}

unsigned char* grdGetFillRec(ObjRec* r)
{
    (void)r;
    return nullptr;
}
