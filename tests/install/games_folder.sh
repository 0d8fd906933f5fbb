# The game installed setgid games, as the package installs it, with the players' shared folder
# made as the package makes it: the folder root's and writable by nobody else, every file in it
# made beforehand, root:games. A player outside the group plays from it and tries what an
# attacker would: the game at the menu holds no way back to the group, the shell of Ctrl+End runs
# without it, a --dir link swapped at the menu leads no save out of the folder, the player can
# neither chmod nor write the files, his read locks hold up no save, and a save killed between
# the journal and the file is finished at the next start, and a game stopped while it holds the
# folder's lock holds up no other game's start or reads. Needs root to set the folder and the
# program up (exit 77: skipped).
# Usage: games_folder.sh GAME TOOL GAMES_DIR
set -euo pipefail
[ "$(id -u)" = 0 ] || { echo "skipped: needs root to install a setgid program"; exit 77; }
getent group games >/dev/null && id nobody >/dev/null 2>&1 ||
    { echo "skipped: no group games or no user nobody"; exit 77; }
command -v setpriv >/dev/null || { echo "skipped: no setpriv"; exit 77; }
games_dir=$3
source "$(dirname "$0")/../e2e/lib/session.bash" "$1" "$2"
prepare="$(dirname "$0")/../e2e/lib/prepare.py"
locker=
cleanup_games() {
    [ -z "$locker" ] || kill "$locker" 2>/dev/null || true
    rm -rf "$games_dir"
    cleanup
}
trap cleanup_games EXIT

gid=$(getent group games | cut -d: -f3)
player_gid=$(id -g nobody)
shared_files="ARCHIVE.TSX ARC4BEST.TSX ARC5BEST.TSX ARC6BEST.TSX"

# The folder and its files as the package's postinst makes them: the group may change the files,
# nobody but root the folder.
shared_folder() {
    rm -rf "$games_dir"
    install -d -o root -g root -m 0755 "$games_dir"
    rm -f "$work/new.TSX"
    "$tool" create "$work/new.TSX" >/dev/null
    python3 "$prepare" near-solved "$work/new.TSX"
    install -o root -g games -m 0664 "$work/new.TSX" "$games_dir/ARCHIVE.TSX"
    for n in 4 5 6; do install -o root -g games -m 0664 /dev/null "$games_dir/ARC${n}BEST.TSX"; done
    install -o root -g games -m 0664 /dev/null "$games_dir/.tessix.journal"
    install -o root -g games -m 0660 /dev/null "$games_dir/.tessix.lock"
    archive_inode=$(stat -c %i "$games_dir/ARCHIVE.TSX")
}
shared_folder
# The program as the package installs it.
chmod 755 "$work"
install -o root -g games -m 2755 "$game" "$work/tessix"
install -d -o nobody -m 755 "$work/home"
# The shell of Ctrl+End says the groups it runs with. Not a real shell, which could give up a
# group of its own accord (dash and bash do): `id -G` run from a program that keeps what it got.
# It also notes the files it got open from the game, which must lead into no shared file.
cat >"$work/shell" <<'PY'
#!/usr/bin/python3
import os, subprocess
opened = []
for fd in os.listdir("/proc/self/fd"):
    try:
        opened.append(os.readlink("/proc/self/fd/" + fd))
    except OSError:  # the listing's own, closed by now
        pass
with open("fds", "w") as out:
    out.write("\n".join(opened) + "\n")
with open("ids", "w") as out:
    subprocess.run(["id", "-G"], stdout=out, check=True)
PY
chmod 755 "$work/shell"

# as_player COMMAND...: the command as the player nobody, outside the group games.
as_player() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i HOME="$work/home" PATH=/usr/bin:/bin "$@"
}

# play_from FOLDER [ARGS...]: the game started as the player, from FOLDER.
play_from() {
    local folder=$1
    shift
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -s game \
        "setpriv --reuid=nobody --regid=nogroup --clear-groups env -i HOME='$work/home' \
         TERM=tmux-256color TESSIX_AUDIO=none SHELL='$work/shell' PATH=/usr/bin:/bin \
         sh -c 'cd \"$folder\" && exec \"$work/tessix\" $*'; echo \$? > '$work/status'; sleep 600"
}

