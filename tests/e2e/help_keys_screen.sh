# Under TERM=screen-256color, whose terminfo names other key strings than xterm's: F10 opens the
# help, F10 and Home turn its pages, Esc leaves it, F1 ends the program.
source "$(dirname "$0")/lib/session.bash"
make_archive
GAME_TERM=screen-256color start_game
to_menu
send F10
wait_for "Description of function keys:"
send F10
wait_for "F3"
wait_gone "Description of function keys:"
send Home
wait_for "F6"
send Escape
wait_for_menu
send F1
wait_for "Press Any Key"
send x
[ "$(wait_exit)" = 0 ] || fail "exit status after F1"
echo ok
