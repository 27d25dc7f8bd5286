// Thin version: asking for another database to link to, until the database tools land.
#include "rtdatabase/dblinkthin.h"

bool dbAskLinkDb(HWND, char*, int32_t) { return false; }