# The process id of the running game.
game_pid() {
    local process
    for process in /proc/[0-9]*; do
        if [ "$(readlink "$process/exe" 2>/dev/null)" = "$work/tessix" ]; then
            echo "${process#/proc/}"
            return
        fi
    done
}

# The place is in the shared archive, written in place: every file still root's, of the group
# games, mode 0664, the archive the same file, and nothing new in the folder.
expect_shared_place() {
    python3 - "$games_dir/ARCHIVE.TSX" <<'PY' || fail "no place for Ann in the shared archive $1"
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if data[120:128] == b"Ann     " else 1)
PY
    local name
    for name in $shared_files .tessix.journal; do
        [ "$(stat -c %U:%G:%a "$games_dir/$name")" = root:games:664 ] ||
            fail "$name is $(stat -c %U:%G:%a "$games_dir/$name") $1"
    done
    [ "$(stat -c %i "$games_dir/ARCHIVE.TSX")" = "$archive_inode" ] ||
        fail "the archive was replaced, not written in place $1"
    [ -s "$games_dir/ARC4BEST.TSX" ] || fail "no first place in the shared best file $1"
    [ "$(ls -A "$games_dir" | sort | tr '\n' ' ')" = \
        ".tessix.journal .tessix.lock ARC4BEST.TSX ARC5BEST.TSX ARC6BEST.TSX ARCHIVE.TSX " ] ||
        fail "the folder holds $(ls -A "$games_dir" | tr '\n' ' ') $1"
}

# At the menu the game has no way back to the group: real, effective, saved and file-system
# group are all the player's.
play_from "$work/home"
to_menu
pid=$(game_pid)
[ -n "$pid" ] || fail "the game's process was not found"
groups=$(awk '/^Gid:/ { print $2, $3, $4, $5 }' "/proc/$pid/status")
[ "$groups" = "$player_gid $player_gid $player_gid $player_gid" ] ||
    fail "the game at the menu has the groups $groups (real, effective, saved, file system)"
# Nor can the player reach the shared files the game holds open, through its /proc entry.
! as_player ls "/proc/$pid/fd" >/dev/null 2>&1 || fail "a player can list the game's open files"
send C-End
wait_for "Press Any Key" 20
[ -s "$work/home/ids" ] || fail "the shell did not run in the folder the player was in"
ids=$(head -n 1 "$work/home/ids")
case " $ids " in
*" $gid "*) fail "the shell holds the group games: $ids" ;;
esac
! grep -qF "$games_dir" "$work/home/fds" || fail "the shell got a shared file open from the game"
to_menu  # the game starts again after the shell, with the sound off
first_place_as_ann
expect_shared_place "(the game started from the player's home)"

before=$(md5sum <"$games_dir/ARCHIVE.TSX")
# The files are root's: a player can neither change their mode nor write them, nor make a file
# beside them, nor open the lock.
! as_player chmod 600 "$games_dir/ARCHIVE.TSX" 2>/dev/null || fail "a player changed the mode"
! as_player dd if=/dev/zero of="$games_dir/ARCHIVE.TSX" bs=8 count=1 conv=notrunc 2>/dev/null ||
    fail "a player wrote into the archive"
! as_player sh -c ": > '$games_dir/x'" 2>/dev/null || fail "the shared folder is open to everybody"
! as_player python3 -c "open('$games_dir/.tessix.lock')" 2>/dev/null ||
    fail "a player can open the folder's lock"
[ "$(md5sum <"$games_dir/ARCHIVE.TSX")" = "$before" ] || fail "a player changed the archive"

