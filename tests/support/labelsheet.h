// The label sheet the label tests share: 3 columns by 10 rows of 2.625 by
// 1 inch labels on a letter sheet, under neutral maker and type names.
#pragma once
#include <cstring>
#include "foundation/lbl.h"

inline LabelLayoutRec testLabelSheet()
{
    LabelLayoutRec r = {};
    r.length = kLblRecSize;
    r.unit = kLblUnitInches;
    r.sideMargin = 0.1875;
    r.topMargin = 0.5;
    r.labelWidth = 2.625;
    r.labelHeight = 1;
    r.pitchX = 2.75;
    r.pitchY = 1;
    r.columns = 3;
    r.rows = 10;
    strcpy(r.maker, "Sample Sheets");
    strcpy(r.type, "S-30");
    return r;
}
