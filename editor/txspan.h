// Format changes over the span selected in the open edit: the old codes of
// the property are removed from the span, and codes are inserted at its
// start that turn the format there into the wanted one, and at its end that
// turn it back into the format that followed the span. One undo step puts
// the span's text back.
#pragma once
#include <windows.h>
#include <cstdint>
#include "editor/txeditpos.h"
#include "richtext/txstate.h"

// Classes of kinds a change may name instead of one kind.
enum { kTxClassSubSup = 27, kTxClassPara = 28, kTxClassFont = 29, kTxClassAttr = 30 };

// The first line whose layout changed; none when nothing is selected or a
// block could not be had (the text then unchanged).
GmHandle txApplyFormatSpan(HWND owner, const TxFmtState* before, const TxFmtState* wanted, int kindOrClass);
bool txRemoveSpanCodes(TxPos* start, TxPos* end, int kindOrClass, bool pair, bool refresh);
int32_t txInsertDiffCodes(TxPos* pos, const TxFmtState* from, const TxFmtState* to);
bool txNormalizeSpanLines(TxPos* start, TxPos* end);
void txRestoreSpanText(HWND owner, GmHandle saved);
void txResetSpanMarks();
// The saved span, as offsets from the start of the text (-1: none).
void txGetSpanMarks(int32_t* start, int32_t* end);
