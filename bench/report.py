#!/usr/bin/env python3
"""Prints the benchmark table: builder / baseline ratios from one run.

usage: report.py BENCHMARK_JSON [MEMORY_JSON]

BENCHMARK_JSON is orbelin_benchmark's --benchmark_out; when the run has
repetitions, the fastest of each case is taken (STATISTIC=median chooses the
median instead). MEMORY_JSON is the line orbelin_memory_benchmark prints.
"""
import json
import os
import sys

LISTS = [
    ("insert", "INSERT n columns, n values"),
    ("tables", "SELECT n distinct tables"),
    ("conditions", "SELECT n conditions"),
    ("tablecount", "TableCount, n JOINs"),
]


def load_times(path, statistic):
    """Real time in ns per case name (case/variant[/n]): the given statistic
    of the repetitions when the run had them, else the single run."""
    with open(path) as f:
        data = json.load(f)
    times, chosen = {}, {}
    for b in data["benchmarks"]:
        name = b.get("run_name", b["name"]).removesuffix("/real_time")
        ns = b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == statistic:
                chosen[name] = ns
        else:
            times.setdefault(name, ns)
    times.update(chosen)
    return times


def fmt_time(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.2f} {unit}"
    return f"{ns:.0f} ns"


def verdict(value, limit):
    return "ok" if value <= limit else "MISSED"


def main():
    statistic = os.environ.get("STATISTIC", "min")
    times = load_times(sys.argv[1], statistic)
    print(f"real time, {statistic} of the repetitions; ratios builder / baseline\n")
    rows = []
    header = ("case", "n", "builder", "baseline", "ratio", "per entry", "growth", "targets")

    b, base, d = (times.get(f"example/{v}") for v in ("builder", "baseline", "dispatch"))
    if b and base:
        rows.append(("end-to-end example", "", fmt_time(b), fmt_time(base), f"{b / base:.2f}x",
                     "", "", f"ratio <= 1.5x {verdict(b / base, 1.5)}"))
    if b and d:
        rows.append(("late-bound dispatch", "", fmt_time(d), "early " + fmt_time(b),
                     f"{d / b:.2f}x", "", "", f"ratio <= 1.5x {verdict(d / b, 1.5)}"))

    for key, title in LISTS:
        ns = sorted({int(name.split("/")[2]) for name in times
                     if name.startswith(key + "/builder/")})
        for n in ns:
            b, base = times[f"{key}/builder/{n}"], times.get(f"{key}/baseline/{n}")
            per_entry = b / n
            growth, target = "", ""
            if base:
                target = f"ratio <= 2x {verdict(b / base, 2)}"
            if n == max(ns) and 1000 in ns and n != 1000:
                g = per_entry / (times[f"{key}/builder/1000"] / 1000)
                growth = f"{g:.2f}x"
                target += f", growth <= 1.3x {verdict(g, 1.3)}"
            rows.append((title, str(n), fmt_time(b), fmt_time(base) if base else "",
                         f"{b / base:.2f}x" if base else "", fmt_time(per_entry), growth, target))

    for name in sorted(n for n in times if n.startswith("host/builder/")):
        lines = int(name.split("/")[2])
        b, base = times[name], times.get(f"host/baseline/{lines}")
        rows.append((f"host, {lines:,}-line script", "", fmt_time(b),
                     f"cat {fmt_time(base)}" if base else "",
                     f"{b / base:.2f}x" if base else "", fmt_time(b / lines) + "/line", "",
                     "whole process"))

    # clsOrbelinEx with its defaults against clsOrbelin on the same case.
    for name in sorted(n for n in times if "/ex" in n):
        b, plain = times[name], times.get(name.replace("/ex", "/builder"))
        if plain:
            ratio = b / plain
            rows.append((f"clsOrbelinEx {name.replace('/ex', '')}", "", fmt_time(b),
                         f"clsOrbelin {fmt_time(plain)}", f"{ratio:.2f}x", "", "",
                         f"ratio <= 1.05x {verdict(ratio, 1.05)}"))

    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    for r in [header] + rows:
        print("  ".join(c.ljust(w) if i in (0, 7) else c.rjust(w)
                        for i, (c, w) in enumerate(zip(r, widths))).rstrip())

    if len(sys.argv) > 2:
        with open(sys.argv[2]) as f:
            m = json.loads(f.read())
        rss, heap = m["rss_bytes_per_table"], m["heap_bytes_per_table"]
        print(f"\nmemory: {m['tables']:,} tables of {m['text_bytes'] // 2:.0f} characters: "
              f"peak resident {rss:.1f} bytes per table beyond the text "
              f"({m['text_bytes']:.0f} bytes), peak heap {heap:.1f}; "
              f"target <= 150 {verdict(rss, 150)}")


if __name__ == "__main__":
    main()
