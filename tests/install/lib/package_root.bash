# The Debian package installed, removed and purged as on a machine, but in a throwaway root:
# `dpkg --root` with its maintainer scripts run on this machine's programs rather than in a
# chroot (--force-script-chrootless), which tells the scripts their root in DPKG_ROOT. The
# machine's own /var/games, /usr/games and dpkg database are never touched, and no other dpkg
# run has to wait for this one. Needs root (the scripts give files to the group games) and a
# user nobody to play the players (exit 77 otherwise: skipped).
# Usage: source package_root.bash BUILD_DIR
# Sets: $work (removed at the end), $root, $games_dir, $deb, $gid, $tool (the archive tool). Call package_dpkg ARGS to
# run dpkg in the root; its output is in $work/dpkg.log.

[ "$(id -u)" = 0 ] || { echo "skipped: needs root to install the package"; exit 77; }
getent group games >/dev/null && id nobody >/dev/null 2>&1 ||
    { echo "skipped: no group games or no user nobody"; exit 77; }
for needed in dpkg cpack setpriv; do
    command -v "$needed" >/dev/null || { echo "skipped: no $needed"; exit 77; }
done

# In /tmp whatever TMPDIR says: the postinst wants every folder on the way to the games folder
# root's. The players play in there as nobody.
work=$(mktemp -d /tmp/tessix-package.XXXXXX)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
root=$work/root
games_dir=$root/var/games/tessix
gid=$(getent group games | cut -d: -f3)
tool=$1/tessix-archive

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$1/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack did not make the package"; }
deb=$(find "$work/deb" -maxdepth 1 -name '*.deb')
[ -n "$deb" ] || fail "no .deb made"

# An empty dpkg database: the libraries the game depends on are the machine's, not the root's.
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"

package_dpkg() {
    dpkg --root="$root" --log=/dev/null --force-script-chrootless --force-depends "$@" \
        >"$work/dpkg.log" 2>&1
}

# install_package: the package installed (or installed again), or the test fails.
install_package() {
    package_dpkg -i "$deb" || { cat "$work/dpkg.log" >&2; fail "dpkg -i failed $*"; }
}

# as_player [--games] COMMAND...: run as nobody, with the group games when asked, with the
# environment of a fresh login (no root's PATH).
as_player() {
    local groups=--clear-groups
    if [ "$1" = --games ]; then
        groups=--groups=$gid
        shift
    fi
    setpriv --reuid=nobody --regid=nogroup "$groups" env -i PATH=/usr/bin:/bin "$@"
}

# describe PATH: what the test compares of a file, a link not followed: its kind, owner,
# group, mode, number of names and size; "missing" when there is none.
describe() {
    { stat -c '%F %U:%G %a %h %s' -- "$1" 2>/dev/null || echo missing; } |
        sed 's/^regular empty file/regular file/'
}

# The machine's own games folder and game, which a script that forgot its root would change.
machine_state() {
    local path
    for path in /var/games /var/games/tessix /usr/games/tessix; do
        stat -c '%n %F %U:%G %a %i %Y' -- "$path" 2>/dev/null || echo "$path missing"
    done
    find /var/games/tessix -mindepth 1 -printf '%p %U:%G %m %i %T@\n' 2>/dev/null || true
}
machine_before=$(machine_state)
expect_machine_untouched() {
    [ "$(machine_state)" = "$machine_before" ] || fail "the machine's own games folder changed"
}

# archive_is_whole WHEN: the games folder's archive as the tool checks it, copied to a folder of
# its own, so that the journal beside it (which the tests fill as they please) is no part of it.
archive_is_whole() {
    install -d "$work/check"
    cp "$games_dir/ARCHIVE.TSX" "$work/check/ARCHIVE.TSX"
    "$tool" check "$work/check/ARCHIVE.TSX" >"$work/check.log" 2>&1 ||
        { cat "$work/check.log" >&2; fail "the archive is damaged $1"; }
}
