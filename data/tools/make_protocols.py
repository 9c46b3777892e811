#!/usr/bin/env python3
"""Writes the built-in protocol library: data/protocols/kez80.txt, kez32p.txt, kez32l.txt.

Run by hand after changing the catalogue below; the build only reads the text files it
writes (they are embedded into the program), so python is never needed to build.

    python3 data/tools/make_protocols.py

The output is deterministic (fixed seeds), so running it again without changes gives the
same files. The format is read by src/core/data/builtin_protocols.cpp:

    protocol <id>
    panel: <0 KEZ80 | 1 KEZ32P | 2 KEZ32L>
    name: <text>
    mode: <0..7>
    preset: <0 | 1>
    comment: <text>
    interval: <ms>
    random: <min ms>-<max ms>
    intensity: <1..10>
    go: <colour code 0..4> <custom 1 #RRGGBB> <custom 2 #RRGGBB>
    nogo: <colour code 0..4> <custom 1 #RRGGBB> <custom 2 #RRGGBB>
    adjacency: <dx> <dy>
    steps: <step> <step> ...     (repeated; a step is Q,L for go or NQ,L for no-go)
    end
"""

import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "protocols")

# Colour codes: 0 red, 1 green, 2 blue, 3 custom 1, 4 custom 2.
RED, GREEN, BLUE, CUSTOM1, CUSTOM2 = range(5)
ORANGE, WHITE, YELLOW, MAGENTA, CYAN = "#FF8000", "#FFFFFF", "#FFFF00", "#FF00FF", "#00FFFF"

PROACTIVE, REACTIVE, REACTIVE_RANDOM = 0, 1, 2
PROACTIVE_SIMUL, REACTIVE_SIMUL, REACTIVE_RANDOM_SIMUL = 3, 4, 5
GO_NOGO, RANDOM_GO_NOGO = 6, 7


class Panel:
    """Grid geometry of one panel type: cells (x, y) and the light (Q, L) in each."""

    def __init__(self, code, width, height, light_of_cell):
        self.code = code
        self.width = width
        self.height = height
        self.light_of_cell = light_of_cell
        self.cells = [(x, y) for y in range(height) for x in range(width)]

    def light(self, cell):
        return self.light_of_cell(*cell)

    def section(self, q):
        return [c for c in self.cells if self.light(c)[0] == q]

    def edge(self):
        return [(x, y) for (x, y) in self.cells
                if x in (0, self.width - 1) or y in (0, self.height - 1)]

    def ring_clockwise(self):
        w, h = self.width, self.height
        top = [(x, 0) for x in range(w)]
        right = [(w - 1, y) for y in range(1, h)]
        bottom = [(x, h - 1) for x in range(w - 2, -1, -1)]
        left = [(0, y) for y in range(h - 2, 0, -1)]
        return top + right + bottom + left

    def centre(self):
        mx, my = self.width // 4, self.height // 4
        return [(x, y) for (x, y) in self.cells
                if mx <= x < self.width - mx and my <= y < self.height - my]

    def halves(self):
        """The two halves across the athlete's midline (left/right, or top/bottom when narrow)."""
        if self.width >= self.height:
            mid = self.width // 2
            return ([c for c in self.cells if c[0] < mid], [c for c in self.cells if c[0] >= mid])
        mid = self.height // 2
        return ([c for c in self.cells if c[1] < mid], [c for c in self.cells if c[1] >= mid])

    def fits(self, cell, adjacency):
        x, y = cell
        dx, dy = adjacency
        return 0 <= x + dx < self.width and 0 <= y + dy < self.height


KEZ80 = Panel(0, 10, 8, lambda x, y: (1 + (x >= 5) + 2 * (y >= 4), 5 * (y % 4) + x % 5 + 1))
KEZ32P = Panel(1, 4, 8, lambda x, y: (1 + (y >= 4), 4 * (y % 4) + x + 1))
KEZ32L = Panel(2, 8, 4, lambda x, y: (1 + (x >= 4), 4 * y + x % 4 + 1))


