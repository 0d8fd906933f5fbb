# Ctrl+F10 in a challenge whose table is full: the first place's solution from the best file plays
# out move by move, and the challenge is back at its stored scramble.
source "$(dirname "$0")/lib/session.bash"
prepare="$(dirname "$0")/lib/prepare.py"
make_archive
python3 "$prepare" near-solved "$work/ARCHIVE.TSX"
python3 "$prepare" full-table "$work/ARCHIVE.TSX"
python3 "$prepare" best "$work/ARC4BEST.TSX"
start_game
to_menu
send F2
send F4
wait_for "Top 10=   20 @ 50%"
send C-F10
wait_for "ANN's Score on"
wait_for " 3-15-1994 at"
wait_for "14:05:33"
wait_for "2 Moves!" 5
wait_for "100 % Done."
sleep 0.5
send x  # ends the wait after the closing tune
wait_for "81.25 % Done." 20
# A frame can be on the screen half drawn: wait for the lines to go.
wait_gone "Moves!" 5
wait_gone "ANN's Score on" 5
echo ok
