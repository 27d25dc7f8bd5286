// The design program's document file commands: new forms, quick notes,
// opening by dialog, path, recent entry or password, Save, Save As and
// Merge File. The opening commands answer the document window or none.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum { kDocDefaultNameFirst = 1 };

HWND docNewAsk(HWND frame);
HWND docNewBlank(HWND frame);
HWND docNewQuickNote(HWND frame);
HWND docOpenDialog(HWND frame, const char* startFolder);
HWND docOpenPath(HWND frame, const char* path);
// Both free the block.
HWND docOpenBlock(HWND frame, GmHandle block);
HWND docOpenWithPassword(HWND frame, GmHandle block);
HWND docOpenRecent(HWND frame, int commandId);

int docSave(HWND view);
int docSaveAs(HWND view);
bool docSaveTo(HWND view, const char* path, bool sameFile, bool askOverwrite);
bool docSaveAsPath(HWND view, const char* path);
int docMerge(HWND view);

// Buffers hold kFlPathMax bytes.
bool docQuickNoteFolder(char* out);
bool docQuickNoteName(char* out);
void docRefreshTools(HWND doc);

// The open document of that file (case-blind) among the frame's documents
// (none: the program's frame); none when it is not open.
HWND docFindOpen(HWND frame, const char* path);
// The counter of the proposed name "qzDoc%d.qz" of an unnamed form.
int docGetDefaultNameCounter();
void docSetDefaultNameCounter(int n);
