#!/usr/bin/env bash
# The install: `cmake --install BUILD --prefix PREFIX` into a scratch
# prefix puts every part where it belongs; `morvane --help`, `--version`
# and a wrong option answer without starting the game; and a scripted
# session played through PREFIX/bin/morvane, with the data read-only,
# writes its files into $XDG_DATA_HOME/morvane.
#   install_test.sh BUILD SOURCE VERSION
set -euo pipefail
build=$1 source=$2 version=$3
. "$source/tests/install_session.sh"
scratch_folder install
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install-output.txt" || fail "cmake --install failed"

# The programs side by side, where they find each other and the library.
for program in main roam fight savegame setup history; do
    [ -x "$prefix/lib/morvane/$program" ] || fail "no program $prefix/lib/morvane/$program"
done
[ -f "$prefix/lib/morvane/libmorvane_host_media.so" ] || fail "no window and sound library in $prefix/lib/morvane"
[ -x "$prefix/bin/morvane" ] || fail "no command $prefix/bin/morvane"
[ "$(ls "$prefix/bin")" = morvane ] || fail "$prefix/bin holds more than the command: $(ls "$prefix/bin")"

# The data is what the builder makes, file for file: no session's files
# (current\, save slots, options a player changed) came along.
"$build/tools/mkgame" "$work/fresh" >/dev/null || fail "the builder failed"
diff -r "$work/fresh" "$prefix/share/morvane" >&2 || fail "the installed data is not the builder's game directory"

desktop=$prefix/share/applications/morvane.desktop
for line in "[Desktop Entry]" Type=Application Name=Morvane Exec=morvane Icon=morvane "Categories=Game;RolePlaying;"; do
    grep -qxF "$line" "$desktop" || fail "$desktop lacks the line $line"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "$desktop is not a valid desktop entry"
fi
# Each icon a PNG of its folder's size, with colour 0 see-through.
icons=0
for icon in "$prefix"/share/icons/hicolor/*/apps/morvane.png; do
    [ -f "$icon" ] || continue
    side=$(basename "$(dirname "$(dirname "$icon")")")
    header=$(od -An -tx1 -j0 -N24 "$icon" | tr -d ' \n')
    [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
    [ "$((16#${header:32:8}))x$((16#${header:40:8}))" = "$side" ] || fail "$icon is not $side"
    grep -q tRNS "$icon" || fail "$icon has nothing see-through"
    icons=$((icons + 1))
done
[ "$icons" -ge 1 ] || fail "no icon under $prefix/share/icons/hicolor"

# --help, --version and a wrong option are answered before anything else:
# without a display, a game folder or the user's folder being made.
mkdir -p "$work/answers/home" "$work/answers/here"
answer() {
    (cd "$work/answers/here" && env -u DISPLAY -u WAYLAND_DISPLAY -u MORVANE_VIDEO HOME="$work/answers/home" \
        XDG_DATA_HOME="$work/answers/home/data" "$prefix/bin/morvane" "$@" >"$work/answers/out" 2>"$work/answers/err")
}
status=0; answer --help || status=$?
[ "$status" -eq 0 ] || fail "morvane --help ended with status $status"
grep -q '^usage: morvane' "$work/answers/out" || fail "morvane --help printed no usage"
[ ! -s "$work/answers/err" ] || fail "morvane --help wrote to stderr: $(cat "$work/answers/err")"
status=0; answer --version || status=$?
[ "$status" -eq 0 ] || fail "morvane --version ended with status $status"
[ "$(cat "$work/answers/out")" = "morvane $version" ] || fail "morvane --version printed '$(cat "$work/answers/out")', not 'morvane $version'"
for wrong in --nonsense -x save1 "--version --help"; do
    status=0
    # shellcheck disable=SC2086  # the last case is two words
    answer $wrong || status=$?
    [ "$status" -eq 2 ] || fail "morvane $wrong ended with status $status, not 2"
    [ ! -s "$work/answers/out" ] || fail "morvane $wrong wrote to stdout"
    grep -q '^usage: morvane' "$work/answers/err" || fail "morvane $wrong printed no usage on stderr"
done
# Started by a link from elsewhere (as /usr/games/morvane might be), the
# command still finds the programs beside its own file.
mkdir -p "$work/link"
ln -s "$prefix/bin/morvane" "$work/link/morvane"
[ "$(cd / && "$work/link/morvane" --version 2>&1)" = "morvane $version" ] || fail "morvane started by a link does not find its programs"
made=$(find "$work/answers/home" "$work/answers/here" -mindepth 1)
[ -z "$made" ] || fail "an answered option made files: $made"

play_installed "$prefix" "$source" "$work/play" "$work/play/data/morvane" XDG_DATA_HOME="$work/play/data"
echo "install_test: installed in $prefix, the session played from it"
