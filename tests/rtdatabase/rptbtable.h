// Report tables for the report-table data tests: made by the table code from
// a header, with a chosen table font, first-data-row offset and database
// interface.
#pragma once
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/fdb.h"
#include "formlogic/tagrec.h"
#include "model/obj.h"
#include "tables/rptbnew.h"
#include "tables/tbblock.h"
#include "tables/tbops.h"

namespace rptbtest {
// Columns of 1000 page units from x 0, the object 3000 high; the header
// row is 240 high (no measuring context).
inline GmHandle table(int16_t columns, int32_t fontHeight, uint8_t offsetPoints, bool guides)
{
    RptbPage page = {};
    page.font.lfHeight = -240;
    page.font.lfWeight = 400;
    strcpy(page.font.lfFaceName, "Arial");
    page.frameColour = RGB(0, 0, 0);
    PageRect rect = {0, 0, 1000 * columns, 3000};
    TbHead h;
    if (!rptbInitHeader(&page, &rect, &h, columns)) return nullptr;
    h.defBorder = guides ? kRptbRowGuide : 0;
    h.font.lfHeight = fontHeight;
    h.firstRowOffset = offsetPoints;
    return rptbCreate(&rect, &h);
}

struct Link {
    const char* name;
    int16_t column;
    int16_t dataType;
};

// The database interface: path (tag 4), key (tag 1) and column links (tag 8).
inline GmHandle linked(GmHandle t, const std::string& path, const char* key, const std::vector<Link>& links)
{
    GmHandle rec = tagRecNew();
    rec = tagRecSet(rec, path.c_str(), static_cast<int16_t>(path.size()), kTbDbPath);
    if (key) {
        TbFieldLink k = {};
        k.length = 46;
        k.minusOne = -1;
        k.column = -1;
        strcpy(k.field, key);
        rec = tagRecSet(rec, &k, sizeof k, kTbDbKeyLink);
    }
    GmHandle list = nullptr;
    for (const Link& l : links) {
        const FormDbTypeInfo type = {static_cast<uint32_t>(static_cast<uint16_t>(l.dataType)), 0};
        list = fieldLinkAppend(list, l.name, -1, l.column, &type);
    }
    if (list) {
        GmLock<unsigned char> p(list);
        int32_t len;
        memcpy(&len, p.get(), 4);
        rec = tagRecSet(rec, p.get(), static_cast<int16_t>(len), kTbDbColumnLinks);
    }
    gmFree(list);
    t = tbSetDbLink(t, rec);
    gmFree(rec);
    return t;
}
}  // namespace rptbtest
