#!/usr/bin/python3
"""End-to-end tests of the SKERRY viewer.

Each case copies the built viewer into a fresh temporary folder with the
media it needs, starts it there on a private Xvfb display (so that cases can
run side by side and never touch the user's screen), drives it with xdotool
(presses are held for several frames, since the viewer polls the mouse once a
frame), looks at it through screenshots taken with ImageMagick's `import`
and compared pixel by pixel, and ends it by one of the three ways a person
would (Escape, Alt+F4, closing the window), expecting "exit" as the last line
of its standard output and exit code 0.

  viewer_e2e.py --viewer build/skerry/skerry --media build/media
                [--pack build/skerry/SKERRY.db] --probe skerry-x11-probe CASE

Only the standard library and the command-line tools Xvfb, xdotool, xprop,
xwininfo and import are used.
"""
import argparse
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

CLEAR = (80, 80, 224)  # the frame clear colour 0xE05050
PANEL_LINE = (128, 128, 12)  # 0x0C8080
LOADING_LINE = (128, 128, 128)  # 0x808080
MEDIA_FILES = [
    "smalfont.png", "about.png", "camera_32x32.png", "arrow_l_32x32.png",
    "arrow_r_32x32.png", "arrow_u_32x32.png", "arrow_d_32x32.png", "clicked_down.png",
    "clicked_up.png", "clicked_left.png", "clicked_right.png", "texture2.png",
    "Swiss_300x300.ddd",
]
# Button centres (each button is 32 x 32 from its top-left corner).
ALT_DOWN = (590 + 16, 75 + 16)
TURN_RIGHT = (763 + 16, 40 + 16)
CAMERA_UP = (725 + 16, 5 + 16)
CAMERA_LINE = (210, 60, 400, 77)  # "Camera @ : ..." text box
ALTITUDE_READOUT = (600, 47, 680, 64)
STATISTICS = (10, 10, 200, 52)
HELP_LINE = (43, 120, 780, 137)
CREDIT_LINE = (80, 465, 600, 480)
LOADING_TEXT = (270, 200, 530, 218)
CAMERA_SYMBOL = (725, 40)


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
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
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


# ------------------------------------------------------ fixture terrain

METRES_PER_NM = 1852.0
FIXTURE_NODES = 31  # 1 nm apart: the terrain spans 30 x 30 nm
# Plateaus (x0, z0, x1, z1 in nm, metres); the rest of the ground lies at 0 m.
PLATEAUS = {
    "high": (4, 18, 12, 26, 2500.0),   # red at 1930 m
    "middle": (18, 4, 26, 12, 1800.0),  # yellow at 1930 m (within 296.875 m below)
    "low": (4, 4, 12, 12, 500.0),      # green at 1930 m
}


def fixture_height(x, z):
    for x0, z0, x1, z1, metres in PLATEAUS.values():
        if x0 <= x <= x1 and z0 <= z <= z1:
            return metres
    return 0.0


def write_fixture_terrain(path):
    """Three flat plateaus on flat ground, as a ".ddd" text model whose
    texture coordinates pick the clearance-ramp row of each node's height."""
    n = FIXTURE_NODES
    heights = [[fixture_height(i, j) for j in range(n)] for i in range(n)]
    lines = ["DDDA", "1.1", str(n * n)]
    # v = 1 - (metres + 512) / 9500 in the ramp; the text form holds -v.
    lines += ["0.5 %.7f" % -(1.0 - (heights[i][j] + 512.0) / 9500.0)
              for i in range(n) for j in range(n)]
    lines.append(str((n - 1) * (n - 1)))
    for i in range(n - 1):
        for j in range(n - 1):
            a, b, c, d = i * n + j, i * n + j + 1, (i + 1) * n + j + 1, (i + 1) * n + j
            lines.append("255 255 255 4 %d %d %d %d %d %d %d %d" % (a, a, b, b, c, c, d, d))
    lines += ["1", str(n * n)]
    lines += ["%d %.7f %d 0 1 0" % (i, heights[i][j] / METRES_PER_NM, j)
              for i in range(n) for j in range(n)]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def project(point, eye, target, fov_y=65.0, width=800, height=480):
    """Screen pixel of a world point under the viewer's default camera
    (perspective of fov_y, look-at with up +Y)."""
    def sub(a, b):
        return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]

    def dot(a, b):
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]

    def cross(a, b):
        return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]

    def unit(a):
        length = math.sqrt(dot(a, a))
        return [c / length for c in a]

    forward = unit(sub(target, eye))
    side = unit(cross(forward, [0.0, 1.0, 0.0]))
    up = cross(side, forward)
    rel = sub(point, eye)
    cx, cy, depth = dot(rel, side), dot(rel, up), dot(rel, forward)
    f = 1.0 / math.tan(math.radians(fov_y) / 2.0)
    ndc_x = f / (width / height) * cx / depth
    ndc_y = f * cy / depth
    return int((ndc_x + 1.0) / 2.0 * width), int((1.0 - ndc_y) / 2.0 * height)


