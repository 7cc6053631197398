#!/usr/bin/env python3
"""The frames a new player meets first, each beside its later occurrences.

    tools/bench/events.py PROBE SIZE WORKDIR

Replays one session through the probe: the title, the options and back, level 1 loaded, the first
damage taken (the hurt flash and the HUD's number), shots, a weapon switch, rockets twice, the
pause menu twice and level 3 loaded twice. For each event it prints the worst frame among the 40
from the event on and the base (the median of the 30 frames before it), with Mesa's shader cache
off, empty (a folder of its own, new) and warm (the same folder again). The frame times are the
probe's --timings totals, which wait for the GPU to finish each frame. Prints a Markdown table,
then how often the same measure passes twice its base in the title menu with nothing happening.
"""
import csv
import json
import os
import shutil
import statistics
import subprocess
import sys

WINDOW = 40  # frames from the event on
BASE = 30  # frames before it
GAP = 60  # frames between one event and the next


class Timeline:
    """The script's lines and the events' frames."""

    def __init__(self):
        self.lines = []
        self.events = []  # (name, frame, first occurrence)

    def at(self, frame, *lines):
        self.lines += [f"{frame} {line}" for line in lines]

    def event(self, name, frame, *lines, first=True):
        self.events.append((name, frame, first))
        self.at(frame, *lines)

    def key(self, name, frame, key, first=True):
        self.event(name, frame, f"key down {key}", first=first)
        self.at(frame + 1, f"key up {key}")

    def click(self, name, frame, first=True):
        self.event(name, frame, "mouse down 1", first=first)
        self.at(frame + 2, "mouse up 1")

    def script(self, path):
        with open(path, "w") as f:
            f.write("\n".join(self.lines) + "\n")


def probe(exe, size, args, env=None):
    subprocess.run([exe, "--size", size] + args, check=True, stdout=subprocess.DEVNULL, env=env)


def the_menus(t):
    t.key("the options screen", 70, "Enter")
    t.at(60, "key down ArrowDown")
    t.at(61, "key up ArrowDown")
    t.key("back to the title", 130, "Escape")
    t.event("level 1 loaded", 200, "load 0")


def first_hit(exe, size, work):
    """The frame at which the player first loses health, found in the world alone (--sim-only):
    the world is the same with or without the window."""
    t = Timeline()
    the_menus(t)
    last = 200 + 600
    for f in range(201, last):
        t.at(f, f"state {work}/hp{f}.json")
    t.script(f"{work}/hit.txt")
    probe(exe, size, ["--sim-only", "--script", f"{work}/hit.txt", "--frames", str(last)])
    hit, before = None, None
    for f in range(201, last):
        path = f"{work}/hp{f}.json"
        with open(path) as file:
            hp = json.load(file)["player"]["hp"]
        os.remove(path)
        if hit is None and before is not None and hp < before:
            hit = f
        before = hp
    if hit is None:
        sys.exit("events: the player took no damage in level 1's first ten seconds")
    return hit


def session(hit):
    t = Timeline()
    the_menus(t)
    t.events.append(("the first damage taken", hit, True))
    f = hit + WINDOW + 1
    t.at(f, "set player.hp 100000")  # nothing after this ends the session early
    f += GAP
    t.click("the first pistol shot", f)
    # The rocket launcher, and a wall close in front: the rockets burst in view.
    t.at(f + GAP - 10, "set owned.3 1", "set ammo.coh 20", "set player.yaw 0")
    f += GAP
    t.key("a weapon switch (the rocket launcher)", f, "Digit4")
    f += GAP
    t.click("the first rocket", f)
    f += GAP
    t.click("a rocket again", f, first=False)
    f += GAP
    t.key("the first pause", f, "KeyP")
    f += GAP
    t.key("play again", f, "KeyP")
    f += GAP
    t.key("a pause again", f, "KeyP", first=False)
    f += GAP
    t.key("play again, again", f, "KeyP", first=False)
    f += GAP
    t.event("level 3 loaded", f, "load 2")
    f += 2 * GAP
    t.event("level 3 loaded again", f, "load 2", first=False)
    return t, f + WINDOW + 1


