"""Machinery of the viewer's end-to-end tests and scripts: a private Xvfb
display, the viewer started from a folder of its own, screenshots (ImageMagick
`import`) and pixel tests, held mouse presses and key presses (xdotool), the
three ways to end it, and reading the fixed-pitch panel texts back from a
screenshot with the glyphs of the font image. Standard library only.
"""
import os
import shutil
import struct
import subprocess
import time
import zlib

CLEAR = (80, 80, 224)  # the frame clear colour 0xE05050
PANEL_LINE = (128, 128, 12)  # 0x0C8080
LOADING_LINE = (128, 128, 128)  # 0x808080


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---------------------------------------------------------------- images

class Shot:
    """An RGB screenshot, top row first."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @staticmethod
    def from_ppm(data):
        fields, pos = [], 0
        while len(fields) < 4:
            # Short or empty data fails here instead of looping at its end.
            check(pos < len(data), "short PPM screenshot header")
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                line_end = data.find(b"\n", pos)
                check(line_end >= 0, "short PPM screenshot header")
                pos = line_end + 1
                continue
            end = pos
            while end < len(data) and not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        check(fields[0] == b"P6" and fields[3] == b"255", "not an 8-bit PPM screenshot")
        width, height = int(fields[1]), int(fields[2])
        rgb = data[pos + 1:pos + 1 + width * height * 3]
        check(len(rgb) == width * height * 3, "short PPM screenshot")
        return Shot(width, height, rgb)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def pixels(self, box):
        x0, y0, x1, y1 = box
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                yield self.pixel(x, y)

    def count(self, box, predicate):
        return sum(1 for p in self.pixels(box) if predicate(p))

    def differing(self, other, box):
        x0, y0, x1, y1 = box
        return sum(1 for y in range(y0, y1) for x in range(x0, x1)
                   if self.pixel(x, y) != other.pixel(x, y))

    def save(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height) + self.rgb)


def near(p, colour, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(p, colour))


def bright(p):
    """A text pixel: the fonts draw white glyphs."""
    return min(p) >= 170


def classify(p):
    """The clearance colour that a lit ramp pixel shows, or None."""
    r, g, b = p
    if r >= 50 and r > 2.2 * g and r > 2.2 * b:
        return "red"
    if g >= 50 and g > 2.2 * r and g > 2.2 * b:
        return "green"
    if r >= 50 and g >= 50 and abs(r - g) < 0.3 * max(r, g) and b < 0.5 * min(r, g):
        return "yellow"
    return None


def majority(shot, x, y, radius=3):
    votes = {}
    for p in shot.pixels((x - radius, y - radius, x + radius + 1, y + radius + 1)):
        c = classify(p)
        votes[c] = votes.get(c, 0) + 1
    return max(votes, key=votes.get)


def write_png(path, width, height, rgb):
    """A plain 8-bit RGB PNG."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n"
                + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def read_png(path):
    """(width, height, RGBA bytes) of an 8-bit RGB or RGBA PNG that is not
    interlaced, as the media tools write them."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "%s is not a PNG" % path)
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    check(depth == 8 and colour_type in (2, 6) and interlace == 0, "%s: unsupported PNG" % path)
    channels = 4 if colour_type == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + a) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + b) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(row))
        previous = row
    pixels = b"".join(rows)
    if channels == 3:
        pixels = b"".join(pixels[i:i + 3] + b"\xff" for i in range(0, len(pixels), 3))
    return width, height, pixels


class FixedPitchReader:
    """Reads text that the viewer drew in fixed pitch with a font image of
    128 glyphs in 16 x 8 cells (white glyphs with alpha): the coverage seen
    in each cell of the screenshot, measured against the cell's darkest
    pixel as background, is matched with the alpha of every printable glyph."""

    def __init__(self, font_png):
        width, height, rgba = read_png(font_png)
        self.cell_width, self.cell_height = width // 16, height // 8
        self.glyphs = {}
        for code in range(32, 127):
            x0 = (code % 16) * self.cell_width
            y0 = (code // 16) * self.cell_height
            self.glyphs[chr(code)] = [
                rgba[((y0 + y) * width + x0 + x) * 4 + 3] / 255.0
                for y in range(self.cell_height) for x in range(self.cell_width)]

    def read(self, shot, x, y, count):
        text = ""
        for i in range(count):
            levels = [min(shot.pixel(x + i * self.cell_width + cx, y + cy))
                      for cy in range(self.cell_height) for cx in range(self.cell_width)]
            background = min(levels)
            span = max(1, 255 - background)
            seen = [(v - background) / span for v in levels]
            text += min(self.glyphs, key=lambda c: sum(
                abs(a - b) for a, b in zip(self.glyphs[c], seen)))
        return text.rstrip()


class Display:
    """A private Xvfb server for one case."""

    def __init__(self):
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            self.process.kill()
            raise Failure("Xvfb did not start")
        self.name = ":" + number

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


class Viewer:
    """The viewer started from folder/skerry (with whatever media lies
    beside it) on the display; probe is the skerry-x11-probe helper; a failed
    wait keeps its last grab in keep."""

    def __init__(self, probe, display, folder, keep=None):
        self.probe_path, self.folder, self.keep = probe, folder, keep or folder
        self.env = dict(os.environ, DISPLAY=display.name, LIBGL_ALWAYS_SOFTWARE="1",
                        TMPDIR=folder)
        self.env.pop("SDL_VIDEODRIVER", None)
        self.stdout = open(os.path.join(folder, "stdout.txt"), "w+")
        self.stderr = open(os.path.join(folder, "stderr.txt"), "w+")
        self.started = time.monotonic()
        # Started from another folder: the viewer finds its media beside itself.
        self.process = subprocess.Popen([os.path.join(folder, "skerry")], cwd="/",
                                        env=self.env, stdout=self.stdout, stderr=self.stderr)
        try:
            self.window = self.probe("find", "SKERRY", "30000").strip()
            check(self.window, "no window titled SKERRY")
        except BaseException:
            # The caller gets no Viewer to kill: stop the process here.
            self.kill()
            raise

    def probe(self, *words, allow_failure=False):
        result = subprocess.run([self.probe_path, *words], env=self.env, capture_output=True,
                                text=True, timeout=120)
        if result.returncode != 0 and not allow_failure:
            raise Failure("skerry-x11-probe %s failed: %s" % (words[0], result.stderr.strip()))
        return result.stdout if result.returncode == 0 else None

    def run(self, *command):
        subprocess.run(command, env=self.env, check=True, timeout=60,
                       stdout=subprocess.DEVNULL)

    def alive(self):
        return self.process.poll() is None

    def peak_memory_kib(self):
        """The peak resident memory of the process so far (VmHWM)."""
        with open("/proc/%d/status" % self.process.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def wait_for(self, conditions, what, timeout=60.0):
        """Waits (grabbing every few ms) until every condition holds:
        (x, y, colour, tolerance) for 'near' or (x, y, colour, tolerance, False)
        for 'not near'. Returns that grab."""
        path = os.path.join(self.folder, "wait.ppm")
        words = []
        for c in conditions:
            x, y, colour, tolerance = c[:4]
            op = "=" if len(c) < 5 or c[4] else "!"
            words.append("%d,%d,%s,%d,%d,%d,%d" % (x, y, op, *colour, tolerance))
        ok = self.probe("wait", self.window, str(int(timeout * 1000)), path, *words,
                        allow_failure=True)
        if ok is None:
            self.keep_shot(path, what)
            raise Failure("timed out waiting for %s" % what)
        with open(path, "rb") as f:
            return Shot.from_ppm(f.read())

    def keep_shot(self, path, what):
        if os.path.exists(path):
            kept = os.path.join(self.keep, what.replace(" ", "_") + ".ppm")
            shutil.copy(path, kept)
            print("last screenshot kept in", kept)

    def wait_running(self):
        """The first frame of the running view: the panel's top-left corner
        is drawn (the loading frame has none)."""
        return self.wait_for([(1, 1, (48, 48, 48), 10), (1, 110, (0, 0, 0), 10)],
                             "the running view")

    def shot(self):
        data = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"], env=self.env,
                              capture_output=True, check=True, timeout=60).stdout
        return Shot.from_ppm(data)

    def frames(self, count):
        """Lets about count frames pass (a frame takes at least 14 ms)."""
        time.sleep(count * 0.03)

    def hold_mouse(self, point, until, timeout=30.0):
        """Holds the left button at point until until(shot) is true."""
        self.run("xdotool", "mousemove", "--window", self.window, str(point[0]), str(point[1]))
        self.frames(3)
        self.run("xdotool", "mousedown", "1")
        try:
            end = time.monotonic() + timeout
            while True:
                shot = self.shot()
                if until(shot):
                    return shot
                check(time.monotonic() < end and self.alive(),
                      "holding the button at %s changed nothing" % (point,))
                self.frames(2)
        finally:
            self.run("xdotool", "mouseup", "1")
            self.run("xdotool", "mousemove", "--window", self.window, "400", "300")
            self.frames(3)

    def hold_keys(self, keys):
        self.run("xdotool", "mousemove", "--window", self.window, "400", "300")
        self.run("xdotool", "windowfocus", "--sync", self.window)
        self.run("xdotool", "keydown", keys)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            pass
        finally:
            self.run("xdotool", "keyup", keys)

    def end(self, how):
        """Ends the viewer by Escape, Alt+F4 or closing the window."""
        check(self.alive(), "the viewer ended by itself")
        if how == "escape":
            self.hold_keys("Escape")
        elif how == "alt+f4":
            self.hold_keys("alt+F4")
        else:
            self.probe("close", self.window)
        try:
            code = self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure("the viewer did not end after %s" % how)
        self.stdout.seek(0)
        lines = self.stdout.read().splitlines()
        check(lines and lines[-1] == "exit",
              "after %s the last output line is %r, not 'exit'" % (how, lines[-1:]))
        check(code == 0, "after %s the exit code is %d" % (how, code))

    def kill(self):
        if self.alive():
            self.process.kill()
            self.process.wait()
