# A practice puzzle from the menu: the size prompt, the scramble, some moves, Home twice with the
# five-second wait, and back at the menu.
source "$(dirname "$0")/lib/session.bash"
make_archive
start_game
to_menu
send F2  # sound off: the board is drawn at once
send F3
wait_for "Enter Square Size (3, 4, 5 or 6), or \`A' for LETTRIKA:"
send 3
wait_for "Scrambling..."
screen | grep -qF "100 % Done." || fail "the solved board does not show 100 %"
waited=0
while screen | grep -qF "Scrambling..."; do
    sleep 0.2
    waited=$((waited + 1))
    [ "$waited" -lt 100 ] || fail "the scramble did not end"
done
wait_for "Main Menu=[HOME]."
screen | grep -qF "TESSIX CHALLENGE" || fail "no side panel"
screen | grep -qF "╔" || fail "no board frame"
# Of each opposite pair one move is legal, and the other one then takes it back.
for key in Up Down Left Right Down Up Right Left; do
    send "$key"
    sleep 0.1
done
wait_for "Moves!"
wait_for "% Effic."
send Home
wait_for "You sure?=[HOME]."
send Home  # within the five seconds: does not count
sleep 5.5
screen | grep -qF "You sure?=[HOME]." || fail "the prompt went away too early"
send Home
wait_for "Practice Puzzles" 15
send F1
wait_for "Press Any Key"
send x
[ "$(wait_exit)" = 0 ] || fail "exit status after F1"
echo ok
