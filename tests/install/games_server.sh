# A machine that offers the game to players who are to have nothing else: its configuration file
# (this game's is DIR/tessix.conf, built in as /etc/tessix.conf is into the package's game) says
# "shell = off", and Ctrl+End is swallowed as Ctrl+Alt+Del is, for every player, whatever the
# options; --no-shell does the same for one game. A file the game does not understand, or one that
# others than root could change, stops the game before it starts, with a message.
# Usage: games_server.sh GAME TOOL DIR
source "$(dirname "$0")/../e2e/lib/session.bash"
config_dir=$3
config=$config_dir/tessix.conf
rm -rf "$config_dir"
mkdir -m 0755 "$config_dir"
trap 'rm -rf "$config_dir"; cleanup' EXIT
make_archive

# The shell a player would get leaves a mark and ends at once; tmux runs its windows with $SHELL
# too, so it is the game's alone.
cat >"$work/shell" <<SHELL
#!/bin/sh
echo ran >>'$work/shell-ran'
SHELL
cat >"$work/game" <<GAME
#!/bin/sh
SHELL='$work/shell' exec '$game' "\$@"
GAME
chmod 755 "$work/shell" "$work/game"
game=$work/game

# ctrl_end_at_history [ARGS...]: a game started with the arguments, Ctrl+End on its history page.
ctrl_end_at_history() {
    new_server
    rm -f "$work/shell-ran"
    start_game "$@"
    wait_for "Press Any Key"
    send x
    wait_for "A Brief History of TESSIX CHALLENGE:"
    send C-End
}

# shell_is_off WHAT [ARGS...]: nothing happens, and the history page goes on with its key.
shell_is_off() {
    local what=$1
    shift
    ctrl_end_at_history "$@"
    stays_for "A Brief History of TESSIX CHALLENGE:" 2
    [ ! -e "$work/shell-ran" ] || fail "$what: Ctrl+End ran the shell"
    send x
    wait_for "Can you solve this puzzle in 54 moves?"
    echo "$what: no shell"
}

# Without a configuration file, the shell is there (and the test's keys reach it).
ctrl_end_at_history
waited=0
until [ -e "$work/shell-ran" ]; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -lt 100 ] || fail "no configuration file: Ctrl+End ran no shell"
done
wait_for "Press Any Key"
echo "no configuration file: the shell"

shell_is_off "--no-shell" --no-shell

printf '# The machine offers the game alone.\n\n  shell = off  \n' >"$config"
chmod 0644 "$config"
shell_is_off "shell = off"
# ... and the game goes on to its end by F1 alone.
wait_for_menu
send F1
wait_for "Press Any Key"
send x
[ "$(wait_exit)" = 0 ] || fail "exit status after F1"

printf 'SHELL = On\n' >"$config"
shell_is_off "shell = on, --no-shell" --no-shell

# refused CONTENT MESSAGE: a file that stops the game with the message and status 2, before it
# takes the terminal.
refused() {
    local status=0 said
    said=$("$game" </dev/null 2>&1) || status=$?
    [ "$status" = 2 ] || fail "$1: status $status ($said)"
    case $said in
    *"$2"*) echo "$1: refused" ;;
    *) fail "$1: the game said: $said" ;;
    esac
}
printf 'shell = off\nshel = on\n' >"$config"
refused "a mistyped name" \
    "tessix: $config, line 2: \"shel = on\" is not understood: the file takes shell = on or off"
printf 'shell = of\n' >"$config"
refused "a mistyped value" "tessix: $config, line 1: shell = \"of\" is not understood"

printf 'shell = on\n' >"$config"
chmod 0666 "$config"
refused "a file others may write" "$config cannot be used: $config is writable by others"
chmod 0644 "$config"
chmod 0777 "$config_dir"
refused "a folder others may write" "$config cannot be used: $config_dir is writable by others"
chmod 0755 "$config_dir"
if [ "$(id -u)" = 0 ]; then
    chown nobody "$config"
    refused "a file of another user's" "$config cannot be used: $config is owned by another user"
    chown root "$config"
else
    echo "not root: a file of another user's is not tried"
fi
mv "$config" "$config_dir/real.conf"
ln -s real.conf "$config"
refused "a link" "$config cannot be used: $config is a symbolic link"
echo ok
