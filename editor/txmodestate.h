// The text mode's module values, shared by its files.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The edit-mode protocol's messages the mode answers.
enum : UINT { kTxmMsgEnd = 1025, kTxmMsgEntered = 1026, kTxmMsgCommit = 1027 };

struct TxmState {
    HWND view;
    GmHandle simple;    // the object whose simple block is edited
    GmHandle rich;      // the temporary rich text object the edit runs on
};

TxmState& txmState();
