# A click on the demo board is dropped: at the place where the menu's F10 box will stand it
# opens no help once the menu is there, while F10 typed on the demo board still does.
source "$(dirname "$0")/lib/session.bash"
make_archive
GAME_TERM=xterm-256color start_game
# click ROW COLUMN: a press and release of the first button, as the terminal reports them.
click() {
    local report
    report=$(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$2" "$1" "$2" "$1")
    send -H $(printf '%s' "$report" | od -An -tx1)
}

wait_for "Press Any Key"
send x
wait_for "A Brief History of TESSIX CHALLENGE:"
send x
wait_for "Can you solve this puzzle in 54 moves?"
click 22 47  # the name cells of the F10 box, on the menu to come
wait_for_menu
sleep 2
screen | grep -qF "TESSIX CHALLENGE HELP" && fail "the click on the demo board opened the help"
wait_for "TESSIX Help"

# Typed on the demo board, F10 is kept for the menu.
send F1
wait_for "Press Any Key"
send x
[ "$(wait_exit)" = 0 ] || fail "the game did not end with status 0"
new_server
GAME_TERM=xterm-256color start_game
wait_for "Press Any Key"
send x
wait_for "A Brief History of TESSIX CHALLENGE:"
send x
wait_for "Can you solve this puzzle in 54 moves?"
send F10
wait_for "TESSIX CHALLENGE HELP" 60
echo ok
