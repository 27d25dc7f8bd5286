// Auto-save tests' own settings key and user home folder, so the backup log
// "~qzats.log" of one test is never another's; the log of the run is freed
// and auto save switched off after each test.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "designer/autosave.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"

// enter and leave bracket one test. enter derives title and dir from the tag and the process id,
// points the settings and the home folder at them and frees a log still held in memory; leave uses
// the same two strings to delete what was made, so they must not change in between. file, log and
// listing work on dir and mean nothing before enter. The free functions move whole files and build
// a log image by hand, so that tests can hold the log code against bytes it did not make.
struct AsHome {
    std::string title, dir;
    void enter(const char* tag)
    {
        title = std::string("Test Version 5.22 ") + tag + " " + std::to_string(GetCurrentProcessId());
        cfgSetKeyNames("Quillvane Pro", title.c_str());
        char base[MAX_PATH];
        GetTempPathA(sizeof base, base);
        dir = std::string(base) + tag + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir.c_str(), nullptr);
        appSetHomeDir(dir.c_str());
        // The result of CreateDirectoryA is ignored, so the folder may already exist from a run
        // whose process id was reused, with its log still inside.
        DeleteFileA(log().c_str());
        asFreeLog();
    }
    void leave()
    {
        asFreeLog();
        asSetEnabled(0);
        DeleteFileA(log().c_str());
        WIN32_FIND_DATAA fd;
        HANDLE f = FindFirstFileA((dir + "\\*").c_str(), &fd);
        if (f != INVALID_HANDLE_VALUE) {
            do {
                if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                    // DeleteFileA fails on a read-only file, and one file left behind would make
                    // RemoveDirectoryA fail too.
                    SetFileAttributesA(file(fd.cFileName).c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileA(file(fd.cFileName).c_str());
                }
            } while (FindNextFileA(f, &fd));
            FindClose(f);
        }
        RemoveDirectoryA(dir.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, ("Software\\Tallowmere\\Quillvane Pro\\" + title).c_str());
        cfgSetKeyNames("", "");
    }
    std::string file(const std::string& name) const { return dir + "\\" + name; }
    std::string log() const { return file("~qzats.log"); }
    // The files of the home folder, sorted, "|"-separated.
    std::string listing() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA fd;
        HANDLE f = FindFirstFileA((dir + "\\*").c_str(), &fd);
        if (f != INVALID_HANDLE_VALUE) {
            do {
                if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
            } while (FindNextFileA(f, &fd));
            FindClose(f);
        }
        // The order of FindNextFileA depends on the file system; sorting lets a test compare the
        // listing with one fixed string.
        std::sort(names.begin(), names.end());
        std::string s;
        for (const std::string& n : names) s += n + "|";
        return s;
    }
};

inline std::vector<uint8_t> asFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void asPutFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A log in file layout: the head, then one entry per (page, backup, document).
struct AsTestEntry {
    int16_t page;
    std::string backup, doc;
};
inline std::vector<uint8_t> asLogBytes(int16_t interval, const std::vector<AsTestEntry>& entries)
{
    // An entry is 2 bytes of page, 261 of backup name and 269 of document name. The zero fill
    // supplies the terminators, as the names are copied below without one and unchecked: a backup
    // name must stay under 261 characters and a document name under 269.
    std::vector<uint8_t> b(8 + 532 * entries.size(), 0);
    const int32_t length = static_cast<int32_t>(b.size());
    const int16_t count = static_cast<int16_t>(entries.size());
    memcpy(&b[0], &length, 4);
    memcpy(&b[4], &interval, 2);
    memcpy(&b[6], &count, 2);
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t* e = &b[8 + 532 * i];
        memcpy(e, &entries[i].page, 2);
        memcpy(e + 2, entries[i].backup.c_str(), entries[i].backup.size());
        memcpy(e + 263, entries[i].doc.c_str(), entries[i].doc.size());
    }
    return b;
}
