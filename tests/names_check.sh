#!/bin/sh
# Names say what they hold: no form or control name made of a control kind
# and a number (TForm21, Button1, TrackBar5, ...), and none of the old
# cryptic core names, outside string literals in src/, app/ and tests/.
# Texts in quotes are the system's own (captions, object names, keys) and
# may keep such names.
root=${1:?usage: names_check.sh SOURCE_DIR}
forms='\b(T?Form|Button|Edit|Label|TrackBar|ComboBox|Image|Timer|SpeedButton|CheckBox|NumberBox|PopupBox)[0-9]+'
core='\b(Tp_back_dot|TFlash_Class|TfrmScreenCapture|Tffplayer_control|z_pbackdot|TMy_sqlite|dxf_jiexi|hy_paly|wz_paly|set_bakdot_fd|port_nmax_t|RGB_Class|lag|lag_|zj|zj_)\b'
cd "$root" || exit 2
found=$(find src app tests -type f \( -name '*.h' -o -name '*.cpp' \) | sort | while read -r f; do
    sed -E 's/"([^"\\]|\\.)*"//g' "$f" | grep -nE "$forms|$core" | sed "s|^|$f:|"
done)
if [ -n "$found" ]; then
    echo "names that say nothing of what they hold:"
    echo "$found" | head -50
    exit 1
fi
echo "no form, control or old core names left"
