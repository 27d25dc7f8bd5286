// The state of the running spell check, shared by the check loop and its
// dialog (one check at a time across all windows).
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "editor/spword.h"
#include "editor/txedit.h"

enum { kSpMain, kSpPersonal, kSpReplace, kSpIgnore, kSpLexCount };

struct SpCheckState {
    int16_t session = -1;
    int16_t lex[kSpLexCount] = {-1, -1, -1, -1};
    HWND edit = nullptr;     // the window the check runs in
    HWND dialog = nullptr;   // the modeless dialog while it is open
    TxPos start{};           // the current word's start
    TxPos scan{};            // just after the current word
    SpWord word;
    bool busy = false, waiting = false, wordShown = false, cancelled = false;
};
extern SpCheckState g_sp;

// Replaces the current word in place by the text plus the attribute codes
// that stood inside it; the scan goes on after the inserted text.
void spReplaceWord(const std::string& by);
void spHighlightWord();
void spUnhighlightWord();
// The dialog (spdlg.cpp): opened or reused; false when it cannot be made.
bool spOpenDialog();
void spCloseDialog();
void spShowWord(const std::string& word, const std::vector<std::string>& suggestions);
