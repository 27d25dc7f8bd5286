// Each operation of the model's kind table for tables and reports.
#include "tables/tbkinds.h"
#include "tables/tbdraw.h"
#include "tables/tbfile.h"
#include "tables/tbobj.h"
#include "formlogic/fldkinds.h"
#include "richtext/txkinds.h"
#include "graphics/grkinds.h"
#include "model/obkind.h"
#include "model/objtree.h"

namespace {
// Connects tables and reports to the model's kind operations. Small adapters check the type and
// pass the work to the table code, or answer that the object is not theirs. They are gathered in
// one static record, which is registered for both types.
bool isTable(int16_t type) { return type == kObtTable || type == kObtReport; }

bool draw(HDC dc, ObjRec* r)
{
    if (!isTable(r->type)) return false;
    tbDraw(dc, r);
    return true;
}

// The size is written only when the answer is true.
bool size(ObjRec* r, int32_t* n)
{
    if (!isTable(r->type)) return false;
    *n = tbCalcSize(r);
    return true;
}

ObkDone scale(GmHandle h, const PageRect* rect)
{
    if (!isTable(obGetType(h))) return ObkDone::NotMine;
    tbScale(h, rect);
    return ObkDone::DoneNoFill;
}

bool extents(ObjRec* r, PageRect*, int32_t* margin)
{
    // A table adds only its frame width as margin; the answer stays false and the rectangle
    // untouched.
    if (isTable(r->type)) *margin = tbFrameWidth(r);
    return false;
}

const ObKindOps kTableOps = [] {
    // Operations not assigned below stay null.
    ObKindOps k = {};
    k.draw = draw;
    k.size = size;
    k.scale = scale;
    k.extents = extents;
    k.fileSize = qzfTableFileSize;
    k.toFile = qzfTableToFile;
    k.fromFile = qzfTableFromFile;
    return k;
}();

const int16_t kTableTypes[] = {kObtTable, kObtReport};
}  // namespace

void tbRegisterKinds()
{
    obRegisterKinds(kTableTypes, static_cast<int>(sizeof kTableTypes / sizeof kTableTypes[0]), &kTableOps);
}

void obkRegisterAll()
{
    grRegisterKinds();
    txRegisterKinds();
    fldRegisterKinds();
    tbRegisterKinds();
}
