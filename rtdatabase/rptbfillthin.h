// Thin version: the report-table data filled from a database answers none until the report-table data lands.
#pragma once
#include "foundation/gm.h"
#include "fillin/ibrec.h"

// The data of a report table (the box's) filled from the database at the
// path; none when nothing was read.
GmHandle rptbFillFromDb(InputBoxRec* box, const char* path);
