# Shared steps of the end-to-end tests: the real game in a tmux window of 80 x 25.
# Usage from a test: source this file with the game and archive-tool paths as $1 and $2.
set -euo pipefail

game=$1
tool=$2
work=$(mktemp -d)
socket="tessix-e2e-$$-$RANDOM"

cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    # A game ended by the hang-up may still be writing its files there for a moment.
    local tries=0
    until rm -rf "$work" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || { echo "could not remove $work" >&2; return 0; }
        sleep 0.1
    done
}
trap cleanup EXIT

# start_game [ARGS...]: runs the game in $work. The command in the window notes the time just
# before the game starts and just after it ends ($work/started and $work/ended, seconds since the
# epoch): a test times the game by these, never by its own clock, which also counts tmux and the
# polling. The exit status lands in $work/status, after $work/ended.
start_game() {
    local term=${GAME_TERM:-tmux-256color}
    rm -f "$work/started" "$work/ended" "$work/status"
    cat >"$work/run" <<RUN
cd '$work' || exit
echo \$EPOCHREALTIME > started
# A game that finds no archive makes the player's data folder: inside the test's folder.
unset TESSIX_DIR
XDG_DATA_HOME='$work/data' TERM=$term '$game' "\$@"
status=\$?
echo \$EPOCHREALTIME > ended
echo \$status > status
RUN
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -s game \
        "bash '$work/run' $*; sleep 600"
}

# new_server: ends the tmux server and its window, and takes a fresh one for the next
# start_game, so that a game started again never meets a server still on its way out.
new_server() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    socket="tessix-e2e-$$-$RANDOM"
}

# seconds_between FROM TO: TO - FROM, for two times such as $EPOCHREALTIME or $work/started.
seconds_between() { python3 -c "print($2 - $1)"; }

screen() { tmux -L "$socket" capture-pane -p -t game; }

send() { tmux -L "$socket" send-keys -t game "$@"; }

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    screen >&2 || true
    exit 1
}

# wait_for TEXT [SECONDS]: until the screen shows the text.
wait_for() {
    local text=$1 limit=${2:-10} waited=0
    until screen | grep -qF -- "$text"; do
        sleep 0.1
        waited=$((waited + 1))
        [ "$waited" -lt $((limit * 10)) ] || fail "the screen never showed: $text"
    done
}

# wait_gone TEXT [SECONDS]: until the screen no longer shows the text.
wait_gone() {
    local text=$1 limit=${2:-10} waited=0
    while screen | grep -qF -- "$text"; do
        sleep 0.1
        waited=$((waited + 1))
        [ "$waited" -lt $((limit * 10)) ] || fail "the screen kept showing: $text"
    done
}

# stays_for TEXT SECONDS: the screen shows the text all that time (whole seconds).
stays_for() {
    local text=$1 until=$((${EPOCHREALTIME/./} + $2 * 1000000))
    while [ "${EPOCHREALTIME/./}" -lt "$until" ]; do
        screen | grep -qF -- "$text" || fail "the screen stopped showing: $text"
        sleep 0.1
    done
}

# wait_exit [SECONDS]: until the game has ended; prints its exit status.
wait_exit() {
    local limit=${1:-10} waited=0
    until [ -s "$work/status" ]; do
        sleep 0.1
        waited=$((waited + 1))
        [ "$waited" -lt $((limit * 10)) ] || fail "the game did not end"
    done
    cat "$work/status"
}

# to_menu: from the start through the title and history pages to the polling main menu.
to_menu() {
    wait_for "Press Any Key"
    send x
    wait_for "A Brief History of TESSIX CHALLENGE:"
    send x
    wait_for "Can you solve this puzzle in 54 moves?"
    wait_for_menu
}

# start_practice SIZE: from the main menu, sound off, a practice puzzle of SIZE into its scramble.
start_practice() {
    send F2  # sound off: the board is drawn at once
    send F3
    wait_for "Enter Square Size (3, 4, 5 or 6), or \`A' for LETTRIKA:"
    send "$1"
    wait_for "Scrambling..."
}

# to_practice_board SIZE: as start_practice, through the 15-second scramble to the first key of
# play.
to_practice_board() {
    start_practice "$1"
    wait_for "100 % Done."  # with the solved board, all through the scramble
    wait_gone "Scrambling..." 20
    wait_for "Main Menu=[HOME]."
}

# wait_for_menu: until the main menu stands whole (the menu first waits for queued music).
wait_for_menu() { wait_for "Press [ALT]-[X] to Exchange Archives" 60; }

# first_place_as_ann: from the main menu with the sound off, the size-4 challenge of a
# near-solved archive (prepare.py near-solved) solved with Left and Up, the name Ann typed and
# confirmed, to the top-ten table.
first_place_as_ann() {
    send F4
    wait_for "Top 10=32767 @ 0%"
    send Left
    send Up
    wait_for "Your name is?" 20
    send A n n Enter
    wait_for "That's Ann     [Y]?"
    send y
    wait_for "Top 10 for TESSIX Challenge 4!" 20
}

make_archive() { "$tool" create "$work/ARCHIVE.TSX" >/dev/null; }
