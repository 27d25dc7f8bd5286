# Shared settings for the build and Wine; sourced by the other scripts.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
export WINEPREFIX="$BUILD/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Several checkouts side by side share one compiler cache (and CI builds a
# fresh clone in a folder of its own): paths are hashed relative to the
# folder above the checkout, and the build folder is left out of the hash
# (objects with debug information would otherwise never be shared).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ROOT")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# The test programs include a precompiled header; the cache may serve them
# only when it does not look at the header's defines and time stamps.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"

# Configures the tree with the given options and builds it: everything, or
# only the targets named in BUILD_TARGETS.
build_tree() {
  local launcher=() targets=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$ROOT" -B "$BUILD" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw32.cmake" "${launcher[@]}" "$@" >/dev/null
  [ -n "${BUILD_TARGETS:-}" ] && targets=(--target $BUILD_TARGETS)
  cmake --build "$BUILD" "${targets[@]}"
}

# The fonts of the prefix (the server of WINEPREFIX running). Wine draws
# caption buttons, check marks and scroll arrows with Marlett (fonts-wine),
# but this Wine does not look in that package's folder: the font is linked
# into the prefix's Fonts folder. The Traditional Chinese menus need a font
# with those glyphs: the interface faces (Liberation, standing in for the
# system's sans and serif faces) are linked to WenQuanYi Micro Hei, which
# Wine finds through fontconfig; a link only lends the glyphs a face lacks.
WINE_FONT_LINK="wqy-microhei.ttc,WenQuanYi Micro Hei"
setup_wine_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" face
  if [ -f /usr/share/wine/fonts/marlett.ttf ] && [ -d "$fonts" ]; then
    ln -sf /usr/share/wine/fonts/marlett.ttf "$fonts/marlett.ttf"
  fi
  grep -q "^\"Liberation Serif\"=str(7):\"$WINE_FONT_LINK" "$WINEPREFIX/system.reg" 2>/dev/null && return
  for face in "Liberation Sans" "Liberation Serif"; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v "$face" /t REG_MULTI_SZ /d "$WINE_FONT_LINK" /f >/dev/null 2>&1 </dev/null || true
  done
}

# The screens get the smallest of window managers (scripts/screenwm.c): on
# a bare Xvfb, Wine waits two seconds each time it shows or hides a window
# it hands to a manager (every dialog, every message box), for an answer
# that never comes. Built here (native cc and Xlib); starts one on the
# display given and adds its process to SCREEN_WMS. Does nothing where it
# cannot be built or another manager holds the display.
start_screen_wm() {
  local wm="$BUILD/screenwm"
  if [ ! -x "$wm" ] || [ "$ROOT/scripts/screenwm.c" -nt "$wm" ]; then
    mkdir -p "$BUILD"
    cc -O2 -o "$wm" "$ROOT/scripts/screenwm.c" -lX11 >/dev/null 2>&1 || return 0
  fi
  DISPLAY=$1 "$wm" >/dev/null 2>&1 </dev/null &
  SCREEN_WMS="${SCREEN_WMS:-} $!"
}

stop_screen_wms() {
  [ -n "${SCREEN_WMS:-}" ] && kill $SCREEN_WMS 2>/dev/null
  SCREEN_WMS=""
  true
}

# Starts a persistent, warm wineserver with every stream detached, so that
# Wine's background services never hold a pipe of ctest open.
start_wine() {
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1 </dev/null || true
  fi
  (wineserver -p >/dev/null 2>&1 </dev/null &)
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
  setup_wine_fonts
}

stop_wine() {
  wineserver -k >/dev/null 2>&1 </dev/null || true
}

# The tests that take the screen (whole programs probed by their pixels,
# popups that close when another window comes forward) run on displays of
# their own, each with a Wine prefix and server of its own, so that the
# windows of the tests running beside them never cover theirs: "programs0"
# to "programs5" for the six shards of the program tests (PROGRAM_SCREENS in
# tests/CMakeLists.txt) and "screen" for the other suites that take the
# screen; each runs its tests one at a time (ctest's resource lock of the
# same name). Starts them all; exports SCREEN_DISPLAY_<name> and
# SCREEN_PREFIX_<name> for wine-test.sh.
SCREEN_NAMES="programs0 programs1 programs2 programs3 programs4 programs5 screen"
start_screen_wine() {
  local n name display prefix inits="" fdfile
  SCREEN_XVFBS=""
  for name in $SCREEN_NAMES; do
    # The server picks a free display itself and writes its number once it
    # takes connections: two runs starting at once on one machine never
    # share a display (a number chosen here from the lock files could be
    # taken by the other run in between).
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 </dev/null &
    SCREEN_XVFBS="$SCREEN_XVFBS $!"
    for _ in $(seq 1 100); do [ -s "$fdfile" ] && break; sleep 0.1; done
    n=$(head -n 1 "$fdfile" | tr -dc '0-9')
    rm -f "$fdfile"
    display=":$n"
    # The program screens stay bare: with the manager, program tests that
    # draw with the real mouse and read the pixels back failed now and then,
    # for causes not yet found.
    case $name in programs*) ;; *) start_screen_wm "$display" ;; esac
    prefix="$WINEPREFIX-$name"
    export "SCREEN_DISPLAY_$name=$display" "SCREEN_PREFIX_$name=$prefix"
    # Each prefix is set up by Wine itself: a copy of another one taken
    # while its server runs can miss what the server has not written yet.
    (
      export DISPLAY=$display WINEPREFIX=$prefix
      mkdir -p "$prefix"
      if [ ! -f "$prefix/system.reg" ]; then
        wineboot -i >/dev/null 2>&1 </dev/null || true
      fi
      (wineserver -p >/dev/null 2>&1 </dev/null &)
      wine cmd /c exit >/dev/null 2>&1 </dev/null || true
      setup_wine_fonts
    ) &
    inits="$inits $!"
    n=$((n + 1))
  done
  wait $inits
}

stop_screen_wine() {
  local name prefix
  for name in $SCREEN_NAMES; do
    prefix="SCREEN_PREFIX_$name"
    [ -n "${!prefix:-}" ] && WINEPREFIX=${!prefix} wineserver -k >/dev/null 2>&1 </dev/null
  done
  stop_screen_wms
  [ -n "${SCREEN_XVFBS:-}" ] && kill $SCREEN_XVFBS 2>/dev/null
  true
}