# ---- sequence makers: each returns a list of cells ------------------------------------

def no_repeat_walk(rng, cells, n):
    """n cells drawn from shuffled rounds of `cells`, never the same cell twice in a row."""
    out = []
    while len(out) < n:
        round_ = cells[:]
        rng.shuffle(round_)
        if out and round_[0] == out[-1]:
            round_.append(round_.pop(0))
        out.extend(round_)
    return out[:n]


def distinct(rng, cells, n):
    assert n <= len(cells)
    pool = cells[:]
    rng.shuffle(pool)
    return pool[:n]


def alternate(rng, groups, n):
    """Cycle through the groups in order, a fresh cell of each group every time."""
    walks = [no_repeat_walk(rng, g, n) for g in groups]
    return [walks[i % len(groups)][i // len(groups)] for i in range(n)]


def cycle(cells, n):
    return [cells[i % len(cells)] for i in range(n)]


def gonogo_flags(rng, n, share):
    """No-go positions: about `share` of the steps, never the first, never two in a row."""
    flags = [False] * n
    wanted = max(1, round(n * share))
    candidates = list(range(1, n))
    rng.shuffle(candidates)
    for i in candidates:
        if wanted == 0:
            break
        if flags[i - 1] or (i + 1 < n and flags[i + 1]):
            continue
        flags[i] = True
        wanted -= 1
    return flags


# ---- the catalogue ----------------------------------------------------------------------

DEFAULTS = dict(preset=0, interval=500, random=(400, 800), intensity=10,
                go=(RED, ORANGE, WHITE), nogo=(GREEN, YELLOW, MAGENTA), adjacency=(1, 0),
                nogo_share=0.0)


def entry(name, mode, comment, make, **options):
    entry = dict(DEFAULTS)
    entry.update(options)
    entry.update(name=name, mode=mode, comment=comment, make=make)
    if mode in (GO_NOGO, RANDOM_GO_NOGO) and not entry["nogo_share"]:
        entry["nogo_share"] = 0.3
        if "go" not in options:
            entry["go"] = (GREEN, ORANGE, WHITE)
        if "nogo" not in options:
            entry["nogo"] = (RED, YELLOW, MAGENTA)
    return entry


def testing_program(panel, mode, n):
    label = "Proactive" if mode == PROACTIVE else "Reactive"
    comment = ("Testing program, %s stage: %d lights spread over the whole panel."
               % ("self-paced proaction" if mode == PROACTIVE else "reaction interval", n))
    # Balanced over the sections, crossing the panel from one step to the next, and no
    # light twice, so every run of a program measures the whole field evenly.
    crossing = [1, 4, 2, 3] if panel.code == 0 else [1, 2]
    make = (lambda rng, p, n=n: alternate(rng, [p.section(q) for q in crossing], n))
    return entry("Testing Program %s %d Lights" % (label, n), mode, comment, make)


def simultaneous_cells(panel, adjacency):
    return [c for c in panel.cells if panel.fits(c, adjacency)]


def catalogue_80():
    p = KEZ80
    q = p.section
    left, right = p.halves()
    return {
        1: testing_program(p, PROACTIVE, 10),
        2: testing_program(p, PROACTIVE, 20),
        3: testing_program(p, PROACTIVE, 30),
        4: entry("Warm-up 20", PROACTIVE, "Self-paced warm-up over the whole panel.",
                lambda rng, p: no_repeat_walk(rng, p.cells, 20), preset=1),
        5: entry("Warm-up 40", PROACTIVE, "Longer self-paced warm-up over the whole panel.",
                lambda rng, p: no_repeat_walk(rng, p.cells, 40), preset=1),
        6: entry("Reactive Warm-up 20", REACTIVE, "Gentle fixed pace to start reacting.",
                lambda rng, p: no_repeat_walk(rng, p.cells, 20), preset=1, interval=900),
        7: entry("Random Pace Warm-up 20", REACTIVE_RANDOM, "Unpredictable timing at an easy pace.",
                lambda rng, p: no_repeat_walk(rng, p.cells, 20), preset=1, random=(700, 1200)),
        8: testing_program(p, REACTIVE, 10),
        9: testing_program(p, REACTIVE, 20),
        10: testing_program(p, REACTIVE, 30),
        11: entry("Quadrant 1 Drill", PROACTIVE, "Top left section only: fast hand work in a small field.",
                 lambda rng, p: no_repeat_walk(rng, q(1), 20)),
        12: entry("Quadrant 2 Drill", PROACTIVE, "Top right section only.",
                 lambda rng, p: no_repeat_walk(rng, q(2), 20)),
        13: entry("Quadrant 3 Drill", PROACTIVE, "Bottom left section only.",
                 lambda rng, p: no_repeat_walk(rng, q(3), 20)),
        14: entry("Quadrant 4 Drill", PROACTIVE, "Bottom right section only.",
                 lambda rng, p: no_repeat_walk(rng, q(4), 20)),
        15: entry("Quadrant Circuit 40", PROACTIVE,
                 "Clockwise round the four sections, a new light in each.",
                 lambda rng, p: alternate(rng, [q(1), q(2), q(4), q(3)], 40), preset=1),
        16: entry("Peripheral Ring 30", PROACTIVE, "Outer ring only: trains the wide visual field.",
                 lambda rng, p: no_repeat_walk(rng, p.edge(), 30), preset=1),
        17: entry("Centre Focus 30", PROACTIVE, "Central lights in orange: fine control close to the eyes.",
                 lambda rng, p: no_repeat_walk(rng, p.centre(), 30), go=(CUSTOM1, ORANGE, WHITE)),
        18: entry("Cross-Body 30", PROACTIVE, "Alternates between the left and right halves.",
                 lambda rng, p: alternate(rng, [left, right], 30), preset=1),
        19: entry("Long Sequence 60", PROACTIVE, "Sixty self-paced lights over the whole panel.",
                 lambda rng, p: no_repeat_walk(rng, p.cells, 60)),
        20: entry("Endurance 100", PROACTIVE, "One hundred lights: keeps speed up under fatigue.",
                 lambda rng, p: no_repeat_walk(rng, p.cells, 100)),
        21: entry("Ring Sweep 32", PROACTIVE, "Follows the outer ring clockwise: smooth tracking.",
                 lambda rng, p: p.ring_clockwise(), intensity=8),
        22: entry("Reactive Peripheral 30", REACTIVE, "Outer ring at a fixed 700 ms.",
                 lambda rng, p: no_repeat_walk(rng, p.edge(), 30), interval=700, preset=1),
        23: entry("Reactive Quadrant Circuit 40", REACTIVE, "Round the sections at 600 ms.",
                 lambda rng, p: alternate(rng, [q(1), q(2), q(4), q(3)], 40), interval=600),
        24: entry("Reactive Speed 40", REACTIVE, "Whole panel at a demanding 450 ms.",
                 lambda rng, p: no_repeat_walk(rng, p.cells, 40), interval=450),
        25: entry("Reactive Long Sequence 80", REACTIVE, "Eighty lights at 550 ms.",
                 lambda rng, p: no_repeat_walk(rng, p.cells, 80), interval=550),
        26: entry("Random Peripheral 30", REACTIVE_RANDOM, "Outer ring, 600 to 1200 ms apart.",
                 lambda rng, p: no_repeat_walk(rng, p.edge(), 30), random=(600, 1200), preset=1),
        27: entry("Random Full Panel 40", REACTIVE_RANDOM, "Whole panel, 500 to 900 ms apart.",
                 lambda rng, p: no_repeat_walk(rng, p.cells, 40), random=(500, 900)),
        28: entry("Random Long Sequence 80", REACTIVE_RANDOM, "Eighty lights, 450 to 850 ms apart.",
                 lambda rng, p: no_repeat_walk(rng, p.cells, 80), random=(450, 850)),
        29: entry("Two-Handed Side by Side 20", PROACTIVE_SIMUL,
                 "Two neighbouring lights at once, struck together.",
                 lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, (1, 0)), 20), preset=1),
        30: entry("Two-Handed Vertical Pairs 20", PROACTIVE_SIMUL, "A light and the one below it.",
                 lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, (0, 1)), 20),
                 adjacency=(0, 1)),
        31: entry("Two-Handed Wide 30", PROACTIVE_SIMUL, "Pairs two columns apart: wider hand spread.",
                 lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, (2, 0)), 30),
                 adjacency=(2, 0)),
        32: entry("Two-Handed Diagonal 30", PROACTIVE_SIMUL, "Pairs on the diagonal down and right.",
                 lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, (1, 1)), 30),
                 adjacency=(1, 1)),
        33: entry("Reactive Two-Handed 20", REACTIVE_SIMUL, "Side-by-side pairs every second.",
                 lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, (1, 0)), 20),
                 interval=1000, preset=1),
        34: entry("Reactive Two-Handed Wide 30", REACTIVE_SIMUL, "Wide pairs at 900 ms.",
                 lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, (2, 0)), 30),
                 interval=900, adjacency=(2, 0)),
        35: entry("Reactive Two-Handed Diagonal 40", REACTIVE_SIMUL, "Diagonal pairs at 800 ms.",
                 lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, (-1, 1)), 40),
                 interval=800, adjacency=(-1, 1)),
        36: entry("Random Two-Handed 20", REACTIVE_RANDOM_SIMUL, "Side-by-side pairs, 800 to 1400 ms.",
                 lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, (1, 0)), 20),
                 random=(800, 1400), preset=1),
        37: entry("Random Two-Handed Wide 30", REACTIVE_RANDOM_SIMUL, "Wide pairs, 700 to 1300 ms.",
                 lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, (2, 0)), 30),
                 random=(700, 1300), adjacency=(2, 0)),
        38: entry("Random Two-Handed Vertical 40", REACTIVE_RANDOM_SIMUL,
                 "Vertical pairs two rows apart, 700 to 1200 ms.",
                 lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, (0, 2)), 40),
                 random=(700, 1200), adjacency=(0, 2)),
        39: entry("Go No-Go Introduction 20", GO_NOGO,
                 "Strike green, leave red alone, at an easy 900 ms.",
                 lambda rng, p: no_repeat_walk(rng, p.cells, 20), interval=900, preset=1),
        40: entry("Go No-Go Full Panel 30", GO_NOGO, "Decisions over the whole panel at 700 ms.",
                 lambda rng, p: no_repeat_walk(rng, p.cells, 30), interval=700),
        41: entry("Go No-Go Colour Discrimination 40", GO_NOGO,
                 "Orange means go, yellow means stop: close colours, 800 ms.",
                 lambda rng, p: no_repeat_walk(rng, p.cells, 40), interval=800,
                 go=(CUSTOM1, ORANGE, WHITE), nogo=(CUSTOM1, YELLOW, MAGENTA)),
        42: entry("Go No-Go Long Sequence 60", GO_NOGO, "Sixty decisions at 600 ms.",
                 lambda rng, p: no_repeat_walk(rng, p.cells, 60), interval=600),
        43: entry("Random Go No-Go 20", RANDOM_GO_NOGO, "Decisions at unpredictable times, 700 to 1200 ms.",
                 lambda rng, p: no_repeat_walk(rng, p.cells, 20), random=(700, 1200), preset=1),
        44: entry("Random Go No-Go Peripheral 40", RANDOM_GO_NOGO,
                 "Outer ring decisions, 600 to 1000 ms.",
                 lambda rng, p: no_repeat_walk(rng, p.edge(), 40), random=(600, 1000)),
    }


