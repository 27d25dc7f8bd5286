// Picking a stamp style or a date format from the list-choice dialog: the
// lists show the current moment in each style so the user chooses by look.
#include <cstdio>
#include <cstring>
#include "foundation/dt.h"
#include "foundation/sel.h"

namespace {
// Date-format rows: style and the label written after today's date.
struct FormatRow {
    int16_t style;
    const char* label;
};
const FormatRow kFormatRows[kDtFormatRows] = {
    {1, ""},
    {2, " ( mmddyy )"},
    {25, " ( mmddyyyy )"},
    {3, " ( ddmmyy )"},
    {26, " ( ddmmyyyy )"},
};

GmHandle chooseFromList(HWND owner, const char* title, GmHandle list)
{
    if (!list) return nullptr;
    GmHandle chosen = lbxSelectNoSort(owner, title, list, '\n');
    gmFree(list);
    return chosen;
}
}  // namespace

GmHandle dtChooseStampStyle(HWND owner)
{
    int16_t count = 0;
    return chooseFromList(owner, "Date and Time", dtStampList(&count, '\n'));
}

GmHandle dtChooseSqlStampStyle(HWND owner)
{
    int16_t count = 0;
    return chooseFromList(owner, "SQL Date and Time Stamp", dtSqlStampList(&count, '\n'));
}

void dtFormatRowText(char* out, int16_t row, time_t moment)
{
    if (!out) return;
    out[0] = '\0';
    if (row < 0 || row >= kDtFormatRows) return;
    char date[kDtTextMax];
    dtFormatStamp(date, moment, kFormatRows[row].style);
    snprintf(out, kDtTextMax, "%s%s", date, kFormatRows[row].label);
}

int16_t dtFormatRowStyle(int16_t row)
{
    return row >= 0 && row < kDtFormatRows ? kFormatRows[row].style : -1;
}

bool dtChooseDateFormat(HWND owner, int16_t* style)
{
    if (!style) return false;
    // Rows are made once so the answer can be matched to the row it came
    // from, even when the clock passes midnight while the dialog is open.
    char rows[kDtFormatRows][kDtTextMax];
    time_t now = time(nullptr);
    char text[kDtFormatRows * (kDtTextMax + 1) + 1] = "";
    int32_t current = -1;
    for (int16_t i = 0; i < kDtFormatRows; ++i) {
        dtFormatRowText(rows[i], i, now);
        strcat(text, rows[i]);
        strcat(text, "\n");
        if (kFormatRows[i].style == *style) current = i;
    }
    GmHandle list = gmFromStr(text);
    if (!list) return false;
    GmHandle chosen = lbxSelectNoSortAt(owner, "Select Format", list, '\n', current);
    gmFree(list);
    if (!chosen) return false;
    bool found = false;
    {
        GmLock<char> p(chosen);
        for (int16_t i = 0; p && i < kDtFormatRows && !found; ++i)
            if (strncmp(p.get(), rows[i], gmSize(chosen)) == 0) {
                *style = kFormatRows[i].style;
                found = true;
            }
    }
    gmFree(chosen);
    return found;
}
