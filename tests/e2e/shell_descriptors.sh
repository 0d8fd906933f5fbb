# Ctrl+End's shell gets the terminal and nothing else of the game's: with the sound written to a
# WAV file and the bytes log on, the shell holds only standard input, output and error (and the
# script it runs), no descriptor of the WAV file, the archive or the game's own pipes.
source "$(dirname "$0")/lib/session.bash"
make_archive
export TESSIX_AUDIO="wav:$work/sound.wav" TESSIX_TERMINAL_BYTES_LOG="$work/bytes.log"
# The shell lists its own descriptors (ls is a child: what it opens is not listed) and ends. Its
# output goes to the list for good first: a redirection of one command would have the shell keep
# copies of the terminal's.
cat >"$work/shell" <<SHELL
#!/bin/sh
exec >'$work/fds.tmp' 2>&1
ls -l /proc/\$\$/fd
mv '$work/fds.tmp' '$work/fds'
SHELL
chmod 755 "$work/shell"
# The game's alone: tmux runs its windows with $SHELL too.
cat >"$work/game" <<GAME
#!/bin/sh
SHELL='$work/shell' exec '$game' "\$@"
GAME
chmod 755 "$work/game"
game=$work/game
start_game
wait_for "Press Any Key"
send x
wait_for "A Brief History of TESSIX CHALLENGE:"
send C-End
waited=0
until [ -s "$work/fds" ]; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -lt 100 ] || fail "the shell never ran"
done
# Each line: ... NUMBER -> TARGET.
leaked=$(awk -v script="$work/shell" '$(NF - 1) == "->" && $(NF - 2) !~ /^[012]$/ &&
    $NF != script { print $(NF - 2), "->", $NF }' "$work/fds")
[ -z "$leaked" ] || fail "the shell holds the game's descriptors: $leaked"
grep -qE ' 0 -> /dev/' "$work/fds" || fail "the shell has not the terminal: $(cat "$work/fds")"
# Back from the shell on the title page, and through the menu to the end.
wait_for "Press Any Key"
to_menu
send F1
wait_for "Press Any Key"
send x
[ "$(wait_exit)" = 0 ] || fail "exit status after F1"
# Both outputs were on all the while.
[ -s "$work/sound.wav" ] || fail "no WAV file"
grep -qE '^[0-9]+$' "$work/bytes.log" || fail "no count in the bytes log"
echo ok
