// The runtime's fill-in hooks for drawing a page's values and for the form's
// identity block.
#include <cstring>
#include "fillin/fisstate.h"
#include "fillin/fmap.h"
#include "fillin/ibaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/ibdraw.h"
#include "formlogic/fdb.h"
#include "model/objtypes.h"
#include "rtdatabase/pgvalues.h"
#include "rtdatabase/rcdformid.h"
#include "runtime/rws.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

void rwsDrawPageValues(HWND w, HDC dc, GmHandle page, int index, const PageRect* clip)
{
    pgDrawFieldValues(w, dc, page, index, clip);
}

GmHandle rcdBuildImage(HWND w) { return rcdBuildFormId(w); }
