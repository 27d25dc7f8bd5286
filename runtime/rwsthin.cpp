// Thin version: the services answer failure without acting, except the few
// the table and the keys need.
#include "runtime/rwsthin.h"
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "rtdatabase/dvinst.h"
#include "runtime/rwsforms.h"
#include "workspace/doc.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "fillin/flog.h"
#include "fillin/flogdlg.h"
#include "formlogic/tkn.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"

int rwsFocusFirstVisible(HWND, LPARAM) { return 0; }
int rwsMarkPageChanged(HWND, LPARAM) { return 0; }

