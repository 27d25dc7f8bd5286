// The page window's entries for the XML record file and the field mapper:
// 9125 export (an optional file name block, freed), 9126 import, 9261 load
// a mapper (an optional path block, freed), 9262 unload it, 9264 the
// mapper dialog, 9422 create a mapper template.
#pragma once
#include <windows.h>

int rwsExportXml(HWND page, LPARAM name);
int rwsImportXml(HWND page, LPARAM name);
int rwsLoadMapper(HWND page, LPARAM path);
int rwsUnloadMapper(HWND page, LPARAM arg);
int rwsMapperDialog(HWND page, LPARAM arg);
int rwsMapperTemplate(HWND page, LPARAM arg);
