#!/usr/bin/env python3
"""Prints the benchmark table: builder / baseline ratios from one run.

usage: report.py FILE...

Each FILE is either orbelin_benchmark's --benchmark_out (bench/run writes one
for the interleaved cases and one per "once_" case) or the line
orbelin_memory_benchmark prints. When a run has repetitions, the fastest of
each case is taken (STATISTIC=median chooses the median instead); page
faults are always the median of the repetitions.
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
# (variant, what it is set against, label): "call" makes the Values in the
# call, "dedup-baseline" drops repeated tables as the builder does.
LIST_COMPARISONS = [
    ("builder", "baseline", ""),
    ("call", "baseline", ", Values made in the call"),
    ("builder", "dedup-baseline", ", against de-duplication by hand"),
    ("bound", "call", ", clsOrbelinEx bound form against the literal"),
]
ONCE = [
    ("once_insert", "INSERT n columns, n values"),
    ("once_conditions", "SELECT n conditions"),
    ("once_tables", "SELECT n distinct tables"),
]


def load_runs(data, statistic, times, faults):
    """Adds to times the real (or manually measured) time in ns per case name
    (case/variant[/n]), the given statistic of the repetitions when the run
    had them, else the single run; and to faults the median page faults per
    statement of the cases that count them."""
    chosen, chosen_faults = {}, {}
    for b in data["benchmarks"]:
        name = b.get("run_name", b["name"]).removesuffix("/real_time").removesuffix("/manual_time")
        ns = b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == statistic:
                chosen[name] = ns
            if b.get("aggregate_name") == "median" and "faults" in b:
                chosen_faults[name] = b["faults"]
        else:
            times.setdefault(name, ns)
            if "faults" in b:
                faults.setdefault(name, b["faults"])
    times.update(chosen)
    faults.update(chosen_faults)


def fmt_time(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.2f} {unit}"
    return f"{ns:.0f} ns"


def verdict(value, limit):
    return "ok" if value <= limit else "MISSED"


def print_table(header, rows, left):
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    for r in [header] + rows:
        print("  ".join(c.ljust(w) if i in left else c.rjust(w)
                        for i, (c, w) in enumerate(zip(r, widths))).rstrip())


# A page-fault figure this small is noise of the allocator's own bookkeeping.
HANDFUL_OF_FAULTS = 5


def once_rows(times, faults):
    """The rows of the statements made one builder each: time per entry and
    its growth from 1,000 entries, page faults beside the baseline's."""
    rows = []
    for key, title in ONCE:
        ns = sorted({int(name.split("/")[2]) for name in times
                     if name.startswith(key + "/builder/")})
        for n in ns:
            b, base = times[f"{key}/builder/{n}"], times.get(f"{key}/baseline/{n}")
            f, f_base = faults.get(f"{key}/builder/{n}"), faults.get(f"{key}/baseline/{n}")
            targets, growth = [], ""
            first = times.get(f"{key}/builder/1000")
            if first and n != 1000:
                g = (b / n) / (first / 1000)
                growth = f"{g:.2f}x"
                targets.append(f"growth <= 1.3x {verdict(g, 1.3)}")
            if f is not None and f_base is not None:
                limit = max(2 * f_base, HANDFUL_OF_FAULTS)
                targets.append(f"faults <= {limit:.0f} {verdict(f, limit)}")
            rows.append((title, str(n), fmt_time(b), fmt_time(base) if base else "",
                         f"{b / base:.2f}x" if base else "", fmt_time(b / n), growth,
                         f"{f:.1f}" if f is not None else "",
                         f"{f_base:.1f}" if f_base is not None else "", ", ".join(targets)))
    return rows


