# Esc on the first help page goes straight back to the menu, twice over.
source "$(dirname "$0")/lib/session.bash"
make_archive
GAME_TERM=xterm-256color start_game
to_menu
for round in 1 2; do
    send F10
    wait_for "TESSIX CHALLENGE HELP"
    send Escape
    wait_for_menu
    wait_gone "TESSIX CHALLENGE HELP" 5
done
echo ok
