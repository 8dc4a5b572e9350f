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
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing is written into the source tree
from e2e_support import (CLEAR, LOADING_LINE, PANEL_LINE, Display, Failure, FixedPitchReader,
                         Viewer, bright, check, classify, majority, near, write_png)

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


# ------------------------------------------------------ fixture terrain

METRES_PER_NM = 1852.0
FIXTURE_NODES = 31  # 1 nm apart: the terrain spans 30 x 30 nm
# Plateaus (x0, z0, x1, z1 in nm, metres); the rest of the ground lies at 0 m.
# Heights are whole quarters of a nautical mile, so that the panel's
# metres (height x 1852, truncated) are exact.
PLATEAUS = {
    "high": (4, 18, 12, 26, 2315.0),   # 1.25 nm: red at 1930 m
    "middle": (18, 4, 26, 12, 1852.0),  # 1.0 nm: yellow at 1930 m (within 296.875 m below)
    "low": (4, 4, 12, 12, 463.0),      # 0.25 nm: green at 1930 m
}
FIXTURE_FACES = 2 * (FIXTURE_NODES - 1) ** 2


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

def start(args, display, folder):
    return Viewer(args.probe, display, folder, args.keep)


def panel_texts(args, shot):
    """The fixed-pitch texts of the panel, read back from the screenshot."""
    reader = FixedPitchReader(os.path.join(args.media, "smalfont.png"))
    return {
        "fps": reader.read(shot, 10, 10, 14),
        "faces": reader.read(shot, 10, 35, 20),
        "min": reader.read(shot, 210, 10, 30),
        "max": reader.read(shot, 210, 35, 30),
        "camera": reader.read(shot, 210, 60, 30),
        "level": reader.read(shot, 375, 85, 12),
        "altitude": reader.read(shot, 600, 47, 8),
    }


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


def check_texts(shot, what, ink=bright):
    for box, name, least in ((STATISTICS, "statistics", 60), (HELP_LINE, "help line", 200),
                             (ALTITUDE_READOUT, "altitude readout", 15),
                             (CREDIT_LINE, "credit line", 60)):
        n = shot.count(box, ink)
        check(n >= least, "%s: only %d text pixels in the %s" % (what, n, name))


def check_sky(shot, y):
    """The clear colour on a row where no terrain is."""
    clear = sum(1 for x in range(0, 800, 10) if near(shot.pixel(x, y), CLEAR, 2))
    check(clear >= 60, "only %d of 80 pixels of row %d show the clear colour" % (clear, y))


def check_default_view(args, shot, what):
    check_panel(shot)
    check_texts(shot, what)
    check_sky(shot, 145)
    counts = {}
    for p in shot.pixels((0, 140, 800, 480)):
        c = classify(p)
        counts[c] = counts.get(c, 0) + 1
    for colour in ("red", "yellow", "green"):
        check(counts.get(colour, 0) >= 50,
              "%s: the default view shows %d %s pixels" % (what, counts.get(colour, 0), colour))
    texts = panel_texts(args, shot)
    check(texts["faces"] == "Faces: 178802", "%s: %r" % (what, texts["faces"]))
    # The default terrain's lowest and highest ground: 7 m and 2205 m.
    check(texts["min"] == "Terrain min.:  7 m", "%s: %r" % (what, texts["min"]))
    check(texts["max"] in ("Terrain max.: 2204 m", "Terrain max.: 2205 m"),
          "%s: %r" % (what, texts["max"]))
    check(texts["altitude"] == "1930 m", "%s: readout %r" % (what, texts["altitude"]))
    lamp = shot.pixel(CAMERA_SYMBOL[0] + 25, CAMERA_SYMBOL[1] + 13)
    check(lamp[0] > 150 and lamp[1] < 90, "%s: the camera symbol's lamp is %s" % (what, lamp))


def case_startup(args, display, folder):
    """The loading line, then the running view, all from the pack."""
    prepare(args, folder)
    v = start(args, display, folder)
    try:
        loading = v.wait_for([(300, 222, LOADING_LINE, 10), (300, 225, LOADING_LINE, 10),
                              (300, 300, CLEAR, 3)], "the loading line")
        check(loading.count(LOADING_TEXT, bright) >= 40, "no text on the loading line")
        check(near(loading.pixel(300, 223), CLEAR, 3), "the two loading lines are one")
        title = subprocess.run(["xprop", "-id", v.window, "WM_NAME"], env=v.env,
                               capture_output=True, text=True, check=True, timeout=60).stdout
        check('"SKERRY"' in title, "window title: %s" % title.strip())
        info = subprocess.run(["xwininfo", "-id", v.window], env=v.env, capture_output=True,
                              text=True, check=True, timeout=60).stdout
        check("Width: 800" in info and "Height: 480" in info, "window size: %s" % info)
        v.wait_running()
        v.frames(10)
        check_default_view(args, v.shot(), "pack")
        v.end("escape")
    finally:
        v.kill()


