// Small helpers several of the workspace tests share.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "foundation/gm.h"
#include "model/obj.h"
#include "workspace/wsview.h"

// Internal to each source that includes it.
namespace {

// The text of a block, which is freed; "<none>" without one.
inline std::string textOf(GmHandle h)
{
    if (!h) return "<none>";
    std::string s;
    {
        GmLock<char> p(h);
        s = p.get();
    }
    gmFree(h);
    return s;
}

// The whole record of an object, as bytes.
inline std::vector<unsigned char> bytesOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
    return std::vector<unsigned char>(p, p + r->length);
}

// A page view with no program behind it: only its state is made and freed.
inline LRESULT CALLBACK bareView(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: wsOnCreate(view); return 0;
    case WM_DESTROY: wsOnDestroy(view); return 0;
    default: return DefWindowProcA(view, msg, wp, lp);
    }
}

// The first n colours of a colour list.
inline std::vector<COLORREF> colours(GmHandle list, int n)
{
    std::vector<COLORREF> out;
    GmLock<COLORREF> p(list);
    if (p) out.assign(p.get(), p.get() + n);
    return out;
}

// A WriteFile stand-in that fails as a full disk does.
inline BOOL WINAPI failingWrite(HANDLE, LPCVOID, DWORD, LPDWORD written, LPOVERLAPPED)
{
    if (written) *written = 0;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

}  // namespace
