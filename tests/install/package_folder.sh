# The games folder as the package makes, keeps and removes it, seen on disk in a throwaway root:
# a first install gives the folder (root's, closed to the group, in the package's file list)
# and its files (root's and the group's, the lock for the group alone), and the game setgid
# games unless an admin's dpkg-statoverride says otherwise; installing again and `dpkg -r` keep
# the players' files; `--purge` removes the folder and nothing else. A link in the folder's
# place, or a parent folder others may change, stops the configuration with a message.
# Usage: package_folder.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/package_root.bash" "$1"

game_files=".tessix.journal .tessix.lock ARC4BEST.TSX ARC5BEST.TSX ARC6BEST.TSX ARCHIVE.TSX "
# expect_files WHEN: the folder and its files as the game needs them.
expect_files() {
    [ "$(stat -c '%F %U:%G %a' "$games_dir")" = "directory root:root 755" ] ||
        fail "the folder is $(stat -c '%F %U:%G %a' "$games_dir") $1"
    local name want got
    while read -r name want; do
        got=$(describe "$games_dir/$name")
        [ "${got% *}" = "$want" ] || fail "$name is $got, not $want, $1"
    done <<'TABLE'
ARCHIVE.TSX   regular file root:games 664 1
ARC4BEST.TSX  regular file root:games 664 1
ARC5BEST.TSX  regular file root:games 664 1
ARC6BEST.TSX  regular file root:games 664 1
.tessix.journal regular file root:games 664 1
.tessix.lock  regular file root:games 660 1
TABLE
    got=$(cd "$games_dir" && ls -A | tr '\n' ' ')
    [ "$got" = "$game_files" ] || fail "the folder holds $got $1"
    archive_is_whole "$1"
}

# The first install.
install_package
expect_files "after the first install"
for name in ARC4BEST.TSX ARC5BEST.TSX ARC6BEST.TSX .tessix.journal .tessix.lock; do
    [ ! -s "$games_dir/$name" ] || fail "$name is not empty after the first install"
done
dpkg --root="$root" -L tessix | grep -qx /var/games/tessix ||
    fail "the package's file list lacks the folder"
[ "$(stat -c '%U:%G %a' "$root/usr/games/tessix")" = "root:games 2755" ] ||
    fail "the game is $(stat -c '%U:%G %a' "$root/usr/games/tessix"), not setgid games"
[ "$(stat -c '%U:%G %a' "$root/usr/games/tessix-archive")" = "root:root 755" ] ||
    fail "the tool is $(stat -c '%U:%G %a' "$root/usr/games/tessix-archive")"

# The players' places and records, as the game writes them in place.
prepare="$(dirname "$0")/../e2e/lib/prepare.py"
python3 "$prepare" full-table "$games_dir/ARCHIVE.TSX"
python3 "$prepare" best "$games_dir/ARC4BEST.TSX"
printf 'pending change' >"$games_dir/.tessix.journal"
# Another game's folder beside ours.
install -d "$root/var/games/othergame"
echo scores >"$root/var/games/othergame/scores"
players_files() {
    (cd "$games_dir" && stat -c '%n %i' -- * .tessix.* && sha256sum -- * .tessix.*)
}
kept=$(players_files)

# Installed again, and removed: the files stay, the same files (a game that has them open
# keeps writing to them).
install_package
expect_files "after a second install"
[ "$(players_files)" = "$kept" ] || fail "a second install changed the players' files"
package_dpkg -r tessix || { cat "$work/dpkg.log" >&2; fail "dpkg -r failed"; }
[ ! -e "$root/usr/games/tessix" ] || fail "dpkg -r left the game"
expect_files "after dpkg -r"
[ "$(players_files)" = "$kept" ] || fail "dpkg -r changed the players' files"
install_package
[ "$(players_files)" = "$kept" ] || fail "an install after dpkg -r changed the players' files"

# Purged: the folder goes, its neighbours stay.
package_dpkg --purge tessix || { cat "$work/dpkg.log" >&2; fail "dpkg --purge failed"; }
[ ! -e "$games_dir" ] && [ ! -L "$games_dir" ] || fail "--purge left the folder"
[ "$(cat "$root/var/games/othergame/scores" 2>/dev/null)" = scores ] ||
    fail "--purge took another game's folder"

# An admin's dpkg-statoverride entry for the game is honoured, on every install.
dpkg-statoverride --root "$root" --add root root 0755 /usr/games/tessix
for round in first second; do
    install_package
    got=$(stat -c '%U:%G %a' "$root/usr/games/tessix")
    [ "$got" = "root:root 755" ] || fail "the $round install overrode the admin's entry: $got"
done
expect_files "with the admin's entry"
dpkg-statoverride --root "$root" --remove /usr/games/tessix
install_package
[ "$(stat -c '%U:%G %a' "$root/usr/games/tessix")" = "root:games 2755" ] ||
    fail "without the admin's entry the game is $(stat -c '%U:%G %a' "$root/usr/games/tessix")"
package_dpkg --purge tessix || { cat "$work/dpkg.log" >&2; fail "dpkg --purge failed"; }

# An admin's setups the configuration refuses rather than works through: the case, what the
# admin did, what puts it right, and the message.
elsewhere=$work/elsewhere
while IFS='|' read -r case setup undo message; do
    eval "$setup"
    before=$(stat -c '%F %U:%G %a' "$elsewhere"; ls -A "$elsewhere")
    ! package_dpkg -i "$deb" || fail "$case: the install went through"
    grep -q "$message" "$work/dpkg.log" || { cat "$work/dpkg.log" >&2; fail "$case: no message"; }
    [ "$(stat -c '%F %U:%G %a' "$elsewhere"; ls -A "$elsewhere")" = "$before" ] ||
        fail "$case: the folder the link names changed"
    if [ -d "$games_dir" ] && [ ! -L "$games_dir" ]; then
        [ -z "$(ls -A "$games_dir")" ] || fail "$case: files were made in the folder"
    fi
    eval "$undo"
    install_package "($case put right)"
    expect_files "($case put right)"
    package_dpkg --purge tessix || { cat "$work/dpkg.log" >&2; fail "dpkg --purge failed"; }
done <<'TABLE'
the folder a link|install -d -m 700 "$elsewhere"; ln -s "$elsewhere" "$games_dir"|rm "$games_dir"|is not a folder; move it away
the parent open to the group|install -d -m 700 "$elsewhere"; chgrp games "$root/var/games"; chmod 2775 "$root/var/games"|chmod 00755 "$root/var/games"|is not a folder that only root can change
the parent sticky, open to all|chmod 1777 "$root/var/games"|chmod 00755 "$root/var/games"|/var/games is not a folder that only root can change
a folder further up open to the group|chgrp games "$root/var"; chmod 2775 "$root/var"|chmod 00755 "$root/var"|/var is not a folder that only root can change
TABLE

expect_machine_untouched
echo ok
