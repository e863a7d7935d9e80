#!/usr/bin/env bash
# A whole job without a window: a fresh sample project is wired, gets frames
# from the colour-effect generator, and is written out as SD-card files and a
# DXF drawing. Usage: scripts/demo.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
cli="$build/bin/pixora-cli"
out="$build/demo"
rm -rf "$out"
mkdir -p "$out"
project="$out/sample/sample.cc"

"$cli" new "$project" --rows 32 --cols 64 --model QK-SD-8N --ic WS2811/2812 --note "demo" >/dev/null
"$cli" wire "$project" --pattern s-rows --corner lt --block 0,0,15,63
"$cli" module "$project" --size 16,16 --pattern z-cols --corner lb --at 16,0 --own-port
"$cli" wire "$project" --pattern s-cols --corner rb --block 16,16,31,63
"$cli" effect "$project" --levels 32 --mix --slot 1,2,3,4,5,6,7 --move right --count 120 >/dev/null
"$cli" sd-out "$project" "$out/card/show.bin" --order GRB >"$out/sd-files.txt"
"$cli" export-dxf "$project" "$out/sample.dxf" >/dev/null
if "$cli" preview --help >/dev/null 2>&1; then
  "$cli" preview "$project" --frame 60 --out "$out/frame60.png" --zoom 2
fi

echo "project:   $project"
"$cli" info "$project" | sed 's/^/  /'
echo "SD files:"
sed 's/^/  /' "$out/sd-files.txt"
echo "DXF:       $out/sample.dxf"
[ -f "$out/frame60.png" ] && echo "preview:   $out/frame60.png"
exit 0