def case_loose_files(args, display, folder):
    """Every media file loose beside the viewer, no pack."""
    prepare(args, folder, pack=False, loose=MEDIA_FILES)
    v = start(args, display, folder)
    try:
        v.wait_running()
        v.frames(10)
        check_default_view(args, v.shot(), "loose files")
        v.end("escape")
    finally:
        v.kill()


def solid_camera(path):
    write_png(path, 32, 32, bytes((20, 200, 60)) * (32 * 32))


def case_disk_wins(args, display, folder):
    """A loose file beside the pack is used instead of the pack's entry."""
    prepare(args, folder, extra={"camera_32x32.png": solid_camera})
    v = start(args, display, folder)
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
    """No media at all: the built-in font draws the texts, the panel is drawn
    and the viewer runs on."""
    prepare(args, folder, pack=False)
    v = start(args, display, folder)
    try:
        v.wait_running()
        first = v.shot()
        check_panel(first)
        check_texts(first, "built-in font", ink=lambda p: min(p) >= 240)
        time.sleep(2.0)
        check(v.alive(), "the viewer ended without its media")
        later = v.shot()
        check_panel(later)
        v.end("close")
    finally:
        v.kill()


def case_clearance(args, display, folder):
    """Red, yellow and green on the three plateaus of a fixture terrain (a
    loose file that wins over the pack's terrain), the statistics, and
    ALT-down held until the yellow plateau turns red."""
    prepare(args, folder, extra={"Swiss_300x300.ddd": write_fixture_terrain})
    v = start(args, display, folder)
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
        check_sky(shot, plateau_pixel("low")[1] - 60)
        texts = panel_texts(args, shot)
        wanted = {"faces": "Faces: %d" % FIXTURE_FACES, "min": "Terrain min.:  0 m",
                  "max": "Terrain max.: 2315 m", "camera": "Camera @ :    4630 m",
                  "level": "(FL150)", "altitude": "1930 m"}
        for key, text in wanted.items():
            check(texts[key] == text, "the panel shows %r, not %r" % (texts[key], text))
        check(texts["fps"].startswith("FPS  : "), "the panel shows %r" % texts["fps"])

        x, y = plateau_pixel("middle")
        after = v.hold_mouse(ALT_DOWN, lambda s: majority(s, x, y) == "red")
        check(majority(after, *plateau_pixel("high")) == "red", "the high plateau changed")
        check(majority(after, *plateau_pixel("low")) == "green", "the low plateau changed")
        # 1852 m ground is red from an altitude of 1850 m (ramp row 254) down.
        readout = panel_texts(args, after)["altitude"]
        check(readout.endswith(" m") and 1700 <= int(readout[:-2]) <= 1850,
              "with the middle plateau red the readout shows %r" % readout)
        v.end("close")
    finally:
        v.kill()


def case_buttons(args, display, folder):
    """'>>' turns the view and leaves the camera line; 'UP' raises the camera
    and its line."""
    prepare(args, folder, extra={"Swiss_300x300.ddd": write_fixture_terrain})
    v = start(args, display, folder)
    try:
        v.wait_running()
        v.frames(5)
        before = v.shot()
        scene = (0, 140, 800, 480)
        area = (scene[2] - scene[0]) * (scene[3] - scene[1])
        turned = v.hold_mouse(TURN_RIGHT, lambda s: s.differing(before, scene) > area // 10)
        check(panel_texts(args, turned)["camera"] == "Camera @ :    4630 m",
              "turning the view changed the camera line")
        raised = v.hold_mouse(CAMERA_UP, lambda s: s.differing(turned, CAMERA_LINE) > 20)
        line = panel_texts(args, raised)["camera"]
        check(line.startswith("Camera @ :    ") and line.endswith(" m")
              and int(line[14:-2]) > 4630, "after UP the camera line reads %r" % line)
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
