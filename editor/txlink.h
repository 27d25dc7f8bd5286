// Links in the open edit's text: a run between a link start code (112,
// carrying the command text) and a link end code (111).
#pragma once
#include <windows.h>
#include <string>
#include "foundation/gm.h"

// The messages of the link commands (string table).
enum { kTxMsgLinkNeedsSel = 860, kTxMsgLinkSpansPara = 861, kTxMsgLinkCrosses = 862 };

// File Link (1137) and General Command (1138): over a selection a new link
// is made; with the caret inside a link its command is edited or the link
// removed. 1 when the text changed; otherwise the undo step is dropped.
int txLinkCmd(HWND window, int id);

// The selected rich text made a link: its link codes removed, the start
// code with the command text before it and the end code after it; empty
// when no text is left.
std::string txWrapLink(const char* rich, const char* command);
