// Field, control, counter and entry reference records made in memory for
// the tests: even sizes, so the stored rectangle comes back exactly.
#pragma once
#include <windows.h>
#include <cstring>
#include <string>
#include "formlogic/cntobj.h"
#include "formlogic/ctlobj.h"
#include "formlogic/fldrec.h"
#include "model/obj.h"
#include "model/objgeom.h"

// Builds object records in global memory for tests, each as a header, then the name with its zero
// byte, then a typed data part. makeRecord sizes the block for all three parts and fills the
// header. The other makers call it with their data size and then write their own fields through
// dataIn, which needs the stored nameLen to find them. The rectangle is set after the lock scope
// has closed. The caller owns the returned handle and frees it.
inline GmHandle makeRecord(int16_t type, const char* name, int32_t data, const PageRect& rect)
{
    const int32_t nameLen = name ? static_cast<int32_t>(strlen(name)) + 1 : 0;
    GmHandle h = gmNewCounted(kObHeaderSize + nameLen + data);
    {
        GmLock<ObjRec> r(h);
        r->type = type;
        r->layer = 1;
        r->nameLen = static_cast<uint8_t>(nameLen);
        r->xScale = r->yScale = kObScaleOne;
        r->lineColor = 0;
        r->fillColor = 0;
        r->backColor = 0xFFFFFF;
        if (name) memcpy(reinterpret_cast<char*>(r.get()) + kObHeaderSize, name, nameLen);
    }
    obSetRect(h, &rect);
    return h;
}

// Adds the stored nameLen to the header size: the name "F1" gives nameLen 3, so the data starts 3
// bytes past the header.
template <class T>
T* dataIn(GmHandle h)
{
    ObjRec* r = static_cast<ObjRec*>(gmLock(h));
    gmUnlock(h);   // blocks stay put while nothing grows them
    return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(r) + kObHeaderSize + r->nameLen);
}

inline GmHandle makeField(int16_t type, int16_t style, uint32_t corner, int32_t height, const PageRect& rect,
                          const char* name = "F1")
{
    GmHandle h = makeRecord(type, name, kFldFixedSize, rect);
    EntryFieldData* d = dataIn<EntryFieldData>(h);
    d->align = 4;
    d->frameStyle = style;
    d->maxChars = 10;
    d->dataType = 3;
    d->fillMode = 1;
    d->corner = corner;
    // LOGFONT rule: a negative height is the character height, a positive one the cell height.
    d->font.lfHeight = height;
    d->font.lfWeight = 400;
    strcpy(d->font.lfFaceName, "Arial");
    return h;
}

inline GmHandle makeControl(int16_t type, int16_t flags, int32_t height, const char* label, const PageRect& rect)
{
    // The length counts the zero byte, so "Yes" gives 4. A null label gives 0 and nothing follows
    // the fixed part.
    const int32_t labelLen = label ? static_cast<int32_t>(strlen(label)) + 1 : 0;
    GmHandle h = makeRecord(type, "C1", kCtlFixedSize + labelLen, rect);
    CtlFieldData* d = dataIn<CtlFieldData>(h);
    d->flags = flags;
    d->labelLen = static_cast<uint16_t>(labelLen);
    d->font.lfHeight = height;
    d->font.lfWeight = 400;
    strcpy(d->font.lfFaceName, "Arial");
    d->checkStyle = 1;
    if (label) memcpy(reinterpret_cast<char*>(d) + kCtlFixedSize, label, labelLen);
    return h;
}

inline GmHandle makeCounter(int16_t style, uint32_t corner, const PageRect& rect)
{
    GmHandle h = makeRecord(kObtCounter, "N1", kCntFixedSize, rect);
    CounterData* d = dataIn<CounterData>(h);
    d->ownLength = kCntFixedSize;
    d->reserved1 = 5;
    d->align = 4;
    d->frameStyle = style;
    d->corner = corner;
    d->base = 1000;
    d->reserved2 = 7;
    d->increment = 5;
    d->reserved3 = 1;
    d->font.lfHeight = -240;
    strcpy(d->font.lfFaceName, "Arial");
    return h;
}

inline GmHandle makeEntryRef(int16_t style, uint32_t corner, const char* ref, const PageRect& rect)
{
    GmHandle h = makeRecord(kObtEntryReference, "R1", kErfFixedSize + 32, rect);
    EntryRefData* d = dataIn<EntryRefData>(h);
    // The length covers the fixed part and the 32 bytes behind it. The reference text is copied
    // there, so it may have at most 31 characters and must not be null.
    d->ownLength = kErfFixedSize + 32;
    d->align = 4;
    d->frameStyle = style;
    d->corner = corner;
    d->font.lfHeight = -240;
    strcpy(d->font.lfFaceName, "Arial");
    strcpy(reinterpret_cast<char*>(d) + kErfFixedSize, ref);
    return h;
}
