#!/bin/sh
# Builds the Debian package and checks that it declares the packages Pixora
# needs at run time and holds what the installation holds.
# Usage: debian_package_test.sh BUILD_DIR APP_ID
set -eu
build=$1
id=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"
    fail "cpack"
}
deb=$(ls "$out"/pixora_*_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets libqt6gui libsqlcipher libavformat libavcodec libswscale libavutil \
    libavdevice qt6-qpa-plugins fonts-wqy-microhei; do
    case "$depends" in
        *"$p"*) ;;
        *) fail "Depends lacks $p: $depends" ;;
    esac
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in bin/pixora bin/pixora-cli bin/pixora-cli-media share/pixora/zeno_d.dll share/pixora/zeno_c.dll \
    share/pixora/pixora.ini "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/48x48/apps/$id.png" "share/icons/hicolor/scalable/apps/$id.svg" \
    share/man/man1/pixora-cli.1.gz; do
    echo "$contents" | grep -qx "\./usr/$f" || fail "the package lacks /usr/$f"
done
# The templates go out as built: plain, to be encrypted in each user's copy.
head=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/pixora/zeno_c.dll | head -c 15)
[ "$head" = "SQLite format 3" ] || fail "the packaged settings template is not plain"
echo "$(basename "$deb"): $depends"
