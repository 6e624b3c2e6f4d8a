#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` in the build folder makes one .deb
# whose control fields name the package, its version and section, and
# depend on a package for every library the programs and the window and
# sound library need, and on a General MIDI SoundFont; it holds the
# install's files only, owned by root; unpacked with `dpkg-deb -x` into a
# scratch folder it plays a scripted session, its files landing in
# ~/.local/share/morvane when XDG_DATA_HOME is not set.
#   deb_test.sh BUILD SOURCE VERSION
set -euo pipefail
build=$1 source=$2 version=$3
. "$source/tests/install_session.sh"
scratch_folder deb

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack-output.txt" 2>&1) ||
    fail "cpack -G DEB failed: $(tail -20 "$work/cpack-output.txt")"
debs=("$work/package/"*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = morvane ] || fail "the package is called '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "the package's version is '$(field Version)', not $version"
[ "$(field Section)" = games ] || fail "the package's section is '$(field Section)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "the package is for '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "the package has no maintainer"
[ "$(field Description | wc -l)" -ge 2 ] || fail "the package has no long description"
depends=$(field Depends)
echo "Depends: $depends"
# The names of the packages Depends asks for, one a line.
needed_packages() { echo "$depends" | tr ',|' '\n\n' | sed 's/(.*//; s/^ *//; s/ *$//' | grep .; }
needed_packages | grep -qx timgm6mb-soundfont || fail "the package does not depend on a SoundFont"
needed_packages | grep -qx fluid-soundfont-gm || fail "the package does not allow the richer SoundFont"

# Only the install's own files, all root's.
dpkg-deb -c "$deb" >"$work/contents.txt"
awk '$2 != "root/root" { print }' "$work/contents.txt" | grep . >&2 && fail "files in the package not owned by root"
sed 's/.* \.\//\//; s/ -> .*//' "$work/contents.txt" | grep -vxE '/|/usr/|/usr/(bin|lib|share)/|/usr/bin/morvane|/usr/lib/morvane/.*|/usr/share/(applications|icons|morvane)/.*' >&2 &&
    fail "files in the package outside the install's places"

dpkg-deb -x "$deb" "$work/root"
prefix=$work/root/usr
# Each library a program or the window and sound library links is in a
# package the .deb depends on.
for file in "$prefix/lib/morvane/"*; do
    for library in $(objdump -p "$file" | awk '$1 == "NEEDED" { print $2 }'); do
        path=$(ldconfig -p | awk -v name="$library" '$1 == name && !found { found = $NF } END { print found }')
        [ -n "$path" ] || fail "$library, which $(basename "$file") needs, is not installed here"
        owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null ||
            dpkg -S "$(readlink -f "$path")" 2>/dev/null) || fail "no installed package holds $path"
        owner=${owner%%:*}
        needed_packages | grep -qx "$owner" || fail "$(basename "$file") needs $library of $owner, which Depends lacks"
    done
done

[ "$(HOME="$work/answers" "$prefix/bin/morvane" --version)" = "morvane $version" ] ||
    fail "the unpacked morvane --version does not say $version"
play_installed "$prefix" "$source" "$work/play" "$work/play/home/.local/share/morvane"
echo "deb_test: $(basename "$deb") made and checked, the session played from it"
