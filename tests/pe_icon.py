#!/usr/bin/env python3
"""Whether a Windows program's icon is the one in an .ico file.

    pe_icon.py PROGRAM.exe ICON.ico

The program's first icon group (the one Explorer shows) must hold exactly the .ico's images,
byte for byte; otherwise says what differs and exits 1.
"""
import struct
import sys

RT_ICON, RT_GROUP_ICON = 3, 14


def resources(path):
    """{type: {name: data}} of a PE file, each name's first language."""
    with open(path, "rb") as f:
        pe = f.read()
    at = struct.unpack_from("<I", pe, 0x3C)[0]
    if pe[at:at + 4] != b"PE\0\0":
        sys.exit(f"pe_icon: {path} is not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", pe, at + 6)
    optional = at + 24
    magic = struct.unpack_from("<H", pe, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    root_rva = struct.unpack_from("<I", pe, directories + 2 * 8)[0]
    table = [struct.unpack_from("<8xIII", pe, optional + optional_size + 40 * i)[:2] +
             (struct.unpack_from("<I", pe, optional + optional_size + 40 * i + 20)[0],)
             for i in range(sections)]

    def offset(rva):
        for size, address, raw in table:
            if address <= rva < address + size:
                return raw + rva - address
        sys.exit(f"pe_icon: {path}: address {rva:#x} in no section")

    root = offset(root_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<HH", pe, root + directory + 12)
        for i in range(named + ids):
            yield struct.unpack_from("<II", pe, root + directory + 16 + 8 * i)

    out = {}
    for kind, kind_at in entries(0):
        names = out.setdefault(kind, {})
        for name, name_at in entries(kind_at & 0x7FFFFFFF):
            _language, data_at = next(entries(name_at & 0x7FFFFFFF))
            rva, size = struct.unpack_from("<II", pe, root + data_at)
            names[name] = pe[offset(rva):offset(rva) + size]
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, icon = sys.argv[1:]
    res = resources(program)
    groups = res.get(RT_GROUP_ICON, {})
    if not groups:
        sys.exit(f"pe_icon: {program} has no icon")
    group = groups[min(groups)]
    count = struct.unpack_from("<H", group, 4)[0]
    images = sorted(res.get(RT_ICON, {}).get(struct.unpack_from("<H", group, 6 + 14 * i + 12)[0], b"")
                    for i in range(count))
    with open(icon, "rb") as f:
        ico = f.read()
    want = sorted(ico[o:o + n] for n, o in (struct.unpack_from("<II", ico, 6 + 16 * i + 8)
                                          for i in range(struct.unpack_from("<H", ico, 4)[0])))
    if images != want:
        sys.exit(f"pe_icon: {program}'s icon is not {icon}: {len(images)} images of "
                 f"{sorted(map(len, images))} bytes, not {len(want)} of {sorted(map(len, want))}")
    print(f"{program}: the icon of {icon} ({count} images)")


if __name__ == "__main__":
    main()
