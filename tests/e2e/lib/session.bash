# Shared steps of the end-to-end tests: the real game in a tmux window of 80 x 25.
# Usage from a test: source this file with the game and archive-tool paths as $1 and $2.
set -euo pipefail

game=$1
tool=$2
work=$(mktemp -d)
socket="tessix-e2e-$$-$RANDOM"

cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# start_game [ARGS...]: runs the game in $work; the exit status lands in $work/status.
start_game() {
    local term=${GAME_TERM:-tmux-256color}
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -s game \
        "cd '$work' && unset TESSIX_DIR && XDG_DATA_HOME='$work/data' TERM=$term '$game' $*; echo \$? > '$work/status'; sleep 600"
}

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
    screen | grep -qF "100 % Done." || fail "the solved board does not show 100 %"
    wait_gone "Scrambling..." 20
    wait_for "Main Menu=[HOME]."
}

# wait_for_menu: until the main menu stands whole (the menu first waits for queued music).
wait_for_menu() { wait_for "Press [ALT]-[X] to Exchange Archives" 60; }

make_archive() { "$tool" create "$work/ARCHIVE.TSX" >/dev/null; }
