#!/usr/bin/env python3
"""Packs the Windows zip the same way on every machine: the entries in the
order given, each dated SOURCE_DATE_EPOCH (UTC), with no owner, mode or
extra field.
    make_zip.py OUT.zip EPOCH FOLDER FILE...   (each FILE goes in as FOLDER/name)"""
import os
import sys
import time
import zipfile


def main():
    out, epoch, folder, files = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    # A zip date is a DOS date, which starts in 1980.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    tmp = out + ".part"
    with zipfile.ZipFile(tmp, "w") as z:
        for path in files:
            entry = zipfile.ZipInfo(folder + "/" + os.path.basename(path), stamp)
            entry.create_system = 0  # MS-DOS: no Unix mode or owner
            entry.external_attr = 0x20  # the archive attribute, as Windows sets it
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                z.writestr(entry, f.read(), compresslevel=9)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