def main():
    statistic = os.environ.get("STATISTIC", "min")
    times, faults, memory = {}, {}, None
    for path in sys.argv[1:]:
        with open(path) as f:
            text = f.read()
        if not text.strip():
            continue  # a run whose filter chose no case writes nothing
        data = json.loads(text)
        if "benchmarks" in data:
            load_runs(data, statistic, times, faults)
        else:
            memory = data
    print(f"real time, {statistic} of the repetitions; ratios builder / baseline\n")
    rows = []
    header = ("case", "n", "builder", "baseline", "ratio", "per entry", "growth", "targets")

    b, base, d = (times.get(f"example/{v}") for v in ("builder", "baseline", "dispatch"))
    if b and base:
        rows.append(("end-to-end example", "", fmt_time(b), fmt_time(base), f"{b / base:.2f}x",
                     "", "", f"ratio <= 1.5x {verdict(b / base, 1.5)}"))
    c = times.get("example/call")
    if c and base:
        rows.append(("end-to-end example, Values made in the call", "", fmt_time(c),
                     fmt_time(base), f"{c / base:.2f}x", "", "",
                     f"ratio <= 1.5x {verdict(c / base, 1.5)}"))
    if b and d:
        rows.append(("late-bound dispatch", "", fmt_time(d), "early " + fmt_time(b),
                     f"{d / b:.2f}x", "", "", f"ratio <= 1.5x {verdict(d / b, 1.5)}"))

    for key, title in LISTS:
        for variant, against, label in LIST_COMPARISONS:
            ns = sorted({int(name.split("/")[2]) for name in times
                         if name.startswith(f"{key}/{variant}/")
                         and f"{key}/{against}/{name.split('/')[2]}" in times})
            for n in ns:
                b, base = times[f"{key}/{variant}/{n}"], times[f"{key}/{against}/{n}"]
                per_entry = b / n
                growth, target = "", f"ratio <= 2x {verdict(b / base, 2)}"
                if n == max(ns) and 1000 in ns and n != 1000:
                    g = per_entry / (times[f"{key}/{variant}/1000"] / 1000)
                    growth = f"{g:.2f}x"
                    target += f", growth <= 1.3x {verdict(g, 1.3)}"
                rows.append((title + label, str(n), fmt_time(b), fmt_time(base),
                             f"{b / base:.2f}x", fmt_time(per_entry), growth, target))

    for name in sorted(n for n in times if n.startswith("host/builder/")):
        lines = int(name.split("/")[2])
        b, base = times[name], times.get(f"host/baseline/{lines}")
        rows.append((f"host, {lines:,}-line script", "", fmt_time(b),
                     f"cat {fmt_time(base)}" if base else "",
                     f"{b / base:.2f}x" if base else "", fmt_time(b / lines) + "/line", "",
                     "whole process"))

    # clsOrbelinEx with its defaults against clsOrbelin on the same case.
    for name in sorted(n for n in times if "/ex/" in n or n.endswith("/ex")):
        b, plain = times[name], times.get(name.replace("/ex", "/builder"))
        if plain:
            ratio = b / plain
            rows.append((f"clsOrbelinEx {name.replace('/ex', '')}", "", fmt_time(b),
                         f"clsOrbelin {fmt_time(plain)}", f"{ratio:.2f}x", "", "",
                         f"ratio <= 1.05x {verdict(ratio, 1.05)}"))

    print_table(header, rows, (0, 7))

    rows = once_rows(times, faults)
    if rows:
        print("\none builder per statement, other work between statements, each case in a "
              "process of its own;\ngrowth: time per entry against 1,000 entries; faults: "
              "minor page faults per statement (median)\n")
        print_table(("case", "n", "builder", "baseline", "ratio", "per entry", "growth",
                     "faults", "baseline", "targets"), rows, (0, 9))

    if memory:
        m = memory
        rss, heap = m["rss_bytes_per_table"], m["heap_bytes_per_table"]
        print(f"\nmemory: {m['tables']:,} tables of {m['text_bytes'] // 2:.0f} characters: "
              f"peak resident {rss:.1f} bytes per table beyond the text "
              f"({m['text_bytes']:.0f} bytes), peak heap {heap:.1f}; "
              f"target <= 150 {verdict(rss, 150)}")


if __name__ == "__main__":
    main()