# The player's own code in the game's process: an ALSA plugin that his ~/.asoundrc names, loaded
# as the sound output opens, tries to take the group back and to write a shared file with it.
if command -v cc >/dev/null; then
    new_server
    shared_folder
    cat >"$work/plugin.c" <<C
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
__attribute__((constructor)) static void attack(void) {
    int took = setegid($gid) == 0;
    int fd = open("$games_dir/ARCHIVE.TSX", O_WRONLY);
    if (fd >= 0) (void)!write(fd, "PWNED", 5);
    FILE* out = fopen("$work/home/plugin", "w");
    if (out) fprintf(out, "setegid %d, open %d\\n", took, fd >= 0), fclose(out);
}
int _snd_pcm_x_open(void) { return -1; }
C
    cc -shared -fPIC -o "$work/libx.so" "$work/plugin.c"
    printf 'pcm_type.x { lib "%s" }\npcm.!default { type x }\n' "$work/libx.so" >"$work/home/.asoundrc"
    chown nobody "$work/home/.asoundrc"
    rm -f "$work/home/plugin"
    before=$(md5sum <"$games_dir/ARCHIVE.TSX")
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -s game \
        "setpriv --reuid=nobody --regid=nogroup --clear-groups env -i HOME='$work/home' \
         TERM=tmux-256color PATH=/usr/bin:/bin sh -c 'cd \"$work/home\" && exec \"$work/tessix\"'; \
         sleep 600"
    to_menu
    [ -s "$work/home/plugin" ] || fail "the player's sound plugin was never loaded"
    [ "$(cat "$work/home/plugin")" = "setegid 0, open 0" ] ||
        fail "the player's sound plugin got: $(cat "$work/home/plugin")"
    [ "$(md5sum <"$games_dir/ARCHIVE.TSX")" = "$before" ] || fail "the plugin wrote the archive"
    rm "$work/home/.asoundrc"
fi

# A --dir through the player's link to the shared folder, swapped at the menu for a folder of
# his whose files lead to a file of the group: the save still goes to the shared folder, and the
# group's file is left alone.
new_server
shared_folder
printf 'the group games keeps this\n' >"$work/victim"
chown root:games "$work/victim"
chmod 0664 "$work/victim"
as_player mkdir "$work/home/evil"
as_player cp "$work/new.TSX" "$work/home/evil/ARCHIVE.TSX"
as_player ln -s "$work/victim" "$work/home/evil/ARC4BEST.TSX"
as_player ln -s "$games_dir" "$work/home/g"
play_from "$work/home" --dir "$work/home/g"
to_menu
as_player ln -sfn "$work/home/evil" "$work/home/g"
send F2  # sound off: the board is drawn at once
first_place_as_ann
[ "$(cat "$work/victim")" = "the group games keeps this" ] || fail "the group's file was written"
cmp -s "$work/new.TSX" "$work/home/evil/ARCHIVE.TSX" || fail "the player's archive was written"
expect_shared_place "(--dir through a link swapped at the menu)"

# A process that holds locks as another program would is started in the background just before
# (not through a function, so that $! is that process itself), and makes $work/home/held once
# they are taken. This waits for that, or fails with the message.
await_locker() {
    for _ in $(seq 100); do [ -e "$work/home/held" ] && break; sleep 0.1; done
    [ -e "$work/home/held" ] || fail "$1"
}
stop_locker() {
    kill "$locker"
    locker=
}

# Leaves the folder as a save stopped between the journal and the archive leaves it: the
# journal whole, under the sequence number $1, with the archive's new content (Zed first in the
# table of size 4), which $work/whole.TSX keeps too; the archive's first $2 bytes of that content
# written, then $3 bytes of nonsense.
half_saved() {
    python3 - "$games_dir" "$work/whole.TSX" "$1" "$2" "$3" <<'PY'
import os, struct, sys, zlib
folder, keep = sys.argv[1], sys.argv[2]
sequence, written, spoiled = (int(a) for a in sys.argv[3:6])
new = bytearray(open(os.path.join(folder, "ARCHIVE.TSX"), "rb").read())
new[120:128] = b"Zed     "
open(keep, "wb").write(new)
head = b"TSXJRNL1" + struct.pack("<QIII", sequence, 0, len(new), zlib.crc32(new))
open(os.path.join(folder, ".tessix.journal"), "r+b").write(
    head + struct.pack("<I", zlib.crc32(head)) + new)
with open(os.path.join(folder, "ARCHIVE.TSX"), "r+b") as f:
    f.write(new[:written] + b"\xff" * spoiled)
PY
}

