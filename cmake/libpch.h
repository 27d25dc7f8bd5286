// Precompiled for every library: the system and standard headers nearly
// every source includes, parsed once per library instead of once per source.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
