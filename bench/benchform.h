// The forms the page-file benches time: pages of drawn boxes and ellipses,
// written by the project's own page-file writer.
#pragma once
#include <string>
#include "bench/benchutil.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"

// Builds the form in memory, filling each page before it joins the form, then saves it over any
// earlier file at the path, frees it and returns whether the save succeeded.
const int kBenchObjectsPerPage = 50;

inline bool benchWriteForm(const std::string& path, int pages)
{
    GmHandle form = frmNew();
    if (!form) return false;
    int n = 0;
    for (int p = 0; p < pages; ++p) {
        GmHandle page = pgNewRecord(nullptr);
        for (int i = 0; i < kBenchObjectsPerPage; ++i, ++n) {
            const int16_t type = i % 3 == 2 ? kObtEllipse : kObtRectangle;
            // Ten shapes to a row, five rows to a page: i = 23 gives 720 + 3000 = 3720 and 720 +
            // 2800 = 3520.
            pgAppendObj(page, benchShape(type, n, 720 + (i % 10) * 1000, 720 + (i / 10) * 1400, 900,
                                         700, 0x00102030 + i));
        }
        frmAddPage(form, page);
    }
    {
        GmLock<FormRec> f(form);
        f->curPage = -1;
    }
    DeleteFileA(path.c_str());
    bool ok = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return ok;
}
