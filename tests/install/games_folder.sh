# The game installed setgid games, as the package installs it, with the players' shared folder:
# a player outside the group plays from that folder, the shell of Ctrl+End runs without the
# group (`id -G` there), and a first place reaches the folder's files, written with the group, which the player
# alone could not write; the same when the game is started inside the folder. Needs root to set
# the folder and the program up (exit 77: skipped).
# Usage: games_folder.sh GAME TOOL GAMES_DIR
set -euo pipefail
[ "$(id -u)" = 0 ] || { echo "skipped: needs root to install a setgid program"; exit 77; }
getent group games >/dev/null && id nobody >/dev/null 2>&1 ||
    { echo "skipped: no group games or no user nobody"; exit 77; }
command -v setpriv >/dev/null || { echo "skipped: no setpriv"; exit 77; }
games_dir=$3
source "$(dirname "$0")/../e2e/lib/session.bash" "$1" "$2"
prepare="$(dirname "$0")/../e2e/lib/prepare.py"
cleanup_games() { rm -rf "$games_dir"; cleanup; }
trap cleanup_games EXIT

gid=$(getent group games | cut -d: -f3)
# The folder and its archive as the package's postinst makes them.
shared_folder() {
    rm -rf "$games_dir"
    install -d -o root -g games -m 2775 "$games_dir"
    "$tool" create "$games_dir/ARCHIVE.TSX" >/dev/null
    python3 "$prepare" near-solved "$games_dir/ARCHIVE.TSX"
    chgrp games "$games_dir/ARCHIVE.TSX"
    chmod 0664 "$games_dir/ARCHIVE.TSX"
    chgrp games "$games_dir/.ARCHIVE.TSX.lock"
    chmod 0664 "$games_dir/.ARCHIVE.TSX.lock"
}
shared_folder
# The program as the package installs it.
chmod 755 "$work"
install -o root -g games -m 2755 "$game" "$work/tessix"
install -d -o nobody -m 755 "$work/home"
# The shell of Ctrl+End says the groups it runs with. Not a real shell, which could give up a
# group of its own accord (dash and bash do): `id -G` run from a program that keeps what it got.
cat >"$work/shell" <<'PY'
#!/usr/bin/python3
import subprocess
with open("ids", "w") as out:
    subprocess.run(["id", "-G"], stdout=out, check=True)
PY
chmod 755 "$work/shell"

# play_from FOLDER: the game started as the player, from FOLDER.
play_from() {
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -s game \
        "setpriv --reuid=nobody --regid=nogroup --clear-groups env -i HOME='$work/home' \
         TERM=tmux-256color TESSIX_AUDIO=none SHELL='$work/shell' PATH=/usr/bin:/bin \
         sh -c 'cd \"$1\" && \"$work/tessix\"'; echo \$? > '$work/status'; sleep 600"
}
play_from "$work/home"
to_menu
send C-End
wait_for "Press Any Key" 20
[ -s "$work/home/ids" ] || fail "the shell did not run in the folder the player was in"
ids=$(head -n 1 "$work/home/ids")
case " $ids " in
*" $gid "*) fail "the shell holds the group games: $ids" ;;
esac
to_menu  # the game starts again after the shell, with the sound off
first_place_as_ann

# The place is in the shared archive, and the new best file is the group's.
expect_shared_place() {
    python3 - "$games_dir/ARCHIVE.TSX" <<'PY' || fail "no place for Ann in the shared archive $1"
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if data[120:128] == b"Ann     " else 1)
PY
    [ "$(stat -c %G "$games_dir/ARCHIVE.TSX")" = games ] || fail "the archive left the group $1"
    local best="$games_dir/ARC4BEST.TSX"
    [ -s "$best" ] || fail "no best file in the shared folder $1"
    [ "$(stat -c %U:%G "$best")" = nobody:games ] || fail "the best file is $(stat -c %U:%G "$best") $1"
    [ "$(( $(stat -c %#a "$best") & 0060 ))" = 48 ] || fail "the group may not rewrite the best file $1"
}
expect_shared_place "(the game started from the player's home)"

# Started inside the shared folder, by a name of its own: the current folder holds the archive,
# and the game knows it for the games folder and writes there with the group all the same.
new_server
shared_folder
ln -s "$games_dir" "$work/shared"
play_from "$work/shared"
to_menu
send F2  # sound off: the board is drawn at once
first_place_as_ann
expect_shared_place "(the game started inside it)"
# Without the group the player could not have written there.
! setpriv --reuid=nobody --regid=nogroup --clear-groups sh -c ": > '$games_dir/x'" 2>/dev/null ||
    fail "the shared folder is open to everybody"
[ ! -e "$games_dir/x" ] || fail "the shared folder is open to everybody"
echo ok
