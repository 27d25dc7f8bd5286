// Thin version: printing labels from report data answers "not run".
#include "rtdatabase/rptblabelthin.h"

bool rptbPrintLabels(HWND, GmHandle, GmHandle) { return false; }
