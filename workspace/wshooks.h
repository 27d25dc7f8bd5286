// What the page views' documents ask of the program above them: the page
// view's command dispatcher and, where the program keeps it apart from the
// form, the page view's ruler setting; one body per program. Each program fills the
// table at start-up (the design program through mwInstallDesignHooks, the
// runtime through rmwInstallHooks). Without a dispatcher a command reaching a
// document is one nobody knows: docOnCommand answers 1, and the document
// window's default processing runs.
#pragma once
#include <windows.h>

struct WsShellHooks {
    // 0 when the page view took the command, 1 for ids it does not know.
    LRESULT (*command)(HWND view, WPARAM wp, LPARAM lp);
    // Where the program keeps whether a page view shows its rulers; without
    // the pair the rulers bit of the form's view options holds it.
    bool (*rulersShown)(HWND view);
    void (*setRulersShown)(HWND view, bool on);
};
// Copies the table; null empties it.
void wsSetShellHooks(const WsShellHooks* hooks);
const WsShellHooks& wsGetShellHooks();
