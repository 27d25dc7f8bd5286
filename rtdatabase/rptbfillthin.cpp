// Thin version: no report-table data is read yet.
#include "rtdatabase/rptbfillthin.h"

GmHandle rptbFillFromDb(InputBoxRec*, const char*) { return nullptr; }
