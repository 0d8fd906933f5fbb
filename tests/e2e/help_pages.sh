# F10 pages through the six help pages and comes back to the menu; in each terminal type.
source "$(dirname "$0")/lib/session.bash"
make_archive
for GAME_TERM in xterm-256color screen-256color; do
    rm -f "$work/status"
    start_game
    to_menu
    send F10
    wait_for "TESSIX CHALLENGE HELP"
    for marker in "Description of function keys:" "F3" "F6" "F10" "==>" "SPECIAL FEATURES OF TESSIX:"; do
        wait_for "$marker"
        send Enter
    done
    wait_for_menu
    send F10
    wait_for "TESSIX CHALLENGE HELP"
    send Escape
    wait_for_menu
    send F1
    wait_for "Press Any Key"
    send x
    [ "$(wait_exit)" = 0 ] || fail "exit status after F1 in $GAME_TERM"
    tmux -L "$socket" kill-server 2>/dev/null || true
    while tmux -L "$socket" has-session 2>/dev/null; do sleep 0.1; done
    sleep 0.2
done
echo ok
