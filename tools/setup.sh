# The set-up that ./morvan and ./run-tests share: the Debian packages the
# build needs, then the build itself (programs in build/bin, the game
# directory in build/game). Sourced, not run.

# Each package and why. The game needs these:
#   build-essential cmake pkg-config  the compiler and the build
#   libsdl2-dev                       the window, the keyboard, the mouse and the sound card
#   libfluidsynth-dev                 the MIDI driver that plays the music
#   timgm6mb-soundfont                a small General MIDI SoundFont for it
#   zlib1g-dev                        the PNG screen shots
#   libgif-dev                        the builder's GIF writer for the title pictures
MORVANE_GAME_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libfluidsynth-dev timgm6mb-soundfont
                       zlib1g-dev libgif-dev)
# and the tests these as well (libgif-dev is also their second GIF decoder,
# compared with ours):
#   libgtest-dev                      GoogleTest
#   clang libclang-rt-14-dev          the fuzz targets' compiler and its libFuzzer and sanitizer runtimes;
#                                     clang++ also builds the game data a second time, to compare
#   file                              cpack finds the programs it asks dpkg-shlibdeps about with it (deb_test)
#   xvfb xdotool evilwm x11-apps      the window tests' own X server (also for the recorded window session and
#                                     the start without a sound card), their keys, pointer and resizes, a small
#                                     window manager that does fullscreen as a desktop does, and xwd to read the pixels
#   xfonts-base                       the "fixed" font evilwm draws with (only recommended by Xvfb)
MORVANE_TEST_PACKAGES=(libgtest-dev clang libclang-rt-14-dev file xvfb xdotool evilwm x11-apps xfonts-base)

# morvane_install_packages game|tests: the game's packages, and with
# "tests" the tests' too.
morvane_install_packages() {
    local wanted=("${MORVANE_GAME_PACKAGES[@]}") missing=() p
    [ "${1-game}" = tests ] && wanted+=("${MORVANE_TEST_PACKAGES[@]}")
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        DEBIAN_FRONTEND=noninteractive apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
    else
        echo "Morvane needs these Debian packages. Install them with:"
        echo "  sudo apt-get install ${missing[*]}"
        exit 1
    fi
}

# MORVANE_WERROR=ON in the environment makes every compiler warning an
# error (CI sets it).
morvane_werror() {
    echo "-DMORVANE_WERROR=${MORVANE_WERROR:-OFF}"
}

# morvane_build game|tests: "game" builds the programs and the game
# directory alone (a fresh build folder is set up without the tests, so
# GoogleTest is not needed; one that has them keeps them, unbuilt); "tests"
# builds everything, the tests too.
morvane_build() {
    local what=${1-game} jobs options=("$(morvane_werror)")
    jobs=$(nproc 2>/dev/null || echo 2)
    if [ "$what" = tests ]; then
        options+=(-DMORVANE_TESTS=ON)
    elif [ ! -f build/CMakeCache.txt ]; then
        options+=(-DMORVANE_TESTS=OFF)
    fi
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
    if [ "$what" = tests ]; then
        cmake --build build -j"$jobs"
    else
        cmake --build build -j"$jobs" --target morvane
    fi
}

# The whole suite once more, built in its own folder (build-asan) with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer: the tests
# there run that folder's programs as their children. Every report goes to a
# file of its own under FOLDER/sanitizer-reports, so that one from a child
# program whose test only looks at files or the exit status is not lost; any
# report fails the run. No leak is suppressed here: the one third-party leak
# the suite meets (giflib's writer, in the GIF test) is named in that test.
morvane_sanitized_suite() {
    local dir=${1:-build-asan} jobs reports found status=0
    jobs=$(nproc 2>/dev/null || echo 2)
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_SANITIZE=ON -DMORVANE_TESTS=ON \
          "$(morvane_werror)" >/dev/null
    cmake --build "$dir" -j"$jobs"
    reports="$(cd "$dir" && pwd)/sanitizer-reports"
    rm -rf "$reports"
    mkdir -p "$reports"
    ASAN_OPTIONS="log_path=$reports/asan:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
    LSAN_OPTIONS="print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}" \
        ctest --test-dir "$dir" --output-on-failure -j"$jobs" || status=$?
    found=$(grep -l -e "ERROR: " -e "runtime error" -e "SUMMARY: " "$reports"/* 2>/dev/null || true)
    if [ -n "$found" ]; then
        local f
        for f in $found; do
            echo "---- $f"
            cat "$f"
        done
        echo "The sanitizers reported the errors above."
        status=1
    fi
    return "$status"
}

# The fuzz targets of tests/fuzz, built in their own folder (build-fuzz) by
# clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer;
# the build also gathers each target's seed corpus from the game directory
# it builds (FOLDER/fuzz-corpus).
morvane_fuzz_build() {
    local dir=${1:-build-fuzz} jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DMORVANE_FUZZ=ON \
          -DMORVANE_TESTS=OFF "$(morvane_werror)" >/dev/null
    cmake --build "$dir" -j"$jobs"
}

# morvane_fuzz_run FOLDER TARGET SECONDS WORK: one target on its seed corpus
# for SECONDS, new inputs into WORK/corpus, a finding into WORK/ (its
# crash-, leak- or timeout- file); the output in WORK/log. Non-zero on a
# finding.
morvane_fuzz_run() {
    local dir=$1 target=$2 seconds=$3 work=$4 bin corpus
    bin="$(cd "$dir" && pwd)/fuzz/$target"
    corpus="$(cd "$dir" && pwd)/fuzz-corpus/$target"
    mkdir -p "$work/corpus"
    work=$(cd "$work" && pwd)
    # The paths are absolute: a target changes its working directory, to
    # its scratch game folder, made under WORK so that a run ended by a
    # finding leaves it there and nowhere else.
    TMPDIR="$work" "$bin" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
           -artifact_prefix="$work/" "$work/corpus" "$corpus" >"$work/log" 2>&1
}

# morvane_fuzz_smoke [FOLDER] [SECONDS]: every fuzz target briefly (4 s
# each by default) on its seed corpus; the fuzz build is always sanitized,
# so ./run-tests runs this once whether or not it was given --sanitize.
# Non-zero, with the target's report, when one finds something.
morvane_fuzz_smoke() {
    local dir=${1:-build-fuzz} seconds=${2:-4} target work status=0
    morvane_fuzz_build "$dir"
    rm -rf "$dir/fuzz-smoke"
    while read -r target; do
        [ -n "$target" ] || continue
        work="$dir/fuzz-smoke/$target"
        mkdir -p "$work"
        if morvane_fuzz_run "$dir" "$target" "$seconds" "$work"; then
            echo "fuzz smoke $target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$') runs, nothing found"
        else
            echo "---- fuzz smoke $target found something (input kept in $work):"
            grep -v -e '^#' -e '^INFO' -e '^\s*NEW_FUNC' "$work/log" | tail -40
            status=1
        fi
    done <"$dir/fuzz/targets.txt"
    return "$status"
}
