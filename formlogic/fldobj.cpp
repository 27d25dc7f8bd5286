// The object's own rectangle (type 802).
#include "formlogic/fldobj.h"

void obStoreRect(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
