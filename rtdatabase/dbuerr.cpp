// The database utilities' error word.
#include "rtdatabase/dbuerr.h"
#include "foundation/msg.h"

namespace {
// Holds the last error code in one static word with no lock or queue, so a second failure
// overwrites the first if nobody has read it.
int16_t g_error = 0;
}  // namespace

int16_t dbuGetErr() { return g_error; }

void dbuClearErr() { g_error = 0; }

void dbuSetErr(int16_t code) { g_error = code; }

bool dbuShowErr(HWND owner, int16_t code)
{
    // Turns away 0 and the negative kDbuErrNoFilter before any string look-up.
    if (code <= 0) return false;
    char text[256];
    if (msgLoadString(owner, code, text) <= 0) return false;
    msgError(owner, text);
    return true;
}

bool dbuIsTextType(int16_t dataType)
{
    switch (dataType) {
    case 3: case 12: case 13: case 20: case 21: case 31: case 50: return true;
    default: return false;
    }
}
