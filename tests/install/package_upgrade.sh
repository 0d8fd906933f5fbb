# An upgrade from the older version, whose games folder the group games could write, tried as a
# member of that group would try it: links to root's files and to paths that do not exist
# yet, a hard link, a fifo, folders and a name like options planted there, then the package
# installed again. The postinst follows none of them: the files they name are unchanged,
# nothing is made outside the folder, and the folder ends root's and closed, holding the game's
# files made anew and nothing of the member's. The players' own files of the older version keep
# their content and become root's, and a handle their owner kept open no longer reaches them.
# Usage: package_upgrade.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/package_root.bash" "$1"
prepare="$(dirname "$0")/../e2e/lib/prepare.py"

# The folder as the older version left it: the group's to write, with the archive's lock file
# and no journal or lock of today's.
older_folder() {
    install_package
    chgrp games "$games_dir"
    chmod 2775 "$games_dir"
    rm -f "$games_dir/.tessix.journal" "$games_dir/.tessix.lock"
    install -o root -g games -m 0664 /dev/null "$games_dir/.ARCHIVE.TSX.lock"
}

game_files=".tessix.journal .tessix.lock ARC4BEST.TSX ARC5BEST.TSX ARC6BEST.TSX ARCHIVE.TSX "
# expect_closed_folder WHEN: the folder root's and closed, with the game's files and no other.
expect_closed_folder() {
    [ "$(stat -c '%F %U:%G %a' "$games_dir")" = "directory root:root 755" ] ||
        fail "the folder is $(stat -c '%F %U:%G %a' "$games_dir") $1"
    local name mode got
    for name in ARCHIVE.TSX ARC4BEST.TSX ARC5BEST.TSX ARC6BEST.TSX .tessix.journal .tessix.lock; do
        mode=664
        [ "$name" != .tessix.lock ] || mode=660
        got=$(describe "$games_dir/$name")
        [ "${got% *}" = "regular file root:games $mode 1" ] || fail "$name is $got $1"
    done
    got=$(cd "$games_dir" && ls -A | tr '\n' ' ')
    [ "$got" = "$game_files" ] || fail "the folder holds $got $1"
    archive_is_whole "$1"
    # A member of the group can no longer add a name there.
    ! as_player --games sh -c ": >'$games_dir/planted'" 2>/dev/null ||
        fail "the group may still write the folder $1"
}

# Everything under the work folder but the games folder and dpkg's database and log (the number
# of names is not compared: a hard link planted in the folder is one of them).
outside_folder() {
    find "$work" \( -path "$games_dir" -o -path "$root/var/lib/dpkg" -o -path "$work/dpkg.log" \) \
        -prune -o -printf '%p %y %u:%g %m %s\n' | sort
}

# Round 1: what a member of the group plants, as he would plant it.
older_folder
# Root's files elsewhere: a secret, and another game's scores the group may read and write (so
# that the member may make a hard link to it where the kernel protects hard links).
printf 'secret\n' >"$work/secret"
chmod 600 "$work/secret"
install -o root -g games -m 0660 /dev/null "$work/scores"
printf 'scores\n' >"$work/scores"
install -d -m 755 "$work/outside"
# Each plant: the name in the folder, and what the member puts there.
while IFS='|' read -r name plant; do
    as_player --games sh -c "cd '$games_dir' && rm -rf -- '$name' && $plant" ||
        fail "the member could not plant $name"
done <<TABLE
.PLANT.TSX.lock|ln -s '$work/secret' .PLANT.TSX.lock
ARCHIVE.TSX|ln -s '$work/outside/new-archive' ARCHIVE.TSX
ARC4BEST.TSX|ln '$work/scores' ARC4BEST.TSX
ARC5BEST.TSX|mkdir ARC5BEST.TSX && ln -s '$work/secret' ARC5BEST.TSX/inside
ARC6BEST.TSX|ln -s '$work/secret' ARC6BEST.TSX
.tessix.journal|mkfifo .tessix.journal
.tessix.lock|ln -s '$work/outside/new-lock' .tessix.lock
.ARC4BEST.TSX.lock|mkdir .ARC4BEST.TSX.lock && ln -s '$work/secret' .ARC4BEST.TSX.lock/x
.ARCHIVE.TSX.tessix-Ab12Cd|ln -s '$work/secret' .ARCHIVE.TSX.tessix-Ab12Cd
ARC5BEST.NEW|ln -s '$work/outside/new-best' ARC5BEST.NEW
kept|mkdir -m 777 kept && ln -s '$work/secret' kept/secret
-rf ..|mkfifo -- '-rf ..'
TABLE
# An admin's note, root's, which stays.
echo "restored from the backup" >"$games_dir/NOTE"
before=$(outside_folder)
# A fifo would hold a script that opens it for ever: a generous limit says so.
timeout 240 dpkg --root="$root" --log=/dev/null --force-script-chrootless --force-depends \
    -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "the install failed"; }
