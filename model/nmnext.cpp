// Automatic object names: the next free name of a kind on a page, drawn
// from the form's counter block, and giving numbers back.
#include <cstdio>
#include <cstring>
#include "model/frm.h"
#include "model/nm.h"
#include "model/objtree.h"

namespace {
struct KindForm {
    size_t offset;      // of the counter in NameCounters
    const char* three;  // numbers up to 9999
    const char* plain;  // numbers above
};
// Indexed directly by kind, so the rows must stand in the order of the kNm kinds in nm.h.
const KindForm kKinds[kNmKindCount] = {
    {offsetof(NameCounters, field), "F%03d", "F%d"},
    {offsetof(NameCounters, button), "Button%03d", "Button%d"},
    {offsetof(NameCounters, checkBox), "CheckBox%03d", "CheckBox%d"},
    {offsetof(NameCounters, groupBox), "GroupBox%03d", "GroupBox%d"},
    {offsetof(NameCounters, table), "Table%03d", "Table%d"},
    {offsetof(NameCounters, radioBtn), "RadioBtn%03d", "RadioBtn%d"},
    {offsetof(NameCounters, counter), "Counter%03d", "Counter%d"},
    {offsetof(NameCounters, rptb), "rptb%03d", "rptb%d"},
    {offsetof(NameCounters, imgf), "Imgf%03d", "Imgf%d"},
};

bool validKind(int kind) { return kind >= 0 && kind < kNmKindCount; }

// The form's counter block locked in place, or null; the caller unlocks
// the form with gmUnlock when it answered a block.
NameCounters* lockCounters(GmHandle form)
{
    // The length is tested before the block is viewed as NameCounters, so no field is read beyond
    // a shorter resource.
    if (frmGetResLen(form, kFrmResCounters) != kNmCountersSize) return nullptr;
    unsigned char* p = frmGetRes(form, kFrmResCounters);
    if (!p) return nullptr;
    NameCounters* c = reinterpret_cast<NameCounters*>(p);
    if (c->length != kNmCountersSize || c->type != kNmCountersType) {
        // The form is locked once frmGetRes has answered a block, so refusing that block has to
        // unlock it here.
        gmUnlock(form);
        return nullptr;
    }
    return c;
}

// The kind must already have passed validKind, and the pointer is good only while the form stays
// locked.
int16_t* counterOf(NameCounters* c, int kind)
{
    return reinterpret_cast<int16_t*>(reinterpret_cast<unsigned char*>(c) + kKinds[kind].offset);
}

bool nameTaken(GmHandle first, const char* name)
{
    return obWalkPageObjects(first, [&](GmHandle h) {
        char have[32];
        obGetName(h, have);
        // Unnamed objects never match; the comparison is exact, including case.
        return have[0] && strcmp(have, name) == 0;
    });
}
}  // namespace

bool nmHasCounters(GmHandle form)
{
    NameCounters* c = lockCounters(form);
    if (!c) return false;
    gmUnlock(form);
    return true;
}

GmHandle nmCheckCounters(GmHandle form)
{
    if (!form) return nullptr;
    if (nmHasCounters(form)) return form;
    // Absent, or of another length or type: a fresh block replaces it.
    return nmNewCounters(form);
}

int16_t nmLimitOf(int16_t stored)
{
    return stored >= 1 ? stored : static_cast<int16_t>(kNmCounterLimit);
}

// Table number 7 gives "Table007" and 12000 gives "Table12000". A bad kind or a number below 1
// leaves out empty.
bool nmFormatName(char* out, int kind, int32_t number)
{
    if (!out) return false;
    out[0] = '\0';
    if (!validKind(kind) || number < 1) return false;
    snprintf(out, kNmNameMax, number <= kNmCounterLimit ? kKinds[kind].three : kKinds[kind].plain,
             static_cast<int>(number));
    return true;
}

bool nmNextName(GmHandle form, GmHandle firstObj, int kind, char* buffer)
{
    if (!buffer) return false;
    buffer[0] = '\0';
    if (!validKind(kind)) return false;
    NameCounters* c = lockCounters(form);
    if (!c) return false;
    int16_t limit = nmLimitOf(c->limit);
    int16_t* counter = counterOf(c, kind);
    // Widened to int32 so that adding 1 cannot overflow when the stored limit is 32767.
    int32_t number = *counter;
    char name[kNmNameMax];
    // One round of numbers at most: a page that uses every number gets no
    // name rather than an endless search.
    for (int32_t tries = 0; tries < limit; ++tries) {
        // With limit 9999, a counter of 41 tries 42 first, and 9999 wraps to 1. A negative counter
        // also starts at 1.
        number = number + 1 > limit || number < 0 ? 1 : number + 1;
        nmFormatName(name, kind, number);
        // The counter is stored only with a free name, so a search that finds none leaves it
        // unchanged.
        if (!nameTaken(firstObj, name)) {
            *counter = static_cast<int16_t>(number);
            strcpy(buffer, name);
            break;
        }
    }
    // Both ways out of the loop come through here, so the form is unlocked whether or not a name
    // was found.
    gmUnlock(form);
    return buffer[0] != '\0';
}

int16_t nmGetCounter(GmHandle form, int kind)
{
    if (!validKind(kind)) return -1;
    NameCounters* c = lockCounters(form);
    if (!c) return -1;
    // The value is copied out before the unlock, since the block may not be read afterwards.
    int16_t v = *counterOf(c, kind);
    gmUnlock(form);
    return v;
}

namespace {
// Giving back turns 5 into 4, so the next search tries 5 again; 0 stays 0. A reset stores 1 as the
// last number used, so the next search begins with 2.
void changeCounter(GmHandle form, int kind, bool giveBack)
{
    if (!validKind(kind)) return;
    NameCounters* c = lockCounters(form);
    if (!c) return;
    int16_t* v = counterOf(c, kind);
    if (!giveBack) *v = 1;
    else if (*v > 0) --*v;
    gmUnlock(form);
}
}  // namespace

void nmGiveBackTable(GmHandle form) { changeCounter(form, kNmTable, true); }
void nmGiveBackRptb(GmHandle form) { changeCounter(form, kNmRptb, true); }
void nmGiveBackField(GmHandle form) { changeCounter(form, kNmField, true); }
void nmGiveBackImgf(GmHandle form) { changeCounter(form, kNmImgf, true); }
void nmResetField(GmHandle form) { changeCounter(form, kNmField, false); }
void nmResetTable(GmHandle form) { changeCounter(form, kNmTable, false); }
void nmResetRptb(GmHandle form) { changeCounter(form, kNmRptb, false); }
void nmResetImgf(GmHandle form) { changeCounter(form, kNmImgf, false); }

namespace {
HWND g_showNames = nullptr;
}  // namespace

void nmSetShowNamesWindow(HWND w) { g_showNames = w; }
// The window may have been destroyed without the stored handle being cleared, so IsWindow is asked
// on each call.
HWND nmGetShowNamesWindow() { return g_showNames && IsWindow(g_showNames) ? g_showNames : nullptr; }

void nmShowNamesRefresh()
{
    HWND w = nmGetShowNamesWindow();
    // Posted rather than sent: the caller goes on at once, and the window refills when it handles
    // its messages.
    if (w) PostMessageA(w, WM_COMMAND, kNmShowNamesRefreshCmd, 0);
}
