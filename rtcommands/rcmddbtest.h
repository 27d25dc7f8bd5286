// The record database load test: the current page filled with made-up
// values again and again, each filling saved as a new record "Test_%06d".
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>

// The fill-in hook's body: saves count test records through the page
// window's Save Record command (9105) and reports "%d records saved,
// Elapse time = %d"; 1 when at least one was saved. Without a database:
// "Can not do DB test because no DB is currently selected." and 0. More
// than 50 rounds show the progress window.
int dbtSaveTestRecords(HWND page, int32_t count);
// The test value of a text box: its maximum length (24 when negative, 64
// when above 63) of random codes 32 to 127.
std::string dbtTestText(int16_t maxChars);
// The record name of test record n.
std::string dbtTestName(int32_t n);
