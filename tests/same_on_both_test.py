#!/usr/bin/env python3
"""tools/probe/same-on-both held to account on small runs made here: two alike pass; one number
in a dump, one channel of one pixel, one sample of a sound, one file on one side only, or an
integer against the same value as a fraction each fail it, naming the file and the place.

    same_on_both_test.py COMPARER
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def png(width, height, pixels, sub=True):
    """An RGB PNG of pixels (bytes, row by row), each row with the Sub filter or none."""
    rows = b""
    for y in range(height):
        row = pixels[3 * width * y:3 * width * (y + 1)]
        if sub:
            rows += b"\1" + bytes((row[i] - (row[i - 3] if i >= 3 else 0)) & 255 for i in range(len(row)))
        else:
            rows += b"\0" + row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))


DUMP = {"player": {"x": 12.5, "y": 3.25, "hp": 100}, "monsters": [{"hp": 60, "at": [1.5, 2.0]}]}
PIXELS = bytes(range(4 * 3 * 3))  # 4 x 3 pixels


def write_run(root, dump=DUMP, pixels=PIXELS, wav=b"RIFF\0\0\0\0WAVEdata\1\2\3\4", extra=None, otherwise=False):
    """A run's files; otherwise, the same written differently (a dump on one line, pictures
    unfiltered), which must not count."""
    os.makedirs(os.path.join(root, "fight-1400x800"))
    with open(os.path.join(root, "fight-1400x800", "state.json"), "w") as f:
        json.dump(dump, f, indent=None if otherwise else 2)
    with open(os.path.join(root, "fight-1400x800", "view.png"), "wb") as f:
        f.write(png(4, 3, pixels, sub=not otherwise))
    with open(os.path.join(root, "fight-1400x800", "sound.wav"), "wb") as f:
        f.write(wav)
    if extra:
        with open(os.path.join(root, extra), "w") as f:
            f.write("x")


def differ(pixels, at):
    p = bytearray(pixels)
    p[at] ^= 1
    return bytes(p)


def main():
    comparer = sys.argv[1]
    moved = json.loads(json.dumps(DUMP))
    moved["monsters"][0]["at"][1] = 2.0000000000000004  # the last bit of one number
    fraction = json.loads(json.dumps(DUMP))
    fraction["player"]["hp"] = 100.0
    # (what B is, the line the comparer must print, or None where the two are alike)
    cases = [
        ("alike, written otherwise", {"otherwise": True}, None),
        ("one number's last bit", {"dump": moved}, "fight-1400x800/state.json: .monsters[0].at[1]: 2.0 against 2.0000000000000004"),
        ("an integer against a fraction", {"dump": fraction}, "fight-1400x800/state.json: .player.hp: 100 against 100.0"),
        ("one channel of one pixel", {"pixels": differ(PIXELS, 3 * 4 * 2 + 5)}, "fight-1400x800/view.png: row 2 differs"),
        ("one sample of the sound", {"wav": b"RIFF\0\0\0\0WAVEdata\1\2\3\5"}, "fight-1400x800/sound.wav: the bytes differ"),
        ("a file on one side only", {"extra": "lost.png"}, "lost.png: only in B"),
    ]
    failures = 0
    for what, b_run, line in cases:
        with tempfile.TemporaryDirectory() as tmp:
            a, b = os.path.join(tmp, "a"), os.path.join(tmp, "b")
            write_run(a)
            write_run(b, **b_run)
            run = subprocess.run([comparer, a, b, "--sound"], capture_output=True, text=True)
            out = run.stdout.splitlines()
            want_status = 0 if line is None else 1
            ok = run.returncode == want_status and (line is None or line in out)
            if not ok:
                failures += 1
                print(f"FAIL {what}: exit {run.returncode} (want {want_status}), printed:\n  " + "\n  ".join(out + run.stderr.splitlines()))
            else:
                print(f"ok   {what}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
