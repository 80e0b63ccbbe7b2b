"""Runs every ImageMagick command that docs/settings.md gives on pictures of each kind an author brings (photo and flat, with and without
transparency, grey, splash and banner sizes, widths that need row padding) and
loads each result with the launcher's own reader: it must be taken, and show
the picture, put on white where it was transparent.

    picture_recipes.py SETTINGS_MD BMP_LOAD WORK_DIR
"""
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

# name: (how ImageMagick draws it, largest mean difference per channel allowed)
# Flat pictures must come back exactly; photos lose colours to the palette.
PICTURES = {
    "splash-photo.jpg": (["-size", "451x281", "gradient:#c03010-#1040d0",
                          "-swirl", "120"], 6.0),
    "banner-flat.png": (["-size", "421x84", "xc:#204080", "-fill", "#f0c020",
                         "-draw", "rectangle 20,12 140,70",
                         "-fill", "#c02020", "-draw", "rectangle 200,12 260,70"], 0.0),
    "two-colours.png": (["-size", "203x61", "xc:white", "-fill", "black",
                         "-draw", "rectangle 10,10 90,50"], 0.0),
    "grey-photo.png": (["-size", "301x151", "gradient:black-white",
                        "-colorspace", "Gray"], 3.0),
    # A logo on a transparent background, as drawing programs export one.
    "logo-alpha.png": (["-size", "257x97", "xc:none", "-fill", "#f0c020",
                        "-draw", "rectangle 30,20 200,80", "PNG32:"], 0.0),
    # An opaque picture that still carries an alpha channel.
    "photo-opaque-alpha.png": (["-size", "401x257", "gradient:#10a040-#f0f0a0",
                                "-swirl", "90", "-alpha", "set", "PNG32:"], 6.0),
    "photo-half-transparent.png": (["-size", "333x201", "gradient:#ff0000-#0000ff",
                                    "-alpha", "set", "-channel", "A",
                                    "-evaluate", "set", "50%", "+channel", "PNG32:"], 6.0),
    # A .bmp the launcher refuses (32 bits with alpha, a 124-byte header),
    # converted in place: the document says the command does that with one
    # name for both.
    "refused-32-bits.bmp": (["-size", "211x75", "xc:none", "-fill", "#3060c0",
                             "-draw", "circle 100,37 100,10", "BMP:"], 3.0),
}


def recipes(markdown):
    """The convert commands in the document's sh blocks."""
    commands = []
    for block in re.findall(r"^```sh\n(.*?)^```", markdown, re.S | re.M):
        commands += [line for line in block.splitlines() if line.startswith("convert ")]
    if not commands:
        sys.exit("the settings document gives no convert command")
    return commands


def make(name, how, work):
    path = work / name
    args = list(how)
    prefix = ""
    if args[-1].endswith(":"):
        prefix = args.pop()
    subprocess.run(["convert", *args, prefix + str(path)], check=True)
    return path


def ppm_pixels(data):
    """The pixel bytes of a binary PPM with maxval 255, and its size."""
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P6" and fields[3] == b"255", fields[:4]
    return (int(fields[1]), int(fields[2])), fields[4]


def expected(source, work):
    """The source as it should appear: on white where it is transparent."""
    out = work / (source.name + ".expected.ppm")
    subprocess.run(["convert", str(source), "-background", "white", "-alpha", "remove",
                    "-alpha", "off", "-depth", "8", "PPM:" + str(out)], check=True)
    return ppm_pixels(out.read_bytes())


def main():
    settings, bmp_load, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    work.mkdir(parents=True, exist_ok=True)
    commands = recipes(pathlib.Path(settings).read_text(encoding="utf-8"))
    failures = []
    for number, command in enumerate(commands, 1):
        words = shlex.split(command)
        if "picture.png" not in words or "BMP3:picture.bmp" not in words:
            failures.append(f"{command!r}: does not read picture.png and write BMP3:picture.bmp")
            continue
        for name, (how, tolerance) in PICTURES.items():
            source = make(name, how, work)
            target = work / f"{source.stem}.{number}.bmp"
            given = source
            if source.suffix == ".bmp":
                given = target
                shutil.copyfile(source, target)
            run = [str(given) if w == "picture.png" else
                   "BMP3:" + str(target) if w == "BMP3:picture.bmp" else w for w in words]
            subprocess.run(run, check=True)
            loaded = work / (target.name + ".ppm")
            result = subprocess.run([bmp_load, str(target), str(loaded)],
                                    capture_output=True, text=True)
            if result.returncode != 0:
                failures.append(f"{command!r} on {name}: {result.stderr.strip()}")
                continue
            print(result.stdout.strip())
            size, want = expected(source, work)
            got_size, got = ppm_pixels(loaded.read_bytes())
            if got_size != size:
                failures.append(f"{command!r} on {name}: {got_size} pixels, not {size}")
                continue
            mean = sum(abs(a - b) for a, b in zip(got, want)) / len(want)
            if mean > tolerance:
                failures.append(f"{command!r} on {name}: differs by {mean:.2f} per channel"
                                f" on average (at most {tolerance} allowed)")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(commands)} command(s) from the document, {len(PICTURES)} pictures each")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
