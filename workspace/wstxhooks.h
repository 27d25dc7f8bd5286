// Installs what the text editor needs of the page view that hosts an edit
// (txSetHostHooks): the modified mark, the parked edit state, the mapping,
// the mode cursor and the edit-mode protocol.
#pragma once

void wsRegisterEditorHooks();
// The services of the editor's link and Text Property dialogs
// (txSetDlgHooks); wsRegisterEditorHooks installs them too.
void wsRegisterEditorDlgHooks();
