# The real game with its sound written to a WAV file: tune 1 after the history page, the menu's
# falling sweep, and the three Alt+X tones behind the menu tune, measured in the file.
source "$(dirname "$0")/lib/session.bash"
make_archive
export TESSIX_AUDIO="wav:$work/sound.wav"
started=$(date +%s.%N)
start_game
to_menu
send M-x
# The tones follow the menu tune, which lasts up to about 6.5 seconds.
python3 "$(dirname "$0")/lib/wav_tones.py" "$work/sound.wav" --expect alt-x --wait 20 >/dev/null ||
    fail "the Alt+X tones never reached the file"
send F1
wait_for "Press Any Key"
send x
[ "$(wait_exit)" = 0 ] || fail "exit status after F1"
ran=$(python3 -c "import time; print(time.time() - $started - 2)")
# Silences are written too: the file lasts as long as the game ran.
python3 "$(dirname "$0")/lib/wav_tones.py" "$work/sound.wav" --min-seconds "$ran" ||
    fail "the file does not hold the sounds"
echo ok
