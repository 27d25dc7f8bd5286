// Inside the library tree dialog: its state for the one modal run.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "store/navlibtree.h"
#include "store/navtree.h"

struct LibTreeRun {
    HWND dlg = nullptr;
    HWND tree = nullptr;
    std::string path;          // the tree file; empty until known
    GmHandle cut = nullptr;    // subtree held by Cut to Move
    HTREEITEM cutParent = nullptr;   // where it came from (null: top level)
    int editMode = 0;
    std::string help;
    char* lastFile = nullptr;
    int columns = 4;
    NavClientFn client = nullptr;
    NavImages images = {};
    NavGridCall call = {};
    int selCol = -1;
    int selRow = -1;
    bool loadFailed = false;   // the tree file exists but did not load
    GmHandle result = nullptr;
    bool starting = false;     // selection changes while loading open nothing
};

// The tree commands; false for ids that are not theirs.
bool navLibTreeCommand(LibTreeRun* t, int id);
void navLibOpenSelected(LibTreeRun* t);
void navLibClose(LibTreeRun* t);
// A held cut subtree goes back to the end of its former parent.
void navLibPutBackCut(LibTreeRun* t);
void navLibSaveOnClose(LibTreeRun* t);
