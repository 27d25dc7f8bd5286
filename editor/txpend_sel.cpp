// Thin until the other half of the editing work lands.
#include "editor/txedit.h"
#include "editor/txpara.h"
#include "editor/txreflow.h"
#include "editor/txtabs.h"
#include "richtext/txcode.h"

int txIsParaEnd(GmHandle line)
{
    if (!line) return 0;
    // The last line ends its paragraph whatever its last byte is, so walks over a paragraph stop
    // at the end of the text.
    if (!txNextLineRec(line)) return 1;
    const int32_t n = txLineLen(line);
    GmLock<TxLine> l(line);
    return n > 0 && static_cast<unsigned char>(txLineBytes(l.get())[n - 1]) == kTxReturn ? 1 : 0;
}

// Steps back until the line before ends a paragraph or there is none; a null line comes back as
// null.
GmHandle txParaFirstLine(GmHandle line)
{
    while (line && txPrevLineRec(line) && !txIsParaEnd(txPrevLineRec(line))) line = txPrevLineRec(line);
    return line;
}

GmHandle txParaLastLine(GmHandle line)
{
    while (line && !txIsParaEnd(line)) line = txNextLineRec(line);
    return line;
}

// Goes by way of the paragraph's last line, so any line of the paragraph gives the same answer.
GmHandle txNextPara(GmHandle line)
{
    GmHandle last = txParaLastLine(line);
    return last ? txNextLineRec(last) : nullptr;
}

int txParaRange(GmHandle line, TxPos* start, TxPos* end)
{
    GmHandle first = txParaFirstLine(line), next = txNextPara(line);
    if (start) *start = {first, 0};
    if (next) {
        if (end) *end = {next, 0};
        return 1;
    }
    GmHandle last = txParaLastLine(line);
    if (end) *end = {last, txLineLen(last)};
    return 0;
}

// The end of the range is not used: measuring is started at the first line with no base format
// given, and that same line is answered.
GmHandle txReflowRange(GmHandle first, GmHandle)
{
    txMeasureEditLines(first, nullptr, nullptr);
    return first;
}

void txSaveTabs() {}
void txRestoreTabsH(HWND) {}
void txRestoreTabsV(HWND) {}
void txDropSavedTabs() {}
