// The file layer's side of buffered writing (FlBufferedWrites): the calls by
// handle look their handle up and go through its buffer.
#pragma once
#include "foundation/flfile.h"

// The buffer of a guarded handle, null when the handle is written directly.
FlBufferedWrites::State* flBufferOf(HANDLE h);
// Takes n bytes into the buffer (writing it out when full); answers the bytes
// taken, fewer once any write failed.
uint32_t flBufferWrite(FlBufferedWrites::State* st, const void* p, uint32_t n);
uint32_t flBufferPending(const FlBufferedWrites::State* st);
// The file's own position (buffered bytes not counted), when known; the
// calls that move it tell the buffer (known false: ask the system again).
bool flBufferKnownPos(const FlBufferedWrites::State* st, uint32_t* pos);
void flBufferSetPos(FlBufferedWrites::State* st, bool known, uint32_t pos);
// Writes out what is buffered; false once any write failed.
bool flBufferFlush(FlBufferedWrites::State* st);
// Writes out what is buffered and lets the handle go (flClose).
void flBufferClosing(FlBufferedWrites::State* st);
