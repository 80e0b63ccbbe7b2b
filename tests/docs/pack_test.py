"""scripts/pack on two small collections: a clean one is packed into a zip and
an ISO image with the label of its autorun.inf and Joliet names; one the
checker finds an error in is refused, and nothing is left behind.

    pack_test.py PACK_SCRIPT CHECKER WORK_DIR
"""
import pathlib
import shutil
import subprocess
import sys
import zipfile

FILES = {
    "launcher.exe": b"MZ",
    "autorun.inf": b"[autorun]\r\nopen=launcher.exe\r\nicon=launcher.exe,0\r\nlabel=Office Tools 26\r\n",
    "launcher.ini": b"[Options]\r\nNumEntries=1\r\n[Entry1]\r\nName=Word Processor\r\n"
                    b"InstallApp=$CURRENTPATH$\\word\\Setup Word Processor.exe\r\n",
    # Mixed case, blanks and more than 8.3: only Joliet keeps such a name.
    "word/Setup Word Processor.exe": b"MZ",
    "Read Me First.txt": b"Start launcher.exe.\r\n",
    # Names in other scripts reach both as written, whatever the locale.
    "Программы/описание.txt": "Книги\r\n".encode(),
    "info/日本語.txt": "説明\r\n".encode(),
}

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def collection(folder, files):
    shutil.rmtree(folder, ignore_errors=True)
    for name, data in files.items():
        path = folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


def joliet_label(iso):
    """The volume name of the Joliet descriptor, the one Windows shows."""
    data = iso.read_bytes()
    for sector in range(16, 32):
        descriptor = data[sector * 2048:(sector + 1) * 2048]
        if descriptor[0] == 255:
            break
        if descriptor[0] == 2 and descriptor[1:6] == b"CD001":
            return descriptor[40:72].decode("utf-16-be").rstrip()
    return None


def joliet_names(iso):
    """Every path of the Joliet tree, read from the directory records."""
    data = iso.read_bytes()
    names = []

    def walk(record, prefix):
        extent = int.from_bytes(record[2:6], "little")
        size = int.from_bytes(record[10:14], "little")
        directory = data[extent * 2048:extent * 2048 + size]
        at = 0
        while at < len(directory):
            length = directory[at]
            if length == 0:  # records never cross a sector: the rest is padding
                at = (at // 2048 + 1) * 2048
                continue
            entry = directory[at:at + length]
            name = entry[33:33 + entry[32]]
            if name not in (b"\0", b"\1"):
                path = prefix + name.decode("utf-16-be")
                names.append(path)
                if entry[25] & 2:
                    walk(entry, path + "/")
            at += length

    for sector in range(16, 32):
        descriptor = data[sector * 2048:(sector + 1) * 2048]
        if descriptor[0] == 255:
            break
        if descriptor[0] == 2 and descriptor[1:6] == b"CD001":
            walk(descriptor[156:190], "/")
    return names


def pack(script, checker, folder, name):
    return subprocess.run([script, str(folder), str(name)], capture_output=True, text=True,
                          env={"PATH": "/usr/local/bin:/usr/bin:/bin", "CHECKER": checker})


def main():
    script, checker, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)

    good = work / "office"
    collection(good, FILES)
    result = pack(script, checker, good, work / "out" / "office")
    expect(result.returncode == 0, f"a clean collection is refused: {result.stderr}")
    zip_path, iso = work / "out" / "office.zip", work / "out" / "office.iso"
    if zip_path.exists():
        with zipfile.ZipFile(zip_path) as archive:
            names = {n.rstrip("/") for n in archive.namelist()}
            expect(set(FILES) <= names, f"the zip holds {sorted(names)}")
            expect(archive.read("launcher.ini") == FILES["launcher.ini"], "launcher.ini changed in the zip")
    else:
        failures.append("no zip")
    if iso.exists():
        info = subprocess.run(["isoinfo", "-d", "-i", str(iso)], capture_output=True,
                              text=True, check=True).stdout
        expect("Volume id: Office Tools 26\n" in info, f"the ISO's label: {info}")
        expect(joliet_label(iso) == "Office Tools 26", f"the Joliet label: {joliet_label(iso)!r}")
        if "Joliet with UCS level" in info:
            listing = set(subprocess.run(["isoinfo", "-J", "-f", "-i", str(iso)],
                                         capture_output=True, text=True, errors="replace",
                                         check=True).stdout.splitlines())
            joliet = set(joliet_names(iso))
            for name in FILES:
                # isoinfo prints names in the locale's charset: the others are read here.
                found = "/" + name in (listing if name.isascii() else joliet)
                expect(found, f"the ISO's Joliet names lack /{name}: {sorted(joliet)}")
            settings = subprocess.run(["isoinfo", "-J", "-x", "/launcher.ini", "-i", str(iso)],
                                      capture_output=True, check=True).stdout
            expect(settings == FILES["launcher.ini"], "launcher.ini changed in the ISO")
        else:
            failures.append("the ISO has no Joliet names")
    else:
        failures.append("no ISO")

    # An installer the settings name but the collection lacks: an error.
    bad = work / "broken"
    collection(bad, {k: v for k, v in FILES.items() if not k.startswith("word/")})
    result = pack(script, checker, bad, work / "out" / "broken")
    expect(result.returncode != 0, "a collection with a checker error is packed")
    expect("not packed" in result.stderr, f"the refusal does not say so: {result.stderr}")
    expect("error" in result.stdout, f"the checker's error is not shown: {result.stdout}")
    for leftover in ("broken.zip", "broken.iso"):
        expect(not (work / "out" / leftover).exists(), f"{leftover} was written")

    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
