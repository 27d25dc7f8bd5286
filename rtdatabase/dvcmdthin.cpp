// Thin version: the DataView's record operations, dialogs, imports and export answer 0 until their own work lands.
#include "rtdatabase/dvcmdthin.h"

int dvOpenOther(HWND) { return 0; }
int dvSaveDb(HWND) { return 0; }
int dvSaveDbAs(HWND) { return 0; }
int dvUndo(HWND) { return 0; }
int dvFindFirst(HWND) { return 0; }
int dvFindNext(HWND) { return 0; }
int dvFindClosed(HWND) { return 0; }
int dvMergeDb(HWND) { return 0; }
int dvDeleteRecord(HWND) { return 0; }
int dvUndeleteRecords(HWND) { return 0; }
int dvSortByColumn(HWND) { return 0; }
int dvFindDialog(HWND) { return 0; }
int dvSortKeyLengthDlg(HWND) { return 0; }
int dvDbProperties(HWND) { return 0; }
int dvRenameField(HWND) { return 0; }
int dvColumnWidthDlg(HWND) { return 0; }
int dvColumnSumDlg(HWND) { return 0; }
int dvColumnPropsDlg(HWND) { return 0; }
int dvEnvironmentDlg(HWND) { return 0; }
int dvRepairDb(HWND) { return 0; }
int dvSplitByTime(HWND) { return 0; }
int dvSplitByRows(HWND) { return 0; }
