// Fills the table cell editing's hook table (tables/tbhooks.h) with the text
// editor, the page view's scrolling and drag loop, and object editing's
// handles and read-outs.
#pragma once

void edInstallTbHooks();
// The cell clipboard's and the table undo step's hooks (tables/tbcliphooks.h):
// the object clipboard and the editor's undo. Part of edInstallTbHooks.
void edInstallTbClipHooks();
