// The DataView's imports and export: text files of fixed columns or
// delimited lines and record exchange files into its database, and the
// database out through the export wizard. Text imports write every new
// record into a temporary file ("~dvimp00.tmp", made unique) and append
// that file to the database in one pass once the user agrees.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "foundation/gm.h"

// The module's text options: names line no, '"', TAB. No operation changes
// them, so every import and export starts from these.
void dvGetTextOptions(int32_t* includeNames, int16_t* delimiter, int16_t* separator);

// A record image of the definition from one delimited line: with names the
// items of namesLine bind columns to fields (an item that names no field
// binds nothing), else column n is field n. None when no column is bound.
GmHandle impLineToImage(GmHandle formId, const char* namesLine, const char* dataLine, bool withNames,
                        char delim, char sep);

// The import error word (0 or 6400..6408) and the line behind 6401.
int16_t dvImportError();
// The text of an error code ("" for 0).
std::string dvImportErrorText(int16_t code, int32_t line);

// Commands 3004, 3005 and 3003: each answers the number of records
// appended (3003: 1 when stored).
int dvImportFixed(HWND view);
int dvImportDelimited(HWND view);
int dvImportXrc(HWND view);
// The same without the file and option dialogs (path chosen).
int dvImportFixedFile(HWND view, const char* path);
int dvImportDelimitedFile(HWND view, const char* path, bool withNames, char delim, char sep);
int dvImportXrcFile(HWND view, const char* path);

// Command 3006: runs the export wizard and the writer; the writer's answer.
int dvOutputRecords(HWND view);