def cache_env(extra):
    """The environment with Mesa's shader cache set as `extra` says, and only so."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("MESA_SHADER_CACHE")}
    env.update(extra)
    return env


def worst_and_base(ms, frame):
    """The worst of the frames from `frame` on, and the median of those before it."""
    return max(ms[frame : frame + WINDOW]), statistics.median(ms[frame - BASE : frame])


def frame_times(path):
    with open(path) as f:
        return [float(row["total_us"]) / 1000 for row in csv.DictReader(f)]


def main():
    exe, size, work = sys.argv[1:4]
    hit = first_hit(exe, size, work)
    t, frames = session(hit)
    t.at(hit - 1, f"state {work}/before-hit.json")
    t.at(hit, f"state {work}/hit.json")
    t.script(f"{work}/events.txt")
    cache = f"{work}/shader-cache"
    shutil.rmtree(cache, ignore_errors=True)
    modes = {
        "cache off": dict(MESA_SHADER_CACHE_DISABLE="true"),
        "cache empty": dict(MESA_SHADER_CACHE_DIR=cache),
        "cache warm": dict(MESA_SHADER_CACHE_DIR=cache),
    }
    times = {}
    for mode, extra in modes.items():
        out = f"{work}/events-{mode.split()[1]}.csv"
        args = ["--script", f"{work}/events.txt", "--frames", str(frames), "--timings", out]
        probe(exe, size, args, cache_env(extra))
        times[mode] = frame_times(out)
        hp = [json.load(open(f"{work}/{n}.json"))["player"]["hp"] for n in ("before-hit", "hit")]
        if not hp[1] < hp[0]:
            sys.exit(f"events: with the window the first hit did not come at frame {hit} ({hp})")

    def cell(ms, frame):
        if frame < BASE:
            return f"{max(ms[frame : frame + WINDOW]):.0f}"
        worst, base = worst_and_base(ms, frame)
        return f"{worst:.0f} ({base:.0f})"

    print("| event | frame | " + " | ".join(modes) + " |")
    print("|---|---|" + "---|" * len(modes))
    first = "the first frame"
    print(f"| {first} | 0 | " + " | ".join(f"{times[m][0]:.0f}" for m in modes) + " |")
    for name, frame, is_first in t.events:
        label = name if is_first else f"{name} (seen before)"
        print(f"| {label} | {frame} | " + " | ".join(cell(times[m], frame) for m in modes) + " |")
    print(
        f"\nms: the worst of the {WINDOW} frames from the event on (the median of the {BASE} before it);"
        f" {size}, the probe's frame totals"
    )
    over, windows = idle_spread(exe, size, work, modes["cache warm"])
    print(
        f"\nWith nothing happening (the title menu, cache warm), the worst of {WINDOW} frames passed twice"
        f" the median of the {BASE} before it in {over} of {windows} windows: how far frames stray on this"
        " machine by themselves."
    )


def idle_spread(exe, size, work, extra):
    """How often a window of frames in which nothing happens passes twice its base, windows
    starting every ten frames once the warm-up is long over."""
    frames = 1100
    t = Timeline()
    t.at(frames - 1, f"state {work}/idle.json")
    t.script(f"{work}/idle.txt")
    out = f"{work}/idle.csv"
    args = ["--script", f"{work}/idle.txt", "--frames", str(frames), "--timings", out]
    probe(exe, size, args, cache_env(extra))
    ms = frame_times(out)
    starts = range(100, frames - WINDOW, 10)
    over = sum(worst > 2 * base for worst, base in (worst_and_base(ms, k) for k in starts))
    return over, len(starts)


if __name__ == "__main__":
    main()
