#!/usr/bin/env python3
"""Packs files for the page's loader: NAME.pack.gz holds the files one after another,
gzip-compressed as a whole, and NAME.json lists each file's path in the page's file system
with its offset and size in the unpacked pack.

usage: pack.py NAME SOURCE... --strip PREFIX --under FOLDER
"""
import argparse
import gzip
import json
import os
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("name")
    parser.add_argument("sources", nargs="+")
    parser.add_argument("--strip", required=True, help="prefix removed from each file's path")
    parser.add_argument("--under", required=True, help="folder the files land in on the page")
    args = parser.parse_args()

    files = []
    for source in args.sources:
        if os.path.isfile(source):
            files.append(source)
            continue
        if not os.path.isdir(source):
            sys.exit("pack.py: %s is neither a file nor a folder" % source)
        for dirpath, dirnames, names in os.walk(source):
            dirnames.sort()
            files.extend(os.path.join(dirpath, n) for n in sorted(names))

    entries, blob = [], bytearray()
    for path in files:
        data = open(path, "rb").read()
        relative = os.path.relpath(path, args.strip)
        if relative.startswith(".."):
            sys.exit("pack.py: %s is not under %s" % (path, args.strip))
        entries.append({"path": args.under.rstrip("/") + "/" + relative.replace(os.sep, "/"),
                        "offset": len(blob), "size": len(data)})
        blob += data
    with open(args.name + ".pack.gz", "wb") as f:
        f.write(gzip.compress(bytes(blob), 6))
    with open(args.name + ".json", "w") as f:
        json.dump({"size": len(blob), "files": entries}, f)


if __name__ == "__main__":
    main()
