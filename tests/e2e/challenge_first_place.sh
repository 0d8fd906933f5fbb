# A challenge from a prepared archive whose puzzle lies two moves from HOME: solved with the arrow
# keys, a name typed and confirmed, the table with the new line blinking, the best file on disk,
# the menu back, and F7 showing the table after a restart.
source "$(dirname "$0")/lib/session.bash"
prepare="$(dirname "$0")/lib/prepare.py"
make_archive
python3 "$prepare" near-solved "$work/ARCHIVE.TSX"
start_game
to_menu
send F2  # sound off: the board is drawn at once
first_place_as_ann
wait_for "Ann"  # the title is drawn before the table
line=$(tmux -L "$socket" capture-pane -e -p -t game | grep -F "Ann") || fail "no line for Ann"
case "$line" in
*$'\e['*5*Ann*) ;;
*) fail "the new place does not blink: $line" ;;
esac
[ -s "$work/ARC4BEST.TSX" ] || fail "no best file after a first place"
wait_for "Press Any Key To Continue..."
sleep 1
send x
wait_for_menu
send F1
wait_for "Press Any Key"
send x
[ "$(wait_exit)" = 0 ] || fail "exit status after F1"

new_server
start_game
to_menu
send F7
wait_for " 1  Ann      =>     2 @ 100%" 20
echo ok
