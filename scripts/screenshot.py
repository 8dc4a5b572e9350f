#!/usr/bin/python3
"""Makes the README's screenshot: the built viewer on its default media (the
pack beside it), on a private Xvfb display, grabbed once the view has
settled, written as a PNG.

  screenshot.py --viewer build/skerry/skerry --probe build/tools/skerry-x11-probe
                --out docs/screenshot.png
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing is written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from e2e_support import Display, Viewer, write_png  # noqa: E402


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--viewer", required=True)
    p.add_argument("--probe", required=True)
    p.add_argument("--out", required=True)
    args = p.parse_args()
    folder = tempfile.mkdtemp(prefix="skerry-screenshot-")
    shutil.copy(args.viewer, os.path.join(folder, "skerry"))
    shutil.copy(os.path.join(os.path.dirname(args.viewer), "SKERRY.db"), folder)
    display = Display()
    try:
        viewer = Viewer(args.probe, display, folder)
        try:
            viewer.wait_running()
            viewer.frames(40)  # the frame rate shown settles
            shot = viewer.shot()
            viewer.end("close")
        finally:
            viewer.kill()
    finally:
        display.close()
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    write_png(args.out, shot.width, shot.height, shot.rgb)
    shutil.rmtree(folder, ignore_errors=True)
    print("wrote", args.out)


if __name__ == "__main__":
    main()
