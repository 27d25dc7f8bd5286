// Favourites: a library container of form files the user opens with one
// choice, its seed list, and the "selfavo" chooser.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <string>
#include <vector>
#include "foundation/gm.h"

enum { kFavCmdOpen = 111, kFavLineMax = 255, kFavDropNameMax = 520 };

bool favOpen(HWND owner, const char* container, int commandId, const char* seedList, const char* section);
void favClose();
GmHandle favGetLib();
// Appends a record for each seed line "name::file" whose file exists.
void favImportList(HWND owner, GmHandle lib, const char* seedList, const char* section);
// The seed lines of the section as name and full path pairs (the file
// joined to the home folder when it is relative); lines without "::" and
// longer lines are skipped.
std::vector<std::pair<std::string, std::string>> favReadSeed(const char* seedList, const char* section,
                                                            const char* home);
int favRun(HWND frame);

bool favAddFile(HWND dlg, GmHandle lib, const char* path, const char* prompt, int listId);
int favCheckMissing(HWND dlg, GmHandle lib, int listId, const char* word);
bool favAddByDialog(HWND dlg, GmHandle lib, int listId, const char* title, const char* prompt);
void favDropFiles(HWND dlg, GmHandle lib, HDROP drop, int listId, const char* prompt);
// The path a favourite's record holds; false for a damaged record.
bool favRecordPath(GmHandle record, char* out);   // out holds kFlPathMax bytes
