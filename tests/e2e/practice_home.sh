# Home in practice play asks "You sure?", waits five seconds in which a second Home does not
# count, and a Home after them leaves for the menu; F1 then ends the program.
source "$(dirname "$0")/lib/session.bash"
make_archive
start_game
to_menu
to_practice_board 3
send Home
wait_for "You sure?=[HOME]."
send Home  # within the five seconds: does not count
stays_for "You sure?=[HOME]." 5
send Home
wait_for "Practice Puzzles" 15
send F1
wait_for "Press Any Key"
send x
[ "$(wait_exit)" = 0 ] || fail "exit status after F1"
echo ok
