// The custom output command's file: one named printer set-up of the user's,
// "~" + program title + "ddmngr" in the user home folder. Two packets:
//
// Header packet, 50 bytes:
//   +0  int32 50 (packet length)   +4  int16 0
//   +6  uint32 0xFE876543          +10 uint32 0xEF123456
//   +14 int32 1                    +18 32 zero bytes
// DriverRec packet, 47 + d + n bytes:
//   +0  int32 packet length        +4  int16 0
//   +6  32 bytes command name, NUL-terminated (at most 31 characters)
//   +38 int32 d, DEVMODE size      +42 int32 n, DEVNAMES size
//   +46 d bytes DEVMODE, then n bytes DEVNAMES, then one zero byte
//
// A file that breaks any of this holds no command: the blocks are handed to
// device calls, so each is checked before it leaves the reader.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

enum { kDrvHeaderSize = 50, kDrvRecFixed = 47, kDrvNameSize = 32, kDrvNameMax = 31 };
const uint32_t kDrvSig1 = 0xFE876543u, kDrvSig2 = 0xEF123456u;

#pragma pack(push, 1)
struct DrvHeader {
    int32_t length;
    int16_t zero;
    uint32_t sig1, sig2;
    int32_t version;
    unsigned char spare[32];
};
struct DriverRecHead {
    int32_t length;
    int16_t zero;
    char name[kDrvNameSize];
    int32_t devModeSize;
    int32_t devNamesSize;
};
#pragma pack(pop)
static_assert(sizeof(DrvHeader) == 50, "header packet is 50 bytes");
static_assert(offsetof(DrvHeader, sig1) == 6, "first signature at 6");
static_assert(offsetof(DrvHeader, sig2) == 10, "second signature at 10");
static_assert(offsetof(DrvHeader, version) == 14, "version at 14");
static_assert(sizeof(DriverRecHead) == 46, "record head is 46 bytes");
static_assert(offsetof(DriverRecHead, name) == 6, "name at 6");
static_assert(offsetof(DriverRecHead, devModeSize) == 38, "DEVMODE size at 38");
static_assert(offsetof(DriverRecHead, devNamesSize) == 42, "DEVNAMES size at 42");

// The file's path into out (MAX_PATH bytes).
bool drvFilePath(char* out);
void drvInitHeader(DrvHeader* out);
// A new DriverRec packet (the caller frees it): the name cut to 31
// characters and copies of both blocks; none without blocks.
GmHandle drvPack(const char* name, GmHandle devMode, GmHandle devNames);
// Checks a DriverRec packet whole and answers new copies of the name (32
// bytes out) and both blocks; false with nothing made when anything is off.
bool drvUnpack(GmHandle record, char* name, GmHandle* devMode, GmHandle* devNames);
// Reads the file (quietly when it is missing); false when it holds no command.
bool drvRead(HWND owner, const char* path, char* name, GmHandle* devMode, GmHandle* devNames);
// Header and record written beside the file and renamed into place.
bool drvWrite(HWND owner, const char* path, GmHandle record);
bool drvExists(HWND owner);
bool drvRemove();
