# Sourced by the build scripts: makes sure the Debian packages the build needs are there,
# installing the missing ones with apt-get where this user can.
# Usage: need_packages PACKAGE...

need_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            sudo="sudo"
        else
            echo "Please install these Debian packages first: sudo apt-get install ${missing[*]}" >&2
            return 1
        fi
    fi
    echo "Installing ${missing[*]} ..." >&2
    $sudo apt-get update -qq >&2 &&
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >&2 || {
        echo "Could not install ${missing[*]}; please install them with apt-get and try again." >&2
        return 1
    }
}

# What building the game needs.
build_packages=(cmake g++ make pkg-config libncurses-dev libasound2-dev)
# What the tests need besides (man-db renders the man pages, dpkg-dev makes the package, lintian
# checks it, procps finds the game's process for the mouse test's stop).
test_packages=(libgtest-dev tmux python3 man-db dpkg-dev lintian procps)
# What the format check needs: one clang-format version for everybody, Debian's.
format_packages=(clang-format)
# What the fuzz targets need: clang with libFuzzer and the sanitizer runtimes.
fuzz_packages=(clang libclang-rt-14-dev)
# What the browser page needs: Emscripten (with Node.js, which runs its tools) to build it,
# python3 to serve it; npm and Chromium for its tests.
web_packages=(cmake make emscripten nodejs python3)
web_test_packages=(npm chromium)