def catalogue_32(p):
    """24 protocols shared by both 32-light panels; the 32-light picker offers offsets -1..1."""
    s1, s2 = p.section(1), p.section(2)
    near = (1, 0) if p.width >= 4 else (0, 1)
    return [
        entry("Warm-up 16", PROACTIVE, "Every light once, self-paced.",
             lambda rng, p: distinct(rng, p.cells, 16), preset=1),
        entry("Warm-up 32", PROACTIVE, "Every light of the panel once, self-paced.",
             lambda rng, p: distinct(rng, p.cells, 32), preset=1),
        entry("Section 1 Drill", PROACTIVE, "First section only: quick hands in a small field.",
             lambda rng, p: no_repeat_walk(rng, s1, 20)),
        entry("Section 2 Drill", PROACTIVE, "Second section only.",
             lambda rng, p: no_repeat_walk(rng, s2, 20)),
        entry("Section Switch 32", PROACTIVE, "Alternates between the two sections.",
             lambda rng, p: alternate(rng, [s1, s2], 32), preset=1),
        entry("Peripheral Ring 24", PROACTIVE, "Outer ring only: trains the wide visual field.",
             lambda rng, p: no_repeat_walk(rng, p.edge(), 24), preset=1),
        entry("Centre Focus 20", PROACTIVE, "Central lights in orange: fine control.",
             lambda rng, p: no_repeat_walk(rng, p.centre(), 20), go=(CUSTOM1, ORANGE, WHITE)),
        entry("Long Sequence 60", PROACTIVE, "Sixty self-paced lights.",
             lambda rng, p: no_repeat_walk(rng, p.cells, 60)),
        entry("Reactive Warm-up 16", REACTIVE, "Gentle fixed pace of 800 ms.",
             lambda rng, p: distinct(rng, p.cells, 16), interval=800, preset=1),
        entry("Reactive Peripheral 24", REACTIVE, "Outer ring at 700 ms.",
             lambda rng, p: no_repeat_walk(rng, p.edge(), 24), interval=700),
        entry("Reactive Speed 32", REACTIVE, "Whole panel at a demanding 500 ms.",
             lambda rng, p: no_repeat_walk(rng, p.cells, 32), interval=500),
        entry("Reactive Long Sequence 60", REACTIVE, "Sixty lights at 550 ms.",
             lambda rng, p: no_repeat_walk(rng, p.cells, 60), interval=550),
        entry("Random Pace Warm-up 16", REACTIVE_RANDOM, "Unpredictable timing, 600 to 1000 ms.",
             lambda rng, p: distinct(rng, p.cells, 16), random=(600, 1000), preset=1),
        entry("Random Full Panel 32", REACTIVE_RANDOM, "Whole panel, 500 to 900 ms apart.",
             lambda rng, p: no_repeat_walk(rng, p.cells, 32), random=(500, 900)),
        entry("Two-Handed Side by Side 16", PROACTIVE_SIMUL, "Two neighbouring lights struck together.",
             lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, near), 16), preset=1,
             adjacency=near),
        entry("Two-Handed Diagonal 24", PROACTIVE_SIMUL, "Pairs on the diagonal down and right.",
             lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, (1, 1)), 24), adjacency=(1, 1)),
        entry("Reactive Two-Handed 20", REACTIVE_SIMUL, "Neighbouring pairs every second.",
             lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, near), 20), interval=1000,
             preset=1, adjacency=near),
        entry("Reactive Two-Handed Vertical 24", REACTIVE_SIMUL, "A light and the one below it, 900 ms.",
             lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, (0, 1)), 24), interval=900,
             adjacency=(0, 1)),
        entry("Random Two-Handed 20", REACTIVE_RANDOM_SIMUL, "Neighbouring pairs, 800 to 1400 ms.",
             lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, near), 20), random=(800, 1400),
             preset=1, adjacency=near),
        entry("Random Two-Handed Diagonal 24", REACTIVE_RANDOM_SIMUL, "Diagonal pairs, 700 to 1200 ms.",
             lambda rng, p: no_repeat_walk(rng, simultaneous_cells(p, (-1, 1)), 24), random=(700, 1200),
             adjacency=(-1, 1)),
        entry("Go No-Go Introduction 16", GO_NOGO, "Strike green, leave red alone, at 900 ms.",
             lambda rng, p: no_repeat_walk(rng, p.cells, 16), interval=900, preset=1),
        entry("Go No-Go 32", GO_NOGO, "Thirty-two decisions at 700 ms.",
             lambda rng, p: no_repeat_walk(rng, p.cells, 32), interval=700),
        entry("Random Go No-Go 20", RANDOM_GO_NOGO, "Decisions at unpredictable times, 700 to 1200 ms.",
             lambda rng, p: no_repeat_walk(rng, p.cells, 20), random=(700, 1200), preset=1),
        entry("Random Go No-Go Colour 40", RANDOM_GO_NOGO,
             "Orange means go, yellow means stop, 600 to 1000 ms.",
             lambda rng, p: no_repeat_walk(rng, p.cells, 40), random=(600, 1000),
             go=(CUSTOM1, ORANGE, WHITE), nogo=(CUSTOM1, YELLOW, MAGENTA)),
    ]


