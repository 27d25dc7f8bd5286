// Thin version: the DataView's record operations, dialogs, imports and export answer 0 until their own work lands.
#pragma once
#include <windows.h>

int dvOpenOther(HWND view);          // 101
int dvSaveDb(HWND view);             // 102
int dvSaveDbAs(HWND view);           // 103
int dvUndo(HWND view);               // 200
int dvFindFirst(HWND view);          // 232
int dvFindNext(HWND view);           // 3014
int dvFindClosed(HWND view);         // 234
int dvMergeDb(HWND view);            // 3002
int dvDeleteRecord(HWND view);       // 3010
int dvUndeleteRecords(HWND view);    // 3011
int dvSortByColumn(HWND view);       // 3012, 3026, 3027
int dvFindDialog(HWND view);         // 3013
int dvSortKeyLengthDlg(HWND view);   // 3016
int dvDbProperties(HWND view);       // 3033
int dvRenameField(HWND view);        // 3050
int dvColumnWidthDlg(HWND view);     // 3101
int dvColumnSumDlg(HWND view);       // 3106
int dvColumnPropsDlg(HWND view);     // 3123
int dvEnvironmentDlg(HWND view);     // 3125
int dvRepairDb(HWND view);           // 3127
int dvSplitByTime(HWND view);        // 3132
int dvSplitByRows(HWND view);        // 3134
