# The mouse in tmux: its reports are on while the game runs and off in Ctrl+End's shell, while
# the game is stopped and once it has ended; clicks (report bytes written to the
# pane) turn the pages, press the menu's boxes and slide the tiles.
source "$(dirname "$0")/lib/session.bash"
make_archive
# A shell with job control in the window, so that the game can be stopped and taken up again.
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -s game \
    "cd '$work' && PS1='$ ' exec bash --norc --noprofile -i"
send "TERM=tmux-256color '$game'" Enter

# The pane's mouse modes: button reports (1000) and their SGR form (1006).
mouse_modes() {
    tmux -L "$socket" display -p -t game '#{mouse_standard_flag}#{mouse_sgr_flag}'
}
expect_mouse() {
    local want=$1 waited=0
    until [ "$(mouse_modes)" = "$want" ]; do
        sleep 0.1
        waited=$((waited + 1))
        [ "$waited" -lt 50 ] || fail "mouse modes $(mouse_modes), not $want ($2)"
    done
}
# click ROW COLUMN: a press and release of the first button, as the terminal reports them.
click() {
    local report
    report=$(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$2" "$1" "$2" "$1")
    send -H $(printf '%s' "$report" | od -An -tx1)
}
# The game's own process, a child of the pane's shell.
game_pid() { pgrep -P "$(tmux -L "$socket" display -p -t game '#{pane_pid}')" -x tessix; }

wait_for "Press Any Key"
expect_mouse 11 "on the title page"
click 10 10
wait_for "A Brief History of TESSIX CHALLENGE:"
click 20 40
wait_for "Can you solve this puzzle in 54 moves?"
wait_for_menu
click 6 48  # the F2 box: sound off, so that the board is drawn at once
sleep 1
click 10 20  # the label "Practice Puzzles"
wait_for "Enter Square Size (3, 4, 5 or 6), or \`A' for LETTRIKA:"
click 10 67  # the size prompt takes keys only
send 3
wait_for "Scrambling..."
wait_gone "Scrambling..." 20
wait_for "Main Menu=[HOME]."

# The empty cell of the 3 x 3 board, from its picture, and a click on the tile farthest from it
# in its row: the tiles between slide too, one move each.
read -r row col < <(screen | python3 -c '
import sys
for r, line in enumerate(sys.stdin.read().split("\n"), 1):
    at = line.find("\u2588\u2584\u2584\u2584\u2584\u2584\u2584\u2584")
    if at >= 0:
        print((r - 8) // 4 + 1, (at + 1 - 14) // 9 + 1)
        break')
[ -n "$row" ] || fail "no empty cell on the board"
target=$((col == 1 ? 3 : 1))
distance=$((target > col ? target - col : col - target))
click $((8 + 4 * (row - 1) + 1)) $((14 + 9 * (target - 1) + 4))
wait_for "$distance Moves!"
wait_for "100% Effic."

# Ctrl+End's shell has the mouse off; the game takes it again when the shell ends.
send C-End
wait_for "Type exit to return to TESSIX."
expect_mouse 00 "in the shell"
send "exit" Enter
wait_for "Press Any Key"
expect_mouse 11 "back from the shell"

# Stopped by the shell's job control, the game gives the mouse back; continued with fg, it takes
# it again.
kill -TSTP "$(game_pid)"
expect_mouse 00 "while stopped"
wait_for "Stopped"
send "fg" Enter
expect_mouse 11 "after the stop"

# F1 ends the game: the mouse is off again.
send x
wait_for "A Brief History of TESSIX CHALLENGE:"
send x
wait_for_menu
send F1
wait_for "Press Any Key"
send x
expect_mouse 00 "after the game"
send 'echo "status=$?"' Enter
wait_for "status=0"
echo ok