def place_32(p, first_id, program_ids):
    """Numbers the 32-light catalogue from first_id, with the six testing-program protocols
    at the ids the layout's testing programs use."""
    program = [testing_program(p, PROACTIVE, 10), testing_program(p, PROACTIVE, 20),
               testing_program(p, PROACTIVE, 30), testing_program(p, REACTIVE, 10),
               testing_program(p, REACTIVE, 20), testing_program(p, REACTIVE, 30)]
    rest = iter(catalogue_32(p))
    placed = {}
    for pid in range(first_id, first_id + 30):
        placed[pid] = program[program_ids.index(pid)] if pid in program_ids else next(rest)
    return placed


# ---- writing ------------------------------------------------------------------------------

def step_text(panel, cell, nogo):
    q, l = panel.light(cell)
    return ("N" if nogo else "") + "%d,%d" % (q, l)


def render(pid, panel, entry):
    rng = random.Random(1000 + pid)
    cells = entry["make"](rng, panel)
    flags = gonogo_flags(rng, len(cells), entry["nogo_share"]) if entry["nogo_share"] else [False] * len(cells)
    steps = [step_text(panel, c, f) for c, f in zip(cells, flags)]
    lines = [
        "protocol %d" % pid,
        "panel: %d" % panel.code,
        "name: %s" % entry["name"],
        "mode: %d" % entry["mode"],
        "preset: %d" % entry["preset"],
        "comment: %s" % entry["comment"],
        "interval: %d" % entry["interval"],
        "random: %d-%d" % entry["random"],
        "intensity: %d" % entry["intensity"],
        "go: %d %s %s" % entry["go"],
        "nogo: %d %s %s" % entry["nogo"],
        "adjacency: %d %d" % entry["adjacency"],
    ]
    for i in range(0, len(steps), 10):
        lines.append("steps: " + " ".join(steps[i:i + 10]))
    lines.append("end")
    return "\n".join(lines) + "\n"


def write(filename, title, panel, placed):
    path = os.path.join(OUT, filename)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("# Built-in protocols: %s (panel type %d).\n" % (title, panel.code))
        f.write("# Written by data/tools/make_protocols.py; change the generator, then run it again.\n")
        for pid in sorted(placed):
            f.write("\n")
            f.write(render(pid, panel, placed[pid]))
    print("wrote", os.path.relpath(path), len(placed), "protocols")


def main():
    os.makedirs(OUT, exist_ok=True)
    write("kez80.txt", "80-light panel", KEZ80, catalogue_80())
    write("kez32p.txt", "32-light panel, portrait", KEZ32P, place_32(KEZ32P, 45, [57, 58, 59, 60, 61, 62]))
    write("kez32l.txt", "32-light panel, landscape", KEZ32L, place_32(KEZ32L, 75, [81, 82, 83, 84, 85, 86]))


if __name__ == "__main__":
    main()
