// State shared by the printer layer's files (not for other modules).
#pragma once
#include "foundation/prn.h"
#include "foundation/prnbackend.h"

struct PrnState {
    GmHandle devMode = nullptr;      // stored DEVMODE, driver bytes included
    GmHandle devNames = nullptr;
    HDC ic = nullptr;
    GmHandle pushedMode = nullptr;   // the put-aside pair of prnPushDevice
    GmHandle pushedNames = nullptr;
    int32_t resX = 300, resY = 300;
    int32_t offX = 360, offY = 360;  // page units
};
PrnState& prnState();

// A DEVNAMES block locked and checked; the names are valid while it lives.
class DevNamesView {
public:
    explicit DevNamesView(GmHandle h);
    explicit operator bool() const { return ok_; }
    const char* driver() const { return name(0); }
    const char* device() const { return name(1); }
    const char* output() const { return name(2); }
    const char* name(int i) const;
    uint16_t offset(int i) const;
    uint32_t size() const { return size_; }
    const unsigned char* bytes() const { return lock_.get(); }
private:
    GmLock<unsigned char> lock_;
    uint32_t size_;
    bool ok_;
};

