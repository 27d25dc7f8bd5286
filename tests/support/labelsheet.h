// The label sheet the label tests share: 3 columns by 10 rows of 2.625 by
// 1 inch labels on a letter sheet, under neutral maker and type names.
#pragma once
#include <cstring>
#include "foundation/lbl.h"

// The makers and types the label tests name: the sheet below is the first
// maker's first type; the second maker has one other type.
constexpr char kTestLabelMaker[] = "Sample Sheets";
constexpr char kTestLabelType[] = "S-30";
constexpr char kOtherLabelMaker[] = "Other Sheets";
constexpr char kOtherLabelType[] = "S-10";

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
    strcpy(r.maker, kTestLabelMaker);
    strcpy(r.type, kTestLabelType);
    return r;
}
