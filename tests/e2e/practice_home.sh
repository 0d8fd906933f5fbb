# Home in practice play asks "You sure?", waits five seconds in which a second Home does not
# count, and a Home after them leaves for the menu; F1 then ends the program.
source "$(dirname "$0")/lib/session.bash"
make_archive
start_game
to_menu
to_practice_board 3
# The second Home goes with the first, so that it falls inside the five seconds however slowly
# the game reads it.
send Home Home
wait_for "You sure?=[HOME]."
# Six seconds from the prompt: by then the five seconds are over, and a Home typed in them is gone.
stays_for "You sure?=[HOME]." 6
send Home
wait_for "Practice Puzzles" 15
send F1
wait_for "Press Any Key"
send x
[ "$(wait_exit)" = 0 ] || fail "exit status after F1"
echo ok
