#!/usr/bin/env python3
"""Reads a resource back from a Windows program, as Explorer finds it: the manifest as its
text, the version resource as its NAME=VALUE strings, one a line.

Usage: pe_resources.py PROGRAM.exe manifest|version
"""

import struct
import sys

RT_VERSION = 16
RT_MANIFEST = 24


def sections(image):
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe : pe + 4] != b"PE\0\0":
        raise SystemExit("not a PE image")
    count, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva = struct.unpack_from("<I", image, directories + 2 * 8)[0]
    table = optional + optional_size
    found = []
    for i in range(count):
        size, rva, raw_size, raw = struct.unpack_from("<8xIIII", image, table + 40 * i)
        found.append((rva, max(size, raw_size), raw))
    return resource_rva, found


def offset_of(rva, found):
    for start, size, raw in found:
        if start <= rva < start + size:
            return raw + rva - start
    raise SystemExit("address outside every section")


def entries(image, directory):
    named, ids = struct.unpack_from("<12xHH", image, directory)
    for i in range(named + ids):
        name, target = struct.unpack_from("<II", image, directory + 16 + 8 * i)
        yield name, target


def resource(image, type_id, resource_id):
    """The data of the first language of resource TYPE_ID/RESOURCE_ID, or None."""
    root_rva, found = sections(image)
    root = offset_of(root_rva, found)
    for level_id in (type_id, resource_id, None):
        for name, target in entries(image, root):
            if level_id is None or name == level_id:
                if target & 0x80000000:
                    root = offset_of(root_rva, found) + (target & 0x7FFFFFFF)
                    break
                rva, size = struct.unpack_from("<II", image, offset_of(root_rva, found) + target)
                start = offset_of(rva, found)
                return image[start : start + size]
        else:
            return None
    return None


def version_strings(block, out):
    """The String entries of a VS_VERSIONINFO tree, walked child by child."""
    length, value_length, kind = struct.unpack_from("<HHH", block, 0)
    key_end = 6
    while block[key_end : key_end + 2] != b"\0\0":
        key_end += 2
    key = block[6:key_end].decode("utf-16-le")
    at = (key_end + 2 + 3) & ~3
    if kind == 1 and value_length:
        value = block[at : at + 2 * value_length].decode("utf-16-le").rstrip("\0")
        out.append(f"{key}={value}")
        return
    at += value_length if kind == 0 else 2 * value_length
    at = (at + 3) & ~3
    while at < length:
        child_length = struct.unpack_from("<H", block, at)[0]
        if child_length == 0:
            break
        version_strings(block[at : at + child_length], out)
        at = (at + child_length + 3) & ~3


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("manifest", "version"):
        raise SystemExit(__doc__)
    with open(sys.argv[1], "rb") as f:
        image = f.read()
    kind = sys.argv[2]
    data = resource(image, RT_MANIFEST if kind == "manifest" else RT_VERSION, 1)
    if data is None:
        raise SystemExit(f"no {kind} resource")
    if kind == "manifest":
        sys.stdout.write(data.decode("utf-8"))
    else:
        out = []
        version_strings(data, out)
        print("\n".join(out))


if __name__ == "__main__":
    main()
