// Word positions in the edited text, for word selection and deleting to the
// next word.
#pragma once
#include "editor/txedit.h"

// A word starts after the last of these before a position.
extern const char kTxWordDelimsBack[];
// The next word starts after one of these.
extern const char kTxWordDelimsFwd[];

// Moves the position to the start of its word within its line.
void txPrevWordStart(TxPos* pos);
// Moves the position to the start of the next word; 0 when there is none.
int txNextWordPos(TxPos* pos);
