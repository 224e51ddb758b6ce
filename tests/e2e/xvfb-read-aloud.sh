#!/usr/bin/env bash
# Read aloud, heard through speech-dispatcher: the built program on a private X server talks to a
# speech-dispatcher of the test's own, whose one output module writes each text it is given, with
# the language of its voice, to a file instead of a sound card. The learner ticks "Read aloud" with
# its access key on the drill screen; each question that appears and each answer revealed is read,
# in the order they appear, in French for the module whose speech.txt says fr_FR and in the
# desktop's language (German here) for the module without one; the choice is kept in the program's
# settings file. With a speech engine that does not answer, the box is closed and says why.
#
#   xvfb-read-aloud.sh VANTARO SOURCE_DIR [SCREENSHOT_DIR]
set -euo pipefail
session=xvfb-read-aloud
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
private_bus "$0" "$@"

[ $# -ge 2 ] || fail "usage: xvfb-read-aloud.sh VANTARO SOURCE_DIR [SCREENSHOT_DIR]"
vantaro=$(realpath "$1")
build_dir=$(dirname "$vantaro")
shots=${3:-${VANTARO_E2E_SHOTS:-$build_dir/e2e-read-aloud}}
[ -x "$vantaro" ] || fail "no program at $vantaro"
for tool in speech-dispatcher; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done

work=$(mktemp -d)
speechd_pid=""
cleanup() {
    [ -d "$shots" ] && [ -f "$work/said.txt" ] && cp "$work/said.txt" "$shots/said.txt" || true
    [ -n "$speechd_pid" ] && kill "$speechd_pid" 2>/dev/null || true
    [ -n "$speechd_pid" ] && wait "$speechd_pid" 2>/dev/null || true
    stop_session
    rm -rf "$work"
}
trap cleanup EXIT
start_session
rm -f "$shots"/*.png

# --- A speech-dispatcher of this test only: its own socket, configuration and logs, and one
# output module, which appends "LANGUAGE<TAB>TEXT" for each text to said.txt.
mkdir -p "$work/speechd/modules"
cat >"$work/speechd/speechd.conf" <<CONF
LogLevel 3
# The recorder plays nothing; an audio output it can open without a sound server all the same.
AudioOutputMethod "libao"
AddModule "recorder" "sd_generic" "recorder.conf"
DefaultModule recorder
CONF
cat >"$work/speechd/modules/recorder.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\t%s\\\\n' '\$LANGUAGE' '\$DATA' >> $work/said.txt"
CONF
for lang in en fr de; do
    printf 'GenericLanguage "%s" "%s" "utf-8"\nAddVoice "%s" "MALE1" "%s"\n' "$lang" "$lang" "$lang" "$lang" \
        >>"$work/speechd/modules/recorder.conf"
done
: >"$work/said.txt"
speech-dispatcher -s -t 0 -c unix_socket -S "$work/speechd/socket" -C "$work/speechd" -L "$work/speechd" \
    >"$work/speechd.out" 2>&1 &
speechd_pid=$!
for _ in $(seq 50); do
    [ -S "$work/speechd/socket" ] && break
    sleep 0.1
done
[ -S "$work/speechd/socket" ] || fail "speech-dispatcher did not start: $(tail -5 "$work/speechd.out")"
export SPEECHD_ADDRESS=unix_socket:$work/speechd/socket

# --- The content: a French module with its voice named, a German one without.
mkdir -p "$work/content/Mots" "$work/content/Wörter" "$work/learner"
printf 'Mots\r\nWörter\r\n' >"$work/content/modules.txt"
printf 'Animaux\r\n' >"$work/content/Mots/units.txt"
printf '%s\r\n' "10 par minute" norand "Le chat" ans "the cat" id "Le chien" ans "the dog" id >"$work/content/Mots/Animaux.txt"
printf 'fr_FR\r\n' >"$work/content/Mots/speech.txt"
printf 'Tiere\r\n' >"$work/content/Wörter/units.txt"
printf '%s\r\n' "10 pro Minute" norand "Die Katze" ans "the cat" id >"$work/content/Wörter/Tiere.txt"

export HOME=$work/home
mkdir -p "$HOME"
# The desktop's language is German.
start_program "$work/vantaro.log" env LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 "$vantaro" "$work/content"
choose_folder "$work/learner"
answer_box 'Vantaro' ""
answer_box 'Pellwick' "Ann"
wait_gone 'Pellwick'

# waits_said N: until said.txt holds N lines.
wait_said() {
    local _
    for _ in $(seq 100); do
        [ "$(wc -l <"$work/said.txt")" -ge "$1" ] && return 0
        sleep 0.1
    done
    fail "speech-dispatcher was given $(wc -l <"$work/said.txt") text(s), not $1: $(cat "$work/said.txt"; tail -5 "$work/vantaro.log")"
}

# --- The French module: Read aloud ticked by its access key once the first question shows.
click_in 'Vantaro' 840 2760 1215 495
click_in 'Practice' 473 2088 1455 495
sleep 0.3
click_in 'Practice' 480 3240 1335 495
fluency=$(wait_window 'Fluency')
focus "$fluency"
sleep 0.5
[ "$(wc -l <"$work/said.txt")" -eq 0 ] || fail "text was read before Read aloud was ticked: $(cat "$work/said.txt")"
access_key l
access_key a   # Answer: the first answer read
wait_said 1
access_key r   # Right: the second question read
wait_said 2
access_key a
wait_said 3
screenshot read-aloud.png "$fluency"
grep -qx 'readAloud=true' "$work/config/Vantaro.conf" ||
    fail "the choice is not kept in the program's settings file: $(cat "$work/config/Vantaro.conf" 2>/dev/null)"
access_key s
click_in 'Summary' 6473 5760 1935 735

# --- The German module, read in the desktop's language; the box still ticked.
click_in 'Vantaro' 2160 2760 1215 495
click_in 'Practice' 473 2088 1455 495
sleep 0.3
click_in 'Practice' 480 3240 1335 495
fluency=$(wait_window 'Fluency')
focus "$fluency"
wait_said 4
access_key a
wait_said 5

expected=$(printf 'fr\tthe cat\nfr\tLe chien\nfr\tthe dog\nde\tDie Katze\nde\tthe cat')
said=$(cat "$work/said.txt")
[ "$said" = "$expected" ] || fail "speech-dispatcher was given
$said
and not
$expected"
echo "$session: read aloud in order, in the module's language and the desktop's: $(wc -l <"$work/said.txt") texts"
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=""

# --- A speech engine that does not answer: the box, ticked from the settings, is closed at the
# first question, and its description on the accessibility bus says why.
start_program "$work/vantaro-2.log" env LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 \
    SPEECHD_ADDRESS="unix_socket:$work/nowhere/socket" "$vantaro" "$work/content"
choose_folder ""
answer_box 'Pellwick' ""  # "Welcome Ann. Is this your name?": Yes
click_in 'Vantaro' 840 2760 1215 495
click_in 'Practice' 473 2088 1455 495
sleep 0.3
click_in 'Practice' 480 3240 1335 495
fluency=$(wait_window 'Fluency')
box_state() {
    /usr/bin/python3 - <<'PY'
import sys, time
import pyatspi
from gi.repository import Atspi

def find(node):
    try:
        if node.getRole() == pyatspi.ROLE_CHECK_BOX and node.name == "Read aloud":
            return node
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i))
            if found is not None:
                return found
    except Exception:
        pass
    return None

for _ in range(100):
    desktop = pyatspi.Registry.getDesktop(0)
    desktop.set_cache_mask(Atspi.Cache.NONE)
    desktop.clear_cache()
    for a in range(desktop.childCount):
        app = desktop.getChildAtIndex(a)
        for w in range(app.childCount if app else 0):
            window = app.getChildAtIndex(w)
            if window is not None and window.name == "Fluency":
                box = find(window)
                if box is not None and not box.getState().contains(pyatspi.STATE_ENABLED):
                    checked = box.getState().contains(pyatspi.STATE_CHECKED)
                    print(f"closed {'checked' if checked else 'unchecked'}: {box.description}")
                    sys.exit(0)
    time.sleep(0.1)
print("the box Read aloud is not closed")
PY
}
state=$(box_state)
case $state in
    "closed unchecked: Read aloud is not available: The speech engine does not answer"*) ;;
    *) fail "with no speech engine answering: $state" ;;
esac
echo "$session: no engine answering: $state"
screenshot read-aloud-closed.png "$fluency"
[ "$(wc -l <"$work/said.txt")" -eq 5 ] || fail "text went to speech-dispatcher with no engine answering: $(cat "$work/said.txt")"
grep -qx 'readAloud=true' "$work/config/Vantaro.conf" || fail "the learner's choice was forgotten when the engine did not answer"
echo "$session: passed"
