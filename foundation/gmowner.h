// A guard that owns a block.
#pragma once
#include "foundation/gm.h"

// Owns a block and frees it when the guard goes; release() hands it back
// to the caller, who then frees it.
class GmOwner {
public:
    explicit GmOwner(GmHandle h = nullptr) : h_(h) {}
    ~GmOwner() { gmFree(h_); }
    GmOwner(const GmOwner&) = delete;
    GmOwner& operator=(const GmOwner&) = delete;
    GmHandle get() const { return h_; }
    GmHandle* out() { return &h_; }
    void reset(GmHandle h)
    {
        if (h != h_) gmFree(h_);
        h_ = h;
    }
    GmHandle release()
    {
        GmHandle h = h_;
        h_ = nullptr;
        return h;
    }
private:
    GmHandle h_;
};
