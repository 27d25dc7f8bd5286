// The library log: the open library views written at the end of a run and
// brought back at the next start.
#include <cstdio>
#include <cstring>
#include <vector>
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "model/qzfhdr.h"
#include "shell/ogw.h"
#include "shell/olbmgr.h"
#include "shell/olbviewint.h"
#include "store/olb.h"
#include "store/olbmgrdata.h"

namespace {
// Views without a grid or an open file are skipped, so an empty view does not come back at the
// next start. The settings are copied with their handles, which the loader replaces or clears.
std::vector<OlbLogItem> openItems()
{
    std::vector<OlbLogItem> items;
    for (int16_t i = 0; i < olbMgrViewCount(); ++i) {
        HWND view = olbMgrViewAt(i);
        HWND grid = olbMgrGridOf(view);
        OlbLogItem it;
        char path[kFlPathMax];
        if (!grid || !ogwGetOpenedPath(grid, path) || !ogwGetSettings(grid, &it.settings)) continue;
        GetWindowRect(view, &it.rect);
        it.path = path;
        items.push_back(it);
    }
    return items;
}

// True when the file is missing, empty or a log; else the question decides.
bool mayOverwrite(const char* path)
{
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path, &size, false);
    // A file that cannot be opened counts as missing.
    if (h == INVALID_HANDLE_VALUE || !h) return true;
    int32_t left = static_cast<int32_t>(size);
    const bool isLog = size == 0 || qzfCheckHdr(h, &left, nullptr, kOlbLogType, nullptr, false) == kQzfHdrOk;
    flClose(h);
    if (isLog) return true;
    char text[kFlPathMax + 100];
    snprintf(text, sizeof text, "We need to write log to \r\n%s\r\nBut it is not a log file.  OK to overwrite?", path);
    return msgMessage(msgDefaultOwner(), text, MB_OKCANCEL | MB_ICONERROR) == IDOK;
}

// Writes a temporary file next to the log and then swaps it in, so a failed write leaves the old
// log as it was.
bool writeBeside(const char* path, const std::vector<uint8_t>& list)
{
    char tmp[kFlPathMax];
    if (!flTempFileBeside(tmp, path)) return false;
    bool ok = false;
    {
        // The inner block closes the file before it is renamed or deleted. A header that does not
        // report its 40 bytes counts as a failed write.
        OlbFile file(flCreate(tmp, false));
        ok = file.ok() && qzfWriteHdrAs(file.get(), kOlbLogType, kOlbLogVersion) == 40;
        if (ok && !list.empty())
            ok = flWrite(file.get(), list.data(), static_cast<uint32_t>(list.size())) == list.size();
    }
    // The old log goes just before the rename, once the new one is complete.
    if (ok && flExists(path)) ok = flDelete(path);
    if (ok) ok = flRename(tmp, path);
    if (!ok) flDelete(tmp);
    return ok;
}
}  // namespace

// An empty result means that no log is kept, and both saving and loading then stop.
void olbMgrLogPath(char* out)
{
    out[0] = 0;
    const char* name = olbMgrLogName();
    if (name && name[0]) appHomePath(out, name);
}

bool olbMgrSaveLog()
{
    char path[kFlPathMax];
    olbMgrLogPath(path);
    if (!path[0]) return false;
    const std::vector<uint8_t> list = olbLogBuildList(openItems());
    if (!mayOverwrite(path)) return false;
    char folder[kFlPathMax];
    strcpy(folder, path);
    flDirOf(folder);
    // The 40 bytes are the header: a list of 500 bytes needs 540 free. The old log's space does
    // not count, because it still exists while the new file is written.
    if (flGetDiskFree(folder[0] ? folder : path) < list.size() + 40) {
        msgError(msgDefaultOwner(), "Not enough disk space for writing libray log.");
        return false;
    }
    return writeBeside(path, list);
}

void olbMgrLoadLog()
{
    char path[kFlPathMax];
    olbMgrLogPath(path);
    if (!path[0]) return;
    uint32_t size = 0;
    OlbFile file(flOpenReadEx(path, &size, false));
    // A missing or empty log is normal, as at a first start, and passes without a message. A wrong
    // header is reported.
    if (!file.ok() || size == 0) return;
    int32_t left = static_cast<int32_t>(size);
    if (qzfCheckHdr(file.get(), &left, nullptr, kOlbLogType, nullptr, false) != kQzfHdrOk) {
        char text[kFlPathMax + 60];
        snprintf(text, sizeof text, "Failed reading the library log file:\r\n %s", path);
        msgError(msgDefaultOwner(), text);
        return;
    }
    // After the header check, left is taken as the length of the list. Zero or less gives an empty
    // list, and a short read drops the whole log.
    std::vector<uint8_t> bytes(left > 0 ? static_cast<size_t>(left) : 0);
    if (!bytes.empty() && flRead(file.get(), bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size())
        return;
    file.reset();
    std::vector<OlbLogItem> items;
    olbLogParseList(bytes.data(), static_cast<uint32_t>(bytes.size()), &items);
    HWND owner = olbMgrOwner();
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (OlbLogItem& it : items) {
        olbMgrCascade(&it.rect);
        // The handle was saved by an earlier run and must not be used.
        it.settings.opened = nullptr;
        // A library that is already shown or whose file is gone is skipped, and so is one that
        // fails below. The remaining items are still tried.
        if (olbMgrFindView(it.path.c_str()) || !flExists(it.path.c_str())) continue;
        GmHandle lib = olbMgrNewDesc();
        if (!lib) continue;
        if (!olbAttachFile(owner, &lib, it.path.c_str())) {
            olbFreeLib(lib);
            continue;
        }
        // olbMgrBuildViewFrom keeps this handle, so the view starts with the attached file instead
        // of a copy of the template.
        it.settings.lib = lib;
        if (!olbMgrBuildViewFrom(owner, "Library", olbMgrViewStyle(), &it.rect, &it.settings, font)) continue;
    }
}
