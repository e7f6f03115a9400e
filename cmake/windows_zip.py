"""Writes the Windows edition's release zip, the same bytes from every build.

    windows_zip.py OUT.zip EPOCH NAME=PATH...

Entries are sorted by name, each dated SOURCE_DATE_EPOCH (UTC, at least
1980-01-01, the earliest time a zip holds), with fixed permissions and no
extra fields.
"""

import os
import sys
import time
import zipfile


def main(out, epoch, *entries):
    stamp = max(int(epoch), 315532800)
    date_time = time.gmtime(stamp)[:6]
    files = sorted(entry.split("=", 1) for entry in entries)
    with zipfile.ZipFile(out + ".tmp", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name, path in files:
            info = zipfile.ZipInfo(name, date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # MS-DOS: no Unix owner or mode in the entry
            info.external_attr = 0
            with open(path, "rb") as source:
                archive.writestr(info, source.read())
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main(*sys.argv[1:])
