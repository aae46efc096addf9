#!/usr/bin/env python3
"""Google Benchmark figures of two or more builds, measured in one run: the builds take turns
round by round (the order flips every round), pinned to one core, and each benchmark's CPU times
over all rounds and repetitions are summarised as the median with p10-p90. These machines drift
up to 2x in speed, so figures from separate runs do not compare.

usage: bench/side_by_side.py ROUNDS REPETITIONS CORE FILTER NAME=BINARY [NAME=BINARY ...]
e.g.   bench/side_by_side.py 8 5 3 'BM_Grow0$|BM_Leave1800' \\
           old=/tmp/old/build/native-release/bench/idleship_bench \\
           new=build/native-release/bench/idleship_bench
"""
import json
import statistics
import subprocess
import sys

UNITS = {'ns': 1.0, 'us': 1e3, 'ms': 1e6, 's': 1e9}


def quantile(values, p):
    v = sorted(values)
    k = (len(v) - 1) * p
    lo = int(k)
    hi = min(lo + 1, len(v) - 1)
    return v[lo] + (v[hi] - v[lo]) * (k - lo)


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    rounds, reps, core, pattern = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
    builds = [arg.split('=', 1) for arg in sys.argv[5:]]
    samples = {}
    for r in range(rounds):
        for name, binary in builds if r % 2 == 0 else builds[::-1]:
            out = subprocess.run(
                ['taskset', '-c', core, binary, f'--benchmark_filter={pattern}',
                 f'--benchmark_repetitions={reps}', '--benchmark_format=json'],
                capture_output=True, text=True, check=True).stdout
            for b in json.loads(out)['benchmarks']:
                if b.get('run_type') == 'iteration':
                    ns = b['cpu_time'] * UNITS[b['time_unit']]
                    samples.setdefault(b['run_name'], {}).setdefault(name, []).append(ns)
    for bench, by_build in samples.items():
        for name, _ in builds:
            v = by_build.get(name, [])
            if not v:
                continue
            unit, div = ('us', 1e3) if statistics.median(v) >= 1e4 else ('ns', 1.0)
            print(f'{bench:16} {name:8} n={len(v):3}  median {statistics.median(v) / div:9.2f} {unit}'
                  f'  p10-p90 {quantile(v, .1) / div:9.2f} - {quantile(v, .9) / div:9.2f}')


if __name__ == '__main__':
    main()
