# In tmux under TERM=xterm-256color, whose entry has rep while tmux repeats only ASCII
# characters: the demo board's frame and tiles, the menu's boxes and a practice board after
# moves have every stroke (a repeat of a box glyph that tmux dropped would shorten its line).
source "$(dirname "$0")/lib/session.bash"
make_archive
GAME_TERM=xterm-256color start_game
wait_for "Press Any Key"
send x
wait_for "A Brief History of TESSIX CHALLENGE:"
send x
wait_for "Can you solve this puzzle in 54 moves?"
expect_line() {
    screen | grep -qxF -- "$1" || fail "no line: $1"
}
expect_line "                    ╔════════╦════════╦════════╦════════╗"
expect_line "                    ╠════════╬════════╬════════╬════════╣"
expect_line "                    ║ ▄█  █▀█║ ▄█  ▄█ ║     ▄█ ║█▄▄▄▄▄▄▄║"
expect_line "                    ║  █  █ █║  █   █ ║      █ ║████████║"
expect_line "                    ╚════════╩════════╩════════╩════════╝"
wait_for_menu
expect_line "    ╔═════╗                                 ╔═════╗"
screen | grep -qF "    ║ F1  ║  Goto DOS                       ║ F2  ║  Toggle Sound" ||
    fail "the F1 and F2 boxes"
to_practice_board 4
for key in Up Left Up Left Down Right; do send "$key"; done
wait_for " Moves!"
sleep 0.5
# Every row of the board: the frame's lines whole, and tiles 8 cells wide between them.
rows=$(screen | LC_ALL=C.UTF-8 grep -cE \
    '^        (╔(════════╦){3}════════╗|╠(════════╬){3}════════╣|╚(════════╩){3}════════╝|║(.{8}║){4})( |$)')
[ "$rows" = 17 ] || fail "$rows of the board's 17 rows whole"
send Home
echo ok
