"""Finds the tones in a mono 16-bit WAV file written by TESSIX_AUDIO=wav:PATH and checks the
ones the program must have played.

A tone is a stretch of square wave of one pitch: its pitch comes from the times at which the
wave crosses zero (interpolated between samples), its start and length from where the crossings
change their spacing or the wave falls silent.

Usage: python3 wav_tones.py FILE [--expect NAME ...] [--wait SECONDS] [--min-seconds N]
                            [--max-seconds N] [--quiet-after N] [--list]
  --expect start-tune | sweep | alt-x   what must be there (default: all three)
  --wait S       read the file again until the expectations hold or S seconds have passed
  --min-seconds  the file must hold at least this much sound and silence
  --max-seconds  and at most this much
  --quiet-after  nothing sounds after this many seconds of the file (read once the file is that
                 long, waiting for it as long as --wait allows)
"""

import argparse
import struct
import sys
import time
import wave

TICK = 1 / 18.2


def read(path):
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise SystemExit(f"{path}: not mono 16-bit")
        rate = w.getframerate()
        data = w.readframes(w.getnframes())
    return rate, struct.unpack(f"<{len(data) // 2}h", data)


def tones(rate, samples):
    """(start seconds, length seconds, hertz) of every tone, in order."""
    found = []
    n = len(samples)
    i = 0
    while i < n:
        if samples[i] == 0:
            i += 1
            continue
        # A stretch of sound: it ends where the wave stays at zero for a millisecond.
        start = i
        quiet = 0
        while i < n and quiet < rate // 1000:
            quiet = quiet + 1 if samples[i] == 0 else 0
            i += 1
        end = i - quiet
        found += split(rate, samples, start, end)
    return found


def split(rate, samples, start, end):
    crossings = []
    for k in range(start + 1, end):
        a, b = samples[k - 1], samples[k]
        if (a < 0) != (b < 0) and a != b:
            crossings.append(k - 1 + a / (a - b))
    if len(crossings) < 3:
        return []
    # The spacing of the crossings changes where one tone gives way to the next; the step across
    # the change belongs to neither.
    groups = [[crossings[0], crossings[1]]]
    for x in crossings[2:]:
        group = groups[-1]
        if len(group) < 2:
            group.append(x)
            continue
        half = (group[-1] - group[0]) / (len(group) - 1)
        if abs(x - group[-1] - half) > 0.015 * half + 0.2:
            groups.append([x])
        else:
            group.append(x)
    result = []
    bounds = []
    for g in groups:
        if len(g) < 4:  # the few crossings where one tone turns into the next
            continue
        half = (g[-1] - g[0]) / (len(g) - 1)
        bounds.append((g[0] - half / 2, g[-1] + half / 2, rate / (2 * half)))
    # A tone runs from the stretch's start or the end of the tone before, to the next one.
    for j, (first, last, hertz) in enumerate(bounds):
        begin = start if j == 0 else (bounds[j - 1][1] + first) / 2
        finish = end if j == len(bounds) - 1 else (last + bounds[j + 1][0]) / 2
        result.append((begin / rate, (finish - begin) / rate, hertz))
    return result


def near(value, want, tolerance):
    return abs(value - want) <= tolerance


def is_tone(tone, hertz, seconds):
    return near(tone[2], hertz, hertz * 0.01) and near(tone[1], seconds, 0.002)


def check(found):
    """What each expectation found, or None."""
    results = {}
    # Tune 1 opens the sound: C in octave 3, an eighth at tempo 120 sounding 7/8.
    results["start-tune"] = found[0] if found and is_tone(found[0], 523, 0.25 * 7 / 8) else None
    results["sweep"] = None
    results["alt-x"] = None
    for j in range(len(found) - 2):
        if is_tone(found[j], 1600, 0.65 * TICK) and is_tone(found[j + 1], 1550, 0.65 * TICK):
            results["sweep"] = results["sweep"] or found[j]
        a, b, c = found[j : j + 3]
        if is_tone(a, 3000, TICK) and is_tone(b, 1000, TICK) and is_tone(c, 2000, TICK):
            results["alt-x"] = results["alt-x"] or (a, b, c)
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--expect", nargs="*", default=["start-tune", "sweep", "alt-x"])
    parser.add_argument("--wait", type=float, default=0)
    parser.add_argument("--min-seconds", type=float, default=0)
    parser.add_argument("--max-seconds", type=float, default=float("inf"))
    parser.add_argument("--quiet-after", type=float)
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()

    deadline = time.monotonic() + args.wait
    while True:
        rate, samples = read(args.file)
        found = tones(rate, samples)
        results = check(found)
        missing = [name for name in args.expect if not results[name]]
        short = args.quiet_after is not None and len(samples) < args.quiet_after * rate
        if not (missing or short) or time.monotonic() >= deadline:
            break
        time.sleep(0.5)

    if args.list:
        for start, seconds, hertz in found:
            print(f"{start:9.4f} s  {seconds * 1000:7.2f} ms  {hertz:8.1f} Hz")
    length = len(samples) / rate
    print(f"{args.file}: {length:.2f} s of output, {len(found)} tones")
    for name in args.expect:
        value = results[name]
        if value:
            shown = value if isinstance(value[0], tuple) else (value,)
            text = ", ".join(f"{t[2]:.1f} Hz for {t[1] * 1000:.1f} ms at {t[0]:.3f} s" for t in shown)
            print(f"  {name}: {text}")
    if missing:
        print(f"  missing: {', '.join(missing)}", file=sys.stderr)
        return 1
    if length < args.min_seconds:
        print(f"  only {length:.2f} s written, expected at least {args.min_seconds:.2f} s", file=sys.stderr)
        return 1
    if short:
        print(f"  only {length:.2f} s written, none after {args.quiet_after:.2f} s", file=sys.stderr)
        return 1
    if args.quiet_after is not None:
        after = [t for t in found if t[0] + t[1] > args.quiet_after]
        if after or any(samples[int(args.quiet_after * rate) :]):
            when = f" at {after[0][0]:.3f} s" if after else ""
            print(f"  sound after {args.quiet_after:.2f} s{when}", file=sys.stderr)
            return 1
    if length > args.max_seconds:
        print(f"  {length:.2f} s written, more than the {args.max_seconds:.2f} s the program ran", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
