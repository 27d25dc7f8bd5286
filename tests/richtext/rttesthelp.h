// Small helpers several of the rich-text tests share.
#pragma once
#include <windows.h>
#include <string>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"

// Internal to each source that includes it.
namespace {

// A memory device context for the life of the object.
class MemDC {
public:
    MemDC() : dc_(CreateCompatibleDC(nullptr)) {}
    ~MemDC() { DeleteDC(dc_); }
    HDC get() const { return dc_; }
private:
    HDC dc_;
};

// The whole record of an object, as bytes.
inline std::string objBytes(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return std::string(reinterpret_cast<const char*>(r.get()), r->length);
}

// The frame the text objects of the tests are made in.
const PageRect kRect = {1000, 1000, 4000, 2000};

}  // namespace
