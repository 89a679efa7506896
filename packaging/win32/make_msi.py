#!/usr/bin/env python3
"""Builds the Windows installer with wixl, the same bytes from the same
source on every machine. wixl dates the cabinet's files by their times on
disk and stamps a random package code and the build's time into the
summary: the files are copied and dated SOURCE_DATE_EPOCH, and the summary
gets a package code drawn from everything that goes in, and that date.
The product code follows from the upgrade code and the version, so that
each version has its own, as a major upgrade needs.
    make_msi.py OUT.msi WXS EPOCH VERSION MANUFACTURER CONTACT URL ICON FILE..."""
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import uuid

SUMMARY = "\x05SummaryInformation"
PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM = 9, 12, 13
VT_LPSTR, VT_FILETIME = 0x1E, 0x40
END_OF_CHAIN = 0xFFFFFFFE


def u32(data, at):
    return struct.unpack_from("<I", data, at)[0]


class Compound:
    """The parts of a compound file that reach one small stream."""

    def __init__(self, data):
        if data[:8] != b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1":
            raise SystemExit("not a compound file")
        self.data = data
        self.size = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        self.mini_size = 1 << struct.unpack_from("<H", data, 0x20)[0]
        self.cutoff = u32(data, 0x38)
        # The FAT's sectors: 109 in the header, the rest in the DIFAT chain.
        fat_sectors = [s for s in struct.unpack_from("<109I", data, 0x4C) if s < 0xFFFFFFFA]
        difat, count = u32(data, 0x44), u32(data, 0x48)
        per = self.size // 4 - 1
        for _ in range(count):
            at = self.offset(difat)
            fat_sectors += [s for s in struct.unpack_from("<%dI" % per, data, at) if s < 0xFFFFFFFA]
            difat = u32(data, at + per * 4)
        self.fat = []
        for s in fat_sectors:
            self.fat += struct.unpack_from("<%dI" % (self.size // 4), data, self.offset(s))
        self.minifat = []
        for s in self.chain(u32(data, 0x3C), self.fat):
            self.minifat += struct.unpack_from("<%dI" % (self.size // 4), data, self.offset(s))
        self.entries = []
        for s in self.chain(u32(data, 0x30), self.fat):
            for i in range(self.size // 128):
                self.entries.append(self.offset(s) + i * 128)

    def offset(self, sector):
        return (sector + 1) * self.size

    @staticmethod
    def chain(start, table):
        out = []
        while start != END_OF_CHAIN and start < len(table):
            out.append(start)
            start = table[start]
        return out

    def stream_bytes(self, name):
        """The file offset of every byte of the stream NAME, in order."""
        for at in self.entries:
            length = struct.unpack_from("<H", self.data, at + 64)[0]
            if length and self.data[at:at + length - 2].decode("utf-16-le") == name:
                start, size = u32(self.data, at + 0x74), u32(self.data, at + 0x78)
                break
        else:
            raise SystemExit("no stream " + repr(name))
        if size >= self.cutoff:
            places = [self.offset(s) + i for s in self.chain(start, self.fat) for i in range(self.size)]
        else:
            # Small streams live in the mini stream, the root entry's chain.
            root = [self.offset(s) + i
                    for s in self.chain(u32(self.data, self.entries[0] + 0x74), self.fat)
                    for i in range(self.size)]
            places = [root[m * self.mini_size + i]
                      for m in self.chain(start, self.minifat) for i in range(self.mini_size)]
        return places[:size]


def set_summary(path, code, epoch):
    """The package code and both dates of the summary, in place."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    places = Compound(data).stream_bytes(SUMMARY)
    stream = bytes(data[p] for p in places)

    def put(at, value):
        for i, b in enumerate(value):
            data[places[at + i]] = b

    section = u32(stream, 44)
    count = u32(stream, section + 4)
    done = set()
    for i in range(count):
        pid, at = struct.unpack_from("<II", stream, section + 8 + i * 8)
        at += section
        kind = u32(stream, at)
        if pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM) and kind == VT_FILETIME:
            put(at + 4, struct.pack("<Q", (epoch + 11644473600) * 10000000))
            done.add(pid)
        elif pid == PID_REVNUMBER and kind == VT_LPSTR:
            old = u32(stream, at + 4)
            new = code.encode("ascii") + b"\0"
            if len(new) != old:
                raise SystemExit("the package code must be a braced GUID")
            put(at + 8, new)
            done.add(pid)
    if done != {PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM}:
        raise SystemExit("the summary lacks the package code or a date")
    with open(path, "wb") as f:
        f.write(data)


def main():
    out, wxs, epoch, version, manufacturer, contact, url, icon = sys.argv[1:9]
    files = sys.argv[9:]
    epoch = int(epoch)
    with open(wxs, encoding="utf-8") as f:
        upgrade = re.search(r'UpgradeCode="([0-9A-Fa-f-]{36})"', f.read()).group(1)
    product = str(uuid.uuid5(uuid.UUID(upgrade), "Quillmoss " + version)).upper()
    defines = {"Version": version, "ProductCode": product, "Manufacturer": manufacturer,
               "Contact": contact, "ProductUrl": url}
    # The package code: one per distinct package, the same for the same one.
    digest = hashlib.sha256()
    for key in sorted(defines):
        digest.update(("%s=%s\n" % (key, defines[key])).encode())
    digest.update(str(epoch).encode())
    for path in [wxs, icon] + files:
        with open(path, "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    code = "{%s}" % str(uuid.UUID(bytes=digest.digest()[:16], version=4)).upper()

    # wixl takes its files by relative names: it runs in a folder that
    # holds them and the .wxs.
    out = os.path.abspath(out)
    with tempfile.TemporaryDirectory() as tmp:
        for path in files + [icon, wxs]:
            copy = os.path.join(tmp, os.path.basename(path))
            shutil.copyfile(path, copy)
            os.utime(copy, (epoch, epoch))
        defines["Icon"] = os.path.basename(icon)
        command = ["wixl", "-o", out + ".part"]
        for key, value in defines.items():
            command += ["-D", "%s=%s" % (key, value)]
        # The cabinet holds local times: read them in UTC.
        env = dict(os.environ, TZ="UTC")
        subprocess.run(command + [os.path.basename(wxs)], check=True, env=env, cwd=tmp)
    set_summary(out + ".part", code, epoch)
    os.replace(out + ".part", out)


if __name__ == "__main__":
    main()
