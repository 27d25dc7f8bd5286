// Thin version: the record text-export settings, until the text export and
// its "Export Option" dialog land: the quote '"' and the separator TAB.
#pragma once

void dbGetTextOutChars(char* quote, char* separator);
