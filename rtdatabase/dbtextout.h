// The record text-export settings that a page window's record text uses:
// the text delimiter and the field separator of the database text options.
#pragma once

void dbGetTextOutChars(char* quote, char* separator);
