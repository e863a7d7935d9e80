#!/bin/sh
# Installs Pixora into a staging folder with DESTDIR, makes the installation
# read-only and runs the installed programs as users whose data folders are
# empty: the window starts, and pixora-cli new, info, wire, effect and sd-out work, keep
# each user's settings in the user's own data folder and write nothing below
# the installation. A damaged copy of the settings is set aside and replaced
# with a message.
# Usage: installed_program_test.sh BUILD_DIR
set -eu
build=$1
top=$(mktemp -d)
trap 'chmod -R u+w "$top"; rm -rf "$top"' EXIT
chmod 755 "$top"
root=$top/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
prefix=$root/usr

fail() {
    echo "FAILED: $*"
    exit 1
}

# Names, kinds, sizes and modification times of everything installed.
listing() {
    find "$root" -printf '%p %y %s %T@\n' | sort
}
listing >"$top/before"
chmod -R a-w "$root"

# Permissions do not stop root: the programs then run as an unprivileged
# user, for whom the installation is truly read-only.
mkdir -p "$top/cli" "$top/gui" "$top/work"
as_user=""
if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$top/cli" "$top/gui" "$top/work"
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi
# run HOME PROGRAM ARGS...: a program of the installation with a clean environment.
run() {
    home=$1
    program=$2
    shift 2
    env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen \
        $as_user "$prefix/bin/$program" "$@"
}
encrypted() {
    [ "$(head -c 15 "$1")" != "SQLite format 3" ]
}
unchanged_installation() {
    listing >"$top/after"
    diff "$top/before" "$top/after" || fail "$1 changed the installation"
}

if [ -x "$prefix/bin/pixora" ]; then
    run "$top/gui" pixora --smoke-test >"$top/gui.out" 2>&1 || {
        cat "$top/gui.out"
        fail "the installed window did not start"
    }
    data=$top/gui/.local/share/pixora
    encrypted "$data/zeno_d.dll" || fail "the window did not encrypt the template at start"
    encrypted "$data/zeno_c.dll" || fail "the window did not encrypt the settings at start"
    unchanged_installation "the window"
fi

data=$top/cli/.local/share/pixora
cc=$(run "$top/cli" pixora-cli new "$top/work/hall.cc" --rows 8 --cols 8 \
    --model QK-SD-4 --ic WS2811/2812) || fail "new"
[ "$cc" = "$top/work/hall/hall.cc" ] || fail "new printed '$cc'"
run "$top/cli" pixora-cli info "$cc" | grep -q "^grid: 8 rows x 8 columns$" || fail "info"
run "$top/cli" pixora-cli wire "$cc" --pattern s-rows --corner lt --block 0,0,7,7 || fail "wire"
run "$top/cli" pixora-cli effect "$cc" --levels 8 --slot 1 --move right --count 2 >/dev/null ||
    fail "effect"
run "$top/cli" pixora-cli sd-out "$cc" "$top/work/out/show.bin" >/dev/null || fail "sd-out"
[ -s "$top/work/out/show/1/show.bin" ] || fail "sd-out wrote no file"

for f in zeno_d.dll zeno_c.dll pixora.ini; do
    [ -f "$data/$f" ] || fail "no $f in the user's data folder"
done
encrypted "$data/zeno_c.dll" || fail "the user's settings are not encrypted"
[ "$(ls "$data" | grep -c '^zeno_d_.*\.bak$')" = 1 ] || fail "no single backup of the template"
saved=$(run "$top/cli" pixora-cli kv get "$data/zeno_c.dll" config p_save_path)
[ "$saved" = "$cc" ] || fail "the last project path in the user's settings is '$saved'"
unchanged_installation "pixora-cli"

# A damaged copy of the settings: set aside, replaced, and the user is told.
printf 'not a database' >"$data/zeno_c.dll"
run "$top/cli" pixora-cli info "$cc" >/dev/null 2>"$top/err" || fail "info after the damage"
grep -q "was damaged" "$top/err" || fail "no message about the damaged settings: $(cat "$top/err")"
[ "$(ls "$data" | grep -c '^zeno_c_damaged_.*\.dll$')" = 1 ] || fail "the damaged copy was not kept"
[ "$(run "$top/cli" pixora-cli kv get "$data/zeno_c.dll" config lag)" = cn ] ||
    fail "the settings were not replaced from the template"
unchanged_installation "the repair"
echo "installed programs work from a read-only installation"
