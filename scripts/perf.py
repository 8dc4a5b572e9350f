#!/usr/bin/python3
"""Measures the viewer on its default media, each run on a fresh private Xvfb
display: the time from launch to the first frame that shows the terrain
(screenshots polled every few ms), the peak resident memory of the viewer
process, and the frame time that the panel reports (1000 / its FPS figure,
read back from the screen). In the same run, as the peer a user might open
instead, f3d renders the same terrain, exported as OBJ, offscreen to an image.

  perf.py --viewer build/skerry/skerry --probe build/tools/skerry-x11-probe
          --media build/media [--runs 3]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing is written into the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from e2e_support import CLEAR, Display, FixedPitchReader, Viewer  # noqa: E402


def viewer_run(args, folder):
    display = Display()
    try:
        viewer = Viewer(args.probe, display, folder)
        try:
            # The panel is drawn and the ground fills the bottom of the screen.
            viewer.wait_for([(1, 1, (48, 48, 48), 10), (400, 470, CLEAR, 12, False),
                             (400, 470, (0, 0, 0), 12, False)], "the first terrain frame")
            to_terrain = time.monotonic() - viewer.started
            reader = FixedPitchReader(os.path.join(args.media, "smalfont.png"))
            rates = []
            time.sleep(1.0)
            for _ in range(8):
                text = reader.read(viewer.shot(), 10, 10, 14)
                if text.startswith("FPS  : ") and text[7:].isdigit() and int(text[7:]) > 0:
                    rates.append(int(text[7:]))
                time.sleep(0.25)
            peak = viewer.peak_memory_kib()
            viewer.end("close")
        finally:
            viewer.kill()
    finally:
        display.close()
    frame_ms = 1000.0 / statistics.mean(rates) if rates else float("nan")
    return to_terrain, peak, frame_ms, rates


def f3d_run(obj, image):
    display = Display()
    try:
        env = dict(os.environ, DISPLAY=display.name, LIBGL_ALWAYS_SOFTWARE="1")
        start = time.monotonic()
        subprocess.run(["f3d", "--output=" + image, "--resolution=800,480", obj], env=env,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=300)
        return time.monotonic() - start
    finally:
        display.close()


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--viewer", required=True)
    p.add_argument("--probe", required=True)
    p.add_argument("--media", required=True, help="the loose default media (for the font)")
    p.add_argument("--runs", type=int, default=3)
    args = p.parse_args()
    work = tempfile.mkdtemp(prefix="skerry-perf-")
    try:
        results = []
        for i in range(args.runs):
            folder = os.path.join(work, "run%d" % i)
            os.mkdir(folder)
            shutil.copy(args.viewer, os.path.join(folder, "skerry"))
            shutil.copy(os.path.join(os.path.dirname(args.viewer), "SKERRY.db"), folder)
            results.append(viewer_run(args, folder))
        obj = os.path.join(work, "terrain.obj")
        subprocess.run([sys.executable, os.path.join(HERE, "..", "tools", "topobathy_terrain.py"),
                        "--obj", obj], check=True, stdout=subprocess.DEVNULL)
        f3d = [f3d_run(obj, os.path.join(work, "f3d.png")) for _ in range(args.runs)]
    finally:
        shutil.rmtree(work, ignore_errors=True)

    launch = statistics.median(r[0] for r in results)
    print("SKERRY on its default media (%d runs, each on a fresh Xvfb, Mesa llvmpipe)" % args.runs)
    for i, (to_terrain, peak, frame_ms, rates) in enumerate(results):
        print("  run %d: launch to first terrain frame %.3f s, peak memory %.1f MiB, "
              "panel frame time %.1f ms (FPS shown: %s)"
              % (i + 1, to_terrain, peak / 1024.0, frame_ms, ", ".join(map(str, rates))))
    print("  median launch to first terrain frame: %.3f s" % launch)
    print("  peak memory (largest): %.1f MiB" % (max(r[1] for r in results) / 1024.0))
    print("  panel frame time (median): %.1f ms" % statistics.median(r[2] for r in results))
    print("f3d %s rendering the same terrain from OBJ offscreen to an 800 x 480 image"
          % subprocess.run(["f3d", "--version"], capture_output=True, text=True)
          .stdout.split("\n")[0].replace("f3d ", ""))
    print("  runs: %s s; median %.3f s" % (", ".join("%.3f" % t for t in f3d),
                                           statistics.median(f3d)))
    ratio = launch / statistics.median(f3d)
    print("launch to terrain / f3d to image: %.2f (target: at most 0.5) %s"
          % (ratio, "met" if ratio <= 0.5 else "NOT met"))


if __name__ == "__main__":
    main()