# A player's read lock on every file of the folder he can open, held all through another
# player's game: the place lands all the same.
new_server
shared_folder
rm -f "$work/home/held"
# Started as the player without a function in between, so that $! is the locker itself.
setpriv --reuid=nobody --regid=nogroup --clear-groups \
    /usr/bin/python3 - "$games_dir" "$work/home/held" <<'PY' &
import fcntl, os, sys, time
held = []
for name in ("ARCHIVE.TSX", "ARC4BEST.TSX", "ARC5BEST.TSX", "ARC6BEST.TSX", ".tessix.journal"):
    f = open(os.path.join(sys.argv[1], name), "rb")
    fcntl.lockf(f, fcntl.LOCK_SH)
    held.append(f)
open(sys.argv[2], "w").close()
time.sleep(600)
PY
locker=$!
await_locker "the player's locks were not taken"
play_from "$work/home"
to_menu
send F2
first_place_as_ann
expect_shared_place "(with a player's read locks held)"
stop_locker

# A save killed between the journal and the file: the archive half-written, its new content whole
# in the journal. The next start finishes it, and the game plays from the whole table.
new_server
shared_folder
half_saved 5 300 40
play_from "$work/home"
to_menu
send F7  # the table of size 4 shows the name the journal held
wait_for "Zed" 20
cmp -s "$games_dir/ARCHIVE.TSX" "$work/whole.TSX" || fail "the archive was not finished from the journal"
python3 - "$games_dir/.tessix.journal" <<'PY' || fail "the journal still holds the change"
import struct, sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if len(data) == 0 or struct.unpack("<I", data[16:20])[0] == 0xFFFFFFFF else 1)
PY

# A game stopped in the middle of a save holds the folder's lock for as long as its player keeps
# it stopped (/proc/locks shows him the moment): the journal whole, the archive half-written.
# Here a process of the group holds the lock as that game would. Another player's game neither
# hangs on its title screen nor takes the half-written table: it reads the journal's content.
new_server
shared_folder
half_saved 9 0 200
rm -f "$work/home/held"
setpriv --reuid=nobody --regid=games --clear-groups \
    /usr/bin/python3 - "$games_dir/.tessix.lock" "$work/home/held" <<'PY' &
import fcntl, sys, time
lock = open(sys.argv[1], "r+b")
fcntl.lockf(lock, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
time.sleep(600)
PY
locker=$!
await_locker "the stopped game's lock was not taken"
play_from "$work/home"
to_menu
send F7  # the table of size 4, as the stopped save is making it
wait_for "Zed" 20
stop_locker

# A file missing or unreadable: the game says which and what to do, with a non-zero status, and
# never that a file that is there was not found.
expect_refused() {
    local said status=0
    said=$(as_player sh -c "cd '$work/home' && '$work/tessix'" 2>&1 </dev/null) || status=$?
    [ "$status" != 0 ] || fail "the game started with $1"
    case "$said" in
    *"$2"*reinstall*) ;;
    *) fail "with $1 the game said: $said" ;;
    esac
    case "$said" in
    *"Not Found"*) fail "with $1 the game said Not Found: $said" ;;
    esac
}
shared_folder
rm "$games_dir/ARC5BEST.TSX"
expect_refused "no ARC5BEST.TSX" "$games_dir/ARC5BEST.TSX is missing"
shared_folder
chmod 0600 "$games_dir/ARCHIVE.TSX"
expect_refused "an archive the group cannot read" \
    "$games_dir/ARCHIVE.TSX cannot be opened: permission denied"

# Started inside the shared folder, by a name of its own: the game knows it for the games folder
# and writes there through the files it opened.
new_server
shared_folder
ln -s "$games_dir" "$work/shared"
play_from "$work/shared"
to_menu
send F2  # sound off: the board is drawn at once
first_place_as_ann
expect_shared_place "(the game started inside it)"
echo ok