def fixture_view(camera_index=45):
    """Eye and target of the viewer's start-up camera over the fixture."""
    size = FIXTURE_NODES - 1
    top = max(p[4] for p in PLATEAUS.values()) / METRES_PER_NM
    centre = [size / 2.0, top / 2.0, size / 2.0]
    half = abs(1.0 + size - centre[0])
    radius = math.sqrt(2.0 * half * half)
    angle = math.radians(camera_index)
    eye = [math.sin(angle) * radius + centre[0], 4.0 * centre[1],
           math.cos(angle) * radius + centre[2]]
    return eye, centre


def plateau_pixel(name):
    x0, z0, x1, z1, metres = PLATEAUS[name]
    eye, target = fixture_view()
    return project([(x0 + x1) / 2.0, metres / METRES_PER_NM, (z0 + z1) / 2.0], eye, target)


# --------------------------------------------------------------- display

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


# ---------------------------------------------------------------- viewer

class Viewer:
    def __init__(self, args, display, folder):
        self.args, self.folder = args, folder
        self.env = dict(os.environ, DISPLAY=display.name, LIBGL_ALWAYS_SOFTWARE="1",
                        TMPDIR=folder)
        self.env.pop("SDL_VIDEODRIVER", None)
        self.stdout = open(os.path.join(folder, "stdout.txt"), "w+")
        self.stderr = open(os.path.join(folder, "stderr.txt"), "w+")
        self.started = time.monotonic()
        # Started from another folder: the viewer finds its media beside itself.
        self.process = subprocess.Popen([os.path.join(folder, "skerry")], cwd="/",
                                        env=self.env, stdout=self.stdout, stderr=self.stderr)
        self.window = self.probe("find", "SKERRY", "30000").strip()
        check(self.window, "no window titled SKERRY")

    def probe(self, *words, allow_failure=False):
        result = subprocess.run([self.args.probe, *words], env=self.env, capture_output=True,
                                text=True, timeout=120)
        if result.returncode != 0 and not allow_failure:
            raise Failure("skerry-x11-probe %s failed: %s" % (words[0], result.stderr.strip()))
        return result.stdout if result.returncode == 0 else None

    def run(self, *command):
        subprocess.run(command, env=self.env, check=True, timeout=60,
                       stdout=subprocess.DEVNULL)

    def alive(self):
        return self.process.poll() is None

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
            kept = os.path.join(self.args.keep, what.replace(" ", "_") + ".ppm")
            shutil.copy(path, kept)
            print("last screenshot kept in", kept)

    def wait_running(self):
        """The first frame of the running view: the panel's top-left corner
        is drawn (the loading frame has none)."""
        return self.wait_for([(1, 1, (48, 48, 48), 10), (1, 110, (0, 0, 0), 10)],
                             "the running view")

    def shot(self):
        data = subprocess.run(["import", "-window", self.window, "ppm:-"], env=self.env,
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


def prepare(args, folder, pack=True, loose=(), extra=None):
    """The viewer and the chosen media in folder."""
    shutil.copy(args.viewer, os.path.join(folder, "skerry"))
    if pack:
        check(args.pack and os.path.exists(args.pack), "no SKERRY.db to test with")
        shutil.copy(args.pack, os.path.join(folder, "SKERRY.db"))
    for name in loose:
        shutil.copy(os.path.join(args.media, name), os.path.join(folder, name))
    for name, writer in (extra or {}).items():
        writer(os.path.join(folder, name))


# ----------------------------------------------------------------- cases

def check_panel(shot):
    check((shot.width, shot.height) == (800, 480),
          "the screenshot is %d x %d" % (shot.width, shot.height))
    corners = [((1, 1), (0x30,) * 3), ((1, 110), (0,) * 3), ((678, 110), (0x50,) * 3),
               ((678, 1), (0x60,) * 3), ((682, 1), (0x60,) * 3), ((682, 110), (0x50,) * 3),
               ((798, 110), (0x60,) * 3), ((798, 1), (0xB8,) * 3)]
    for (x, y), colour in corners:
        check(near(shot.pixel(x, y), colour, 8),
              "panel pixel (%d, %d) is %s, not near %s" % (x, y, shot.pixel(x, y), colour))
    for x in (2, 100, 300, 531, 533, 640, 679, 681, 720, 797):
        check(near(shot.pixel(x, 112), PANEL_LINE, 6),
              "line pixel (%d, 112) is %s" % (x, shot.pixel(x, 112)))
    for x, y in ((680, 3), (680, 100), (532, 3), (532, 100)):
        check(near(shot.pixel(x, y), PANEL_LINE, 6),
              "line pixel (%d, %d) is %s" % (x, y, shot.pixel(x, y)))


def check_texts(shot, what):
    for box, name, least in ((STATISTICS, "statistics", 60), (HELP_LINE, "help line", 200),
                             (ALTITUDE_READOUT, "altitude readout", 15),
                             (CREDIT_LINE, "credit line", 60)):
        n = shot.count(box, bright)
        check(n >= least, "%s: only %d text pixels in the %s" % (what, n, name))


def check_sky(shot, y=145):
    """The clear colour where no terrain is (between the help line and the
    horizon)."""
    clear = sum(1 for x in range(0, 800, 10) if near(shot.pixel(x, y), CLEAR, 2))
    check(clear >= 60, "only %d of 80 pixels of row %d show the clear colour" % (clear, y))


def check_terrain_colours(shot):
    counts = {}
    for p in shot.pixels((0, 140, 800, 480)):
        c = classify(p)
        counts[c] = counts.get(c, 0) + 1
    for colour in ("red", "yellow", "green"):
        check(counts.get(colour, 0) >= 50,
              "the default view shows %d %s pixels" % (counts.get(colour, 0), colour))


def case_startup(args, display, folder):
    """The loading line, then the running view from the pack alone."""
    prepare(args, folder)
    v = Viewer(args, display, folder)
    try:
        loading = v.wait_for([(300, 222, LOADING_LINE, 10), (300, 225, LOADING_LINE, 10),
                              (300, 300, CLEAR, 3)], "the loading line")
        check(loading.count(LOADING_TEXT, bright) >= 40, "no text on the loading line")
        check(near(loading.pixel(300, 223), CLEAR, 3), "the two loading lines are one")
        title = subprocess.run(["xprop", "-id", v.window, "WM_NAME"], env=v.env,
                               capture_output=True, text=True, check=True).stdout
        check('"SKERRY"' in title, "window title: %s" % title.strip())
        info = subprocess.run(["xwininfo", "-id", v.window], env=v.env, capture_output=True,
                              text=True, check=True).stdout
        check("Width: 800" in info and "Height: 480" in info, "window size: %s" % info)
        v.wait_running()
        v.frames(10)
        shot = v.shot()
        check_panel(shot)
        check_texts(shot, "pack")
        check_sky(shot)
        check_terrain_colours(shot)
        lamp = shot.pixel(CAMERA_SYMBOL[0] + 25, CAMERA_SYMBOL[1] + 13)
        check(lamp[0] > 150 and lamp[1] < 90, "camera symbol lamp is %s" % (lamp,))
        v.end("escape")
    finally:
        v.kill()


def case_loose_files(args, display, folder):
    """Every media file loose beside the viewer, no pack."""
    prepare(args, folder, pack=False, loose=MEDIA_FILES)
    v = Viewer(args, display, folder)
    try:
        v.wait_running()
        v.frames(10)
        shot = v.shot()
        check_panel(shot)
        check_texts(shot, "loose files")
        check_terrain_colours(shot)
        v.end("escape")
    finally:
        v.kill()


def solid_camera(path):
    write_png(path, 32, 32, bytes((20, 200, 60)) * (32 * 32))


def case_disk_wins(args, display, folder):
    """A loose file beside the pack is used instead of the pack's entry."""
    prepare(args, folder, extra={"camera_32x32.png": solid_camera})
    v = Viewer(args, display, folder)
    try:
        v.wait_running()
        v.frames(5)
        shot = v.shot()
        for x, y in ((CAMERA_SYMBOL[0] + 4, CAMERA_SYMBOL[1] + 4),
                     (CAMERA_SYMBOL[0] + 25, CAMERA_SYMBOL[1] + 13)):
            check(near(shot.pixel(x, y), (20, 200, 60), 6),
                  "camera symbol pixel (%d, %d) is %s, not the loose file's colour"
                  % (x, y, shot.pixel(x, y)))
        check_texts(shot, "pack with a loose file")
        v.end("alt+f4")
    finally:
        v.kill()


def case_media_missing(args, display, folder):
    """No media at all: the built-in font draws the texts and the viewer runs on."""
    prepare(args, folder, pack=False)
    v = Viewer(args, display, folder)
    try:
        v.wait_running()
        first = v.shot()
        for box, name in ((STATISTICS, "statistics"), (HELP_LINE, "help line")):
            n = first.count(box, lambda p: min(p) >= 240)
            check(n >= 40, "built-in font: only %d text pixels in the %s" % (n, name))
        time.sleep(2.0)
        check(v.alive(), "the viewer ended without its media")
        later = v.shot()
        check(near(later.pixel(1, 1), (48, 48, 48), 10), "the panel is no longer drawn")
        v.end("close")
    finally:
        v.kill()


def case_clearance(args, display, folder):
    """Red, yellow and green on the three plateaus of a fixture terrain, and
    ALT-down held until the yellow plateau turns red."""
    prepare(args, folder, extra={"Swiss_300x300.ddd": write_fixture_terrain})
    v = Viewer(args, display, folder)
    try:
        v.wait_running()
        v.frames(5)
        shot = v.shot()
        expected = {"high": "red", "middle": "yellow", "low": "green"}
        for name, colour in expected.items():
            x, y = plateau_pixel(name)
            seen = majority(shot, x, y)
            check(seen == colour, "the %s plateau at (%d, %d) shows %s, not %s"
                  % (name, x, y, seen, colour))
        check_sky(shot, y=plateau_pixel("low")[1] - 60)
        x, y = plateau_pixel("middle")
        after = v.hold_mouse(ALT_DOWN, lambda s: majority(s, x, y) == "red")
        check(majority(after, *plateau_pixel("high")) == "red", "the high plateau changed")
        check(majority(after, *plateau_pixel("low")) == "green", "the low plateau changed")
        check(after.differing(shot, ALTITUDE_READOUT) > 0, "the altitude readout stayed")
        v.end("close")
    finally:
        v.kill()


def case_buttons(args, display, folder):
    """'>>' turns the view; 'UP' raises the camera and changes its line."""
    prepare(args, folder, extra={"Swiss_300x300.ddd": write_fixture_terrain})
    v = Viewer(args, display, folder)
    try:
        v.wait_running()
        v.frames(5)
        before = v.shot()
        scene = (0, 140, 800, 480)
        area = (scene[2] - scene[0]) * (scene[3] - scene[1])
        turned = v.hold_mouse(TURN_RIGHT, lambda s: s.differing(before, scene) > area // 10)
        check(turned.differing(before, CAMERA_LINE) == 0,
              "turning the view changed the camera line")
        raised = v.hold_mouse(CAMERA_UP, lambda s: s.differing(turned, CAMERA_LINE) > 20)
        check(raised.differing(turned, scene) > 0, "raising the camera left the view as it was")
        v.end("alt+f4")
    finally:
        v.kill()


CASES = {
    "startup": case_startup,
    "loose_files": case_loose_files,
    "disk_wins": case_disk_wins,
    "media_missing": case_media_missing,
    "clearance": case_clearance,
    "buttons": case_buttons,
}


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--viewer", required=True)
    p.add_argument("--media", required=True, help="folder of the loose default media")
    p.add_argument("--pack", help="the default SKERRY.db")
    p.add_argument("--probe", required=True, help="the skerry-x11-probe helper")
    p.add_argument("--keep", default=tempfile.gettempdir(),
                   help="where screenshots of a failure are kept")
    p.add_argument("case", choices=sorted(CASES))
    args = p.parse_args()
    folder = tempfile.mkdtemp(prefix="skerry-e2e-%s-" % args.case)
    display = Display()
    try:
        CASES[args.case](args, display, folder)
    except Failure as e:
        print("FAILED %s: %s" % (args.case, e))
        for name in ("stdout.txt", "stderr.txt"):
            path = os.path.join(folder, name)
            if os.path.exists(path):
                with open(path) as f:
                    text = f.read()
                print("--- viewer %s (last lines)\n%s" % (name, "\n".join(text.splitlines()[-15:])))
        print("case folder kept:", folder)
        return 1
    finally:
        display.close()
    shutil.rmtree(folder, ignore_errors=True)
    print("passed", args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
