// What the page views' documents ask of the program above them: the page
// view's command dispatcher, where the program keeps it apart from the
// form, the page view's ruler setting, and the read-outs of the program's
// status window while a drag runs; one body per program. Each program fills the
// table at start-up (the design program through mwInstallDesignHooks, the
// runtime through rmwInstallHooks). Without a dispatcher a command reaching a
// document is one nobody knows: docOnCommand answers 1, and the document
// window's default processing runs.
#pragma once
#include <windows.h>
#include <cstdint>

struct WsShellHooks {
    // 0 when the page view took the command, 1 for ids it does not know.
    LRESULT (*command)(HWND view, WPARAM wp, LPARAM lp);
    // Where the program keeps whether a page view shows its rulers; without
    // the pair the rulers bit of the form's view options holds it.
    bool (*rulersShown)(HWND view);
    void (*setRulersShown)(HWND view, bool on);
    // The status window during a drag: the point (page units) sizes are
    // measured from, the pointer's position (packed client pixels of the
    // page view, read with the view's mapping selected) and their clearing.
    void (*setSizeOrigin)(int32_t x, int32_t y);
    void (*clearSizeOrigin)();
    void (*showPos)(LPARAM packed);
    void (*clearPos)();
    // The Undo button (command 200) of the program's standard tool bar.
    void (*enableUndo)(bool on);
    // Its Cut (201), Copy (202) and Paste (203) buttons.
    void (*enableCutCopyPaste)(bool cut, bool copy, bool paste);
    // Cut (201) and Copy (202) alone, by the text editor's selection; the
    // runtime refreshes its Paste button after them.
    void (*enableCutCopy)(bool on);
    // Item 206 of the frame's Edit menu reads "&Insert" again after a text
    // edit on a page view.
    void (*resetInsertLabel)();
    // Auto save: the interval in minutes, the backup of a page view's form
    // written now (true when written), and a backup a page view lets go of
    // once its document is saved or closed.
    int16_t (*autoSaveInterval)();
    bool (*autoSaveBackup)(HWND view);
    void (*dropBackup)(const char* name);
    // A text in the status window's position field (the colour read-out of
    // the screen colour picker).
    void (*showPosText)(const char* text);
};
// Copies the table; null empties it.
void wsSetShellHooks(const WsShellHooks* hooks);
const WsShellHooks& wsGetShellHooks();

// The status read-outs through the table; nothing where the program has none.
void wsStatusSetSizeOrigin(int32_t x, int32_t y);
void wsStatusClearSizeOrigin();
void wsStatusShowPos(LPARAM packed);
void wsStatusClearPos();
void wsStatusShowPosText(const char* text);
// The Undo button through the table; nothing where the program has none.
void wsShellEnableUndo(bool on);
void wsShellEnableCutCopyPaste(bool cut, bool copy, bool paste);
void wsShellEnableCutCopy(bool on);
// Auto save through the table: 20 minutes, nothing written and nothing
// dropped where the program has none.
int16_t wsShellAutoSaveInterval();
bool wsShellAutoSaveBackup(HWND view);
void wsShellDropBackup(const char* name);
