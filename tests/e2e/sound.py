#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# sound.py -- reads a recording of the game's sound (raw 16-bit little-endian stereo at 44.1 kHz,
# as parec writes it) and reports its clipped samples, the sounds heard and how the last one ends
#
# Usage: sound.py report RECORDING          what the recording holds, as text
#        sound.py check RECORDING COUNT     exit status 0 when no sample clips, COUNT sounds are
#                                           heard and the last one fades out; 1 with a report
#                                           otherwise

import struct
import sys

RATE = 44100
FULL_SCALE = 32767
WINDOW = RATE // 1000  # one millisecond of frames
# A millisecond whose loudest sample stays under this is silence (the sounds peak near 16000).
QUIET = 64
# Silence this long ends one sound and lets the next one begin.
GAP_MS = 25
# A sound fades out when its level takes at least FADE_MIN_MS to fall from FADE_FROM of what it
# was before its last 15 ms down to silence; a sound cut in one sample takes none.
FADE_FROM = 0.8
FADE_MIN_MS = 6


def read_frames(path):
    data = open(path, "rb").read()
    data = data[: len(data) // 4 * 4]
    samples = struct.unpack("<%dh" % (len(data) // 2), data)
    return [max(abs(samples[i]), abs(samples[i + 1])) for i in range(0, len(samples), 2)], samples


def levels(peaks):
    """The loudest sample of every millisecond."""
    return [max(peaks[i : i + WINDOW]) for i in range(0, len(peaks), WINDOW)]


def sounds(ms):
    """The stretches of sound, as (first ms, last ms), split by GAP_MS of silence."""
    found, start, last = [], None, None
    for t, level in enumerate(ms):
        if level < QUIET:
            continue
        if start is not None and t - last > GAP_MS:
            found.append((start, last))
            start = None
        if start is None:
            start = t
        last = t
    if start is not None:
        found.append((start, last))
    return found


def fade(ms, sound):
    """How many milliseconds the sound takes at its end to fall from FADE_FROM of its level
    before them down to silence."""
    first, last = sound
    before = ms[max(first, last - 40) : max(first, last - 15) + 1]
    level = max(before) if before else ms[last]
    t = last
    while t > first and max(ms[max(first, t - 2) : t + 1]) < FADE_FROM * level:
        t -= 1
    return last - t


def dropouts(ms, found):
    """Milliseconds of exact silence inside the sounds: the stream ran dry, as it can on a busy
    machine (reported, not held against the game)."""
    return sum(1 for first, last in found for t in range(first, last + 1) if ms[t] == 0)


def analyse(path):
    peaks, samples = read_frames(path)
    clipped = sum(1 for s in samples if s >= FULL_SCALE or s <= -FULL_SCALE)
    ms = levels(peaks)
    found = sounds(ms)
    return clipped, ms, found, max(peaks) if peaks else 0


def report(path):
    clipped, ms, found, loudest = analyse(path)
    lines = [
        "%s: %.2f s, loudest sample %d (%.3f of full scale), %d clipped samples"
        % (path, len(ms) / 1000, loudest, loudest / FULL_SCALE, clipped)
    ]
    for k, (first, last) in enumerate(found):
        lines.append(
            "sound %d: %d ms to %d ms (%d ms long), loudest %d"
            % (k + 1, first, last, last - first + 1, max(ms[first : last + 1]))
        )
    lines.append("%d ms of dropouts inside the sounds" % dropouts(ms, found))
    if found:
        lines.append("the last sound fades out over its last %d ms" % fade(ms, found[-1]))
    return clipped, found, ms, "\n".join(lines)


def main(argv):
    if len(argv) < 3 or argv[1] not in ("report", "check") or (argv[1] == "check") != (len(argv) == 4):
        print("usage: sound.py report RECORDING | check RECORDING COUNT")
        return 2
    clipped, found, ms, text = report(argv[2])
    print(text)
    if argv[1] == "report":
        return 0
    problems = []
    if clipped:
        problems.append("%d clipped samples" % clipped)
    if len(found) != int(argv[3]):
        problems.append("%d sounds heard, expected %s" % (len(found), argv[3]))
    if found and fade(ms, found[-1]) < FADE_MIN_MS:
        problems.append("the last sound stops without fading out")
    for p in problems:
        print("problem: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
