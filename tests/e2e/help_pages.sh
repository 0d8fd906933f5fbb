# F10 pages through the six help pages with Enter and comes back to the menu; F1 then ends.
source "$(dirname "$0")/lib/session.bash"
make_archive
GAME_TERM=xterm-256color start_game
to_menu
send F10
wait_for "TESSIX CHALLENGE HELP"
for marker in "Description of function keys:" "F3" "F6" "F10" "==>" "SPECIAL FEATURES OF TESSIX:"; do
    wait_for "$marker"
    send Enter
done
wait_for_menu
send F1
wait_for "Press Any Key"
send x
[ "$(wait_exit)" = 0 ] || fail "exit status after F1"
echo ok
