#!/bin/bash
# The 32-bit Wine loader is an i386 Linux program. Some kernels run with
# 32-bit emulation switched off (ia32_emulation=0); there the loader cannot
# start at all. This script then lets binfmt_misc hand i386 programs to
# qemu's user-mode emulator. Version 10 or later is needed: older releases
# ignore MAP_FIXED_NOREPLACE, and Wine's address-space reservation then takes
# about a minute per process. Does nothing where i386 programs run natively.
set -euo pipefail
probe=/lib/ld-linux.so.2
[ -x "$probe" ] || exit 0
"$probe" --version >/dev/null 2>&1 && exit 0

QEMU=/usr/bin/qemu-i386-static
qemu_major() { "$QEMU" --version 2>/dev/null | sed -n 's/^qemu-i386 version \([0-9]*\).*/\1/p'; }
if [ ! -x "$QEMU" ] || [ "$(qemu_major)" -lt 10 ] 2>/dev/null || [ -z "$(qemu_major)" ]; then
  echo "32-bit programs do not run natively here: installing qemu's i386 emulator"
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  list=/etc/apt/sources.list.d/backports.list
  if [ "$codename" = bookworm ] && ! grep -qs bookworm-backports /etc/apt/sources.list /etc/apt/sources.list.d/* ; then
    echo "deb http://deb.debian.org/debian bookworm-backports main" > "$list"
  fi
  apt-get update -qq
  if [ "$codename" = bookworm ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends -t bookworm-backports qemu-user-static
  else
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends qemu-user-static
  fi
fi

BINFMT=/proc/sys/fs/binfmt_misc
[ -f "$BINFMT/register" ] || mount -t binfmt_misc binfmt_misc "$BINFMT"
if [ -f "$BINFMT/qemu-i386" ] && ! grep -q "interpreter $QEMU" "$BINFMT/qemu-i386"; then
  echo -1 > "$BINFMT/qemu-i386"
fi
if [ ! -f "$BINFMT/qemu-i386" ]; then
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$QEMU"':F' > "$BINFMT/register"
fi
"$probe" --version >/dev/null 2>&1 || { echo "i386 programs still do not start" >&2; exit 1; }
