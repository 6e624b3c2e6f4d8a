# What install_test.sh and deb_test.sh share: an installed copy of the game
# played headless through its `morvane` command, from a folder that is not
# the game's, with the data read-only. Sourced, not run.

# fail MESSAGE: the test fails, naming what was wrong.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# scratch_folder: a folder for the test that goes at its end, also when it
# fails (after its listing is printed, for a look at what was left).
scratch_folder() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/morvane-${1:-install}-XXXXXX")
    trap 'status=$?; chmod -R u+w "$work" 2>/dev/null; [ $status -ne 0 ] && find "$work" -maxdepth 4 | sort | head -80 >&2; rm -rf "$work"' EXIT
}

# session_script SOURCE OUT: the first five minutes of the recorded
# playthrough (the opening, a save into slot 1, its Continue from the title
# and the first battles) and a stop; prints the recording's seed.
session_script() {
    local recording=$1/tests/playthrough/recording.txt seed
    seed=$(sed -n 's/^# seed \([0-9][0-9]*\)$/\1/p' "$recording")
    [ -n "$seed" ] || fail "$recording names no seed"
    awk '!/^#/ { if ($1 + 0 > 300000) exit; print }' "$recording" >"$2"
    echo "300001 stop" >>"$2"
    echo "$seed"
}

# data_sums FOLDER: every file and folder under FOLDER with its checksum,
# so that a change, an addition or a removal shows.
data_sums() {
    (cd "$1" && find . -print | LC_ALL=C sort | while read -r f; do
        if [ -f "$f" ]; then echo "$(sha256sum <"$f" | cut -d' ' -f1) $f"; else echo "folder $f"; fi
    done)
}

# The programs' events of a trace: which program ran and how it ended, when.
trace_runs() {
    grep -E '^[0-9]+ (run|end) ' "$1" || true
}

# play_installed PREFIX SOURCE WORK USER_DATA [ENV...]: plays the session
# script with PREFIX/bin/morvane from WORK/elsewhere, HOME=WORK/home, the
# data folder PREFIX/share/morvane read-only, and ENV (such as
# XDG_DATA_HOME=...) besides; USER_DATA is where the written files must
# land. The same script is played by the installed launcher in a writable
# copy of the data, the way ./morvan plays in build/game; both sessions
# must run the same programs at the same times and write the same files,
# and the installed data must be what it was.
play_installed() {
    local prefix=$1 source=$2 work=$3 user=$4 data seed f name written=0
    shift 4
    data=$prefix/share/morvane
    [ -f "$data/paleta.pal" ] || fail "$data holds no game data"
    mkdir -p "$work/home" "$work/elsewhere" "$work/reference"
    seed=$(session_script "$source" "$work/script.txt")

    cp -R "$data/." "$work/reference/"
    (cd "$work/reference" && env -u MORVANE_DATA MORVANE_VIDEO=headless MORVANE_SCRIPT="$work/script.txt" \
        MORVANE_SEED="$seed" MORVANE_TRACE="$work/reference-trace.txt" BLASTER="A220 I5 D1 T4" \
        "$prefix/lib/morvane/main" >"$work/reference-output.txt" 2>&1) ||
        fail "the session in a copy of the data failed: $(tail -5 "$work/reference-output.txt")"

    chmod -R a-w "$data"
    data_sums "$data" >"$work/data-before.txt"
    (cd "$work/elsewhere" && env -u BLASTER -u MORVANE_DATA -u XDG_DATA_HOME -u XDG_CONFIG_HOME \
        HOME="$work/home" MORVANE_VIDEO=headless MORVANE_SCRIPT="$work/script.txt" MORVANE_SEED="$seed" \
        MORVANE_TRACE="$work/trace.txt" "$@" "$prefix/bin/morvane" >"$work/output.txt" 2>&1) ||
        fail "the session through $prefix/bin/morvane failed: $(tail -5 "$work/output.txt")"
    data_sums "$data" >"$work/data-after.txt"
    diff "$work/data-before.txt" "$work/data-after.txt" >&2 || fail "the session changed the installed data $data"
    [ -z "$(ls -A "$work/elsewhere")" ] || fail "the session wrote into the folder it was started from: $(ls -A "$work/elsewhere")"

    grep -qE '^[0-9]+ run savegame S[1-9]$' "$work/trace.txt" || fail "the session saved into no slot (trace $work/trace.txt)"
    diff <(trace_runs "$work/reference-trace.txt") <(trace_runs "$work/trace.txt") >&2 ||
        fail "the installed game played the script otherwise than a copy of its data did"
    [ -f "$user/options.dat" ] || fail "no options.dat in $user"
    cmp "$work/reference/options.dat" "$user/options.dat" || fail "$user/options.dat is not the game's default"
    for f in "$work/reference/current/"* "$work/reference/savegame/"[1-9].sav; do
        [ -f "$f" ] || continue
        name=${f#"$work/reference/"}
        [ -f "$user/$name" ] || fail "the session left no $name in $user"
        cmp "$f" "$user/$name" || fail "$user/$name differs from what the session wrote in a copy of the data"
        written=$((written + 1))
    done
    [ -n "$(ls "$user/savegame/"[1-9].sav 2>/dev/null)" ] || fail "no save slot in $user/savegame"
    [ "$written" -ge 2 ] || fail "the session wrote too little to compare ($written files)"
    chmod -R u+w "$data"
}
