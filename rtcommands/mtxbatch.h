// The text-merge words of batch files, each acting on the target window the
// batch keeps from line to line.
#pragma once
#include <windows.h>
#include <cstdint>

// Runs one word (its id of the batch table) with its argument; answers the
// target for the next line and sets *code (0 success) and *stop.
HWND mtxBatchCmd(HWND frame, HWND target, int16_t id, const char* arg, int16_t* code, bool* stop);