[ "$(describe "$work/secret") $(cat "$work/secret")" = "regular file root:root 600 1 7 secret" ] ||
    fail "root's secret file became $(describe "$work/secret")"
[ "$(describe "$work/scores") $(cat "$work/scores")" = "regular file root:games 660 1 7 scores" ] ||
    fail "the other game's scores became $(describe "$work/scores")"
[ -z "$(ls -A "$work/outside")" ] || fail "the install made $(ls -A "$work/outside")"
[ "$(outside_folder)" = "$before" ] || {
    diff <(echo "$before") <(outside_folder) >&2
    fail "the install changed something outside the folder"
}
[ "$(cat "$games_dir/NOTE")" = "restored from the backup" ] || fail "the admin's note went"
rm "$games_dir/NOTE"
expect_closed_folder "after the plants"
for name in ARC4BEST.TSX ARC5BEST.TSX ARC6BEST.TSX .tessix.journal .tessix.lock; do
    [ ! -s "$games_dir/$name" ] || fail "$name was not made anew, empty"
done
grep -q "removed .*/ARCHIVE.TSX" "$work/dpkg.log" ||
    fail "the admin is not told of the planted archive"

# Round 2: the players' files of the older version, whose game made the player who saved a file
# its owner, and a file moved in that the group could not read.
older_folder
python3 "$prepare" full-table "$games_dir/ARCHIVE.TSX"
python3 "$prepare" best "$games_dir/ARC4BEST.TSX"
# Replaced by the older game as the player, with the group.
# The archive's owner then took it from the others (chmod 600).
while read -r name content mode; do
    install -m 644 "$games_dir/$content" "$work/content"
    as_player --games sh -c "cp '$work/content' '$games_dir/.new' && chmod $mode '$games_dir/.new' &&
        mv '$games_dir/.new' '$games_dir/$name'"
    [ "$(stat -c %U:%G "$games_dir/$name")" = nobody:games ] ||
        fail "setup: $name is not the player's"
done <<'TABLE'
ARCHIVE.TSX ARCHIVE.TSX 600
ARC6BEST.TSX ARC4BEST.TSX 664
TABLE
install -o nobody -g nogroup -m 600 /dev/null "$games_dir/ARC5BEST.TSX"
printf 'private\n' >"$games_dir/ARC5BEST.TSX"
# A member's journal of a gigabyte, nearly all of it a hole, which a copy must not fill in.
as_player --games sh -c "cd '$games_dir' && printf pending >.tessix.journal &&
    truncate -s 1G .tessix.journal"
sums() {
    (cd "$games_dir" && sha256sum ARCHIVE.TSX ARC4BEST.TSX ARC6BEST.TSX &&
        head -c 7 .tessix.journal && stat -c %s .tessix.journal)
}
kept=$(sums)
kept_inode=$(stat -c %i "$games_dir/ARC4BEST.TSX")
# The owner of ARC6BEST.TSX keeps it open for writing across the upgrade, and writes when told.
install -d -o nobody "$work/player"
as_player python3 - "$games_dir/ARC6BEST.TSX" "$work/player/held" "$work/write" <<'PY' &
import os, sys, time
f = open(sys.argv[1], "r+b")
open(sys.argv[2], "w").close()
# Told within minutes, or the test is gone.
deadline = time.monotonic() + 600
while not os.path.exists(sys.argv[3]):
    if time.monotonic() > deadline:
        sys.exit(1)
    time.sleep(0.1)
f.write(b"FORGED")
f.close()
PY
holder=$!
trap 'kill "$holder" 2>/dev/null || true; rm -rf "$work"' EXIT
until [ -e "$work/player/held" ]; do
    kill -0 "$holder" 2>/dev/null || fail "the player could not open the best file"
    sleep 0.1
done
install_package "(the players' files)"
: >"$work/write"
wait "$holder" || fail "the player's write through the old handle failed"
expect_closed_folder "(the players' files)"
[ "$(sums)" = "$kept" ] || fail "the players' files changed: $(sums)"
[ "$(stat -c %i "$games_dir/ARC4BEST.TSX")" = "$kept_inode" ] ||
    fail "root's best file was not kept as it was"
[ ! -s "$games_dir/ARC5BEST.TSX" ] || fail "the file the group could not read was kept"
[ "$(( $(stat -c '%b * %B' "$games_dir/.tessix.journal") ))" -lt $((1 << 20)) ] ||
    fail "the copy of the journal filled in its hole: $(du -h "$games_dir/.tessix.journal")"
! grep -rqs private "$games_dir" || fail "the file the group could not read shows its content"

expect_machine_untouched
echo ok
