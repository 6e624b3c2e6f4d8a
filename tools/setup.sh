# The set-up that ./morvan and ./run-tests share: the Debian packages the
# build needs, then the build itself (programs in build/bin, the game
# directory in build/game). Sourced, not run.

# Each package and why:
#   build-essential cmake pkg-config  the compiler and the build
#   libsdl2-dev                       the window, the keyboard, the mouse and the sound card
#   libfluidsynth-dev                 the MIDI driver that plays the music
#   timgm6mb-soundfont                a small General MIDI SoundFont for it
#   zlib1g-dev                        the PNG screen shots
#   libgtest-dev                      the tests
#   libgif-dev                        a second GIF decoder the tests compare ours with
MORVANE_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libfluidsynth-dev timgm6mb-soundfont
                  zlib1g-dev libgtest-dev libgif-dev)

morvane_install_packages() {
    local missing=() p
    for p in "${MORVANE_PACKAGES[@]}"; do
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

morvane_build() {
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j"$jobs"
}
