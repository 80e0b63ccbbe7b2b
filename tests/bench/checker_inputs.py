#!/usr/bin/env python3
"""Writes the collections scripts/bench-checker runs collection-check on.

  checker_inputs.py FOLDER
makes FOLDER/entries50, entries100 (a settings file of 50 and 100 MB:
[Options], then entry sections with their keys, as a large collection has),
FOLDER/lines50 (50 MB of short unknown keys, the most lines for the size),
FOLDER/names50 and sections50 (50 MB of short keys, or of short section
headers, each name written once: the most names to tell apart),
FOLDER/longkey (one unknown key whose name is 1 MB long) and
FOLDER/bigtext (an InstallTxt of 300 MB)."""
import os
import sys

MB = 1 << 20


def entry(n):
    return (f"[Entry{n}]\r\nName=Program number {n}\r\n"
            f"Description=A program of the collection, entry {n}\r\n"
            f"InstallApp=$CURRENTPATH$\\setup\\p{n}\\setup.exe /q\r\n"
            f"InfoTxt=$CURRENTPATH$\\info.txt\r\nText1=1.2 MB\r\nAskBeforeInstall=1\r\n")


def write_entries(folder, size):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "info.txt"), "wb") as f:
        f.write(b"About it.\r\n")
    with open(os.path.join(folder, "launcher.ini"), "w", newline="") as f:
        f.write("[Options]\r\nCaption=Bench\r\nNumEntries=5000\r\n")
        written, n = 0, 1
        while written < size:
            text = entry(n)
            f.write(text)
            written += len(text)
            n += 1


def write_lines(folder, size):
    os.makedirs(folder, exist_ok=True)
    line = "k=v\r\n"
    with open(os.path.join(folder, "launcher.ini"), "w", newline="") as f:
        f.write("[Options]\r\n")
        f.write(line * (size // len(line)))


def short_names(count, width=5):
    """Distinct lower-case names of the same width, in counting order."""
    letters = "abcdefghijklmnopqrstuvwxyz"
    for n in range(count):
        name = []
        for _ in range(width):
            n, digit = divmod(n, 26)
            name.append(letters[digit])
        yield "".join(name)


def write_names(folder, size, header):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "launcher.ini"), "w", newline="") as f:
        f.write("[Options]\r\n")
        line = len("[aaaaa]\n" if header else "aaaaa\n")
        pattern = "[{}]\n" if header else "{}\n"
        f.write("".join(pattern.format(name) for name in short_names(size // line)))


def write_long_key(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "launcher.ini"), "w", newline="") as f:
        f.write("[Options]\r\n" + "Q" * MB + "=1\r\n")


def write_big_text(folder, size):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "launcher.ini"), "w", newline="") as f:
        f.write("[Options]\r\nNumEntries=1\r\n[Entry1]\r\nName=A\r\n"
                "InstallTxt=$CURRENTPATH$\\big.txt\r\n")
    with open(os.path.join(folder, "big.txt"), "wb") as f:
        block = b"x" * 78 + b"\r\n"
        for _ in range(size // len(block)):
            f.write(block)


def main():
    root = sys.argv[1]
    write_entries(os.path.join(root, "entries50"), 50 * MB)
    write_entries(os.path.join(root, "entries100"), 100 * MB)
    write_lines(os.path.join(root, "lines50"), 50 * MB)
    write_names(os.path.join(root, "names50"), 50 * MB, header=False)
    write_names(os.path.join(root, "sections50"), 50 * MB, header=True)
    write_long_key(os.path.join(root, "longkey"))
    write_big_text(os.path.join(root, "bigtext"), 300 * MB)


main()
