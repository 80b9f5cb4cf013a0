#!/usr/bin/env python3
# gaps.py FILE.raw [RATE]: s16le stereo from parec; prints the sound's start/end, and every silent
# run of at least 20 ms between them (10 ms windows, silent when the peak is under 1/1000 of full).
import sys, array
rate = int(sys.argv[2]) if len(sys.argv) > 2 else 44100
data = array.array('h', open(sys.argv[1], 'rb').read())
win = rate // 100 * 2
flags = []
for i in range(0, len(data) - win + 1, win):
    w = data[i:i + win]
    flags.append(max(max(w), -min(w)) > 32)
t = lambda k: k / 100.0
sound = [k for k, f in enumerate(flags) if f]
if not sound:
    print("no sound"); sys.exit()
first, last = sound[0], sound[-1]
gaps = []; k = first
while k <= last:
    if not flags[k]:
        s = k
        while not flags[k]: k += 1
        if k - s >= 2: gaps.append((t(s), t(k - s)))
    k += 1
heard = sum(flags[first:last + 1]) / 100.0
print(f"recorded {t(len(flags)):.2f}s sound {t(first):.2f}-{t(last+1):.2f}s heard {heard:.2f}s gaps {len(gaps)} total {sum(g for _, g in gaps):.2f}s longest {max([g for _, g in gaps], default=0):.2f}s")
for s, g in gaps: print(f"  gap at {s:.2f}s for {g:.2f}s")
