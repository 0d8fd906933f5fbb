# A practice puzzle from the menu: the size prompt, the solved board, the scramble, the board
# frame and side panel, and the moves and efficiency lines after some moves.
source "$(dirname "$0")/lib/session.bash"
make_archive
start_game
to_menu
to_practice_board 3
screen | grep -qF "TESSIX CHALLENGE" || fail "no side panel"
screen | grep -qF "╔" || fail "no board frame"
# Of each opposite pair one move is legal; the keys go in one burst, as typed ahead.
send Up Down Left Right Down Up Right Left
wait_for "Moves!"
wait_for "% Effic."
echo ok
