#!/bin/bash
# Reads the pictures the design program exported (tests/programs/
# picexport_test.cpp copies them and a manifest.txt of "file FORMAT width
# height" lines into one folder) with ImageMagick's identify, on the host,
# and fails on any file whose format or size differs. Exit 77 (skipped)
# when the program test has not written the folder.
#   bash scripts/check-picexport.sh build/picexport-out
set -uo pipefail
dir="${1:?usage: $0 <folder holding manifest.txt>}"
manifest="$dir/manifest.txt"
[ -f "$manifest" ] || { echo "no $manifest: the program test has not run"; exit 77; }
command -v identify >/dev/null || { echo "identify is missing (scripts/install.sh installs imagemagick)"; exit 1; }
bad=0
n=0
while read -r file format width height; do
  [ -n "${file:-}" ] || continue
  n=$((n + 1))
  # identify names a Windows bitmap by its header version (BMP3).
  got=$(identify -format '%m %w %h\n' "$dir/$file" 2>&1 | head -1 | sed 's/^BMP[23] /BMP /')
  if [ "$got" != "$format $width $height" ]; then
    echo "$file: expected $format $width $height, identify says: $got"
    bad=1
  else
    echo "$file: $got"
  fi
done < <(tr -d '\r' < "$manifest")
[ "$n" -gt 0 ] || { echo "empty manifest"; exit 1; }
exit $bad
