# Started in a folder without an archive, the game makes the player's data folder with a new
# archive and the manual, plays from it, and says so once on the normal screen after it ends;
# the shell of Ctrl+End starts in the folder the player was in. The next start says nothing.
source "$(dirname "$0")/lib/session.bash"
data="$work/data/tessix"
start_game
to_menu
[ -f "$data/ARCHIVE.TSX" ] || fail "no archive in $data"
"$tool" check "$data/ARCHIVE.TSX" >/dev/null || fail "the new archive does not check"
cmp -s "$data/MANUAL.DOC" "$(dirname "$0")/../../MANUAL.DOC" || fail "no manual beside it"
[ ! -e "$work/ARCHIVE.TSX" ] || fail "an archive in the current folder"
send C-End
sleep 1
send "pwd > '$work/shell-folder'; exit" Enter
wait_for "Press Any Key" 20
[ "$(cat "$work/shell-folder")" = "$work" ] || fail "the shell started in $(cat "$work/shell-folder")"
to_menu  # the game starts again after the shell
send F1
wait_for "Press Any Key"
send x
[ "$(wait_exit)" = 0 ] || fail "exit status after F1"
wait_for "tessix: made it now, with a new archive and the manual MANUAL.DOC."
screen | grep -qxF "tessix: the game keeps its files in $data" || fail "the folder is not named"
sum=$(cksum <"$data/ARCHIVE.TSX")

rm -f "$work/status"
tmux -L "$socket" kill-server 2>/dev/null || true
sleep 0.2
start_game
to_menu
send F1
wait_for "Press Any Key"
send x
[ "$(wait_exit)" = 0 ] || fail "exit status after the second start"
! screen | grep -qF "made it now" || fail "the second start said it again"
[ "$(cksum <"$data/ARCHIVE.TSX")" = "$sum" ] || fail "the second start made the archive anew"
echo ok
