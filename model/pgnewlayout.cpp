// Thin version: a new page takes the model page's settings without asking, until the page layout sheet lands.
#include "model/pgnewlayout.h"
#include "model/pg.h"

GmHandle pgNewWithLayout(HWND, GmHandle model) { return pgNewRecord(model); }
