// skerry-button-images <folder>: draws the viewer's 32 x 32 panel images into
// the folder: the four arrows ("arrow_l/r/u/d_32x32.png") and their pressed
// forms ("clicked_left/right/up/down.png"), the camera symbol
// ("camera_32x32.png") and "texture2.png". RGB images; whatever is not part
// of a picture is the sprite key colour (red 255, green 0, blue 128), which
// the viewer turns transparent, so picture edges against it are kept hard.
#include "png_file_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Size = 32;
constexpr int Samples = 4; // supersampling per axis for the arrow edges

struct Rgb {
    double R, G, B;
};
constexpr Rgb KeyColor{255, 0, 128};

struct Point {
    double X, Y;
};

// Even-odd point-in-polygon test.
bool Inside(const std::vector<Point>& poly, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X) {
            in = !in;
        }
    }
    return in;
}

// Fraction of pixel (px, py) that the polygon covers.
double Coverage(const std::vector<Point>& poly, int px, int py) {
    int hits = 0;
    for (int sy = 0; sy < Samples; ++sy) {
        for (int sx = 0; sx < Samples; ++sx) {
            hits += Inside(poly, px + (sx + 0.5) / Samples, py + (sy + 0.5) / Samples);
        }
    }
    return static_cast<double>(hits) / (Samples * Samples);
}

class Canvas {
  public:
    Canvas() : Image(Size, Size, 3) { Fill(KeyColor); }

    void Fill(Rgb c) {
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                Set(x, y, c);
            }
        }
    }
    void Set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= Size || y >= Size) {
            return;
        }
        uint8_t* p = Image.At(x, y);
        p[0] = static_cast<uint8_t>(std::clamp(c.R, 0.0, 255.0) + 0.5);
        p[1] = static_cast<uint8_t>(std::clamp(c.G, 0.0, 255.0) + 0.5);
        p[2] = static_cast<uint8_t>(std::clamp(c.B, 0.0, 255.0) + 0.5);
    }
    Rgb Get(int x, int y) const {
        const uint8_t* p = Image.At(x, y);
        return {double(p[0]), double(p[1]), double(p[2])};
    }
    // Blends a polygon over pixels that are already part of the picture.
    void Blend(const std::vector<Point>& poly, Rgb c) {
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                double a = Coverage(poly, x, y);
                if (a <= 0.0) {
                    continue;
                }
                Rgb o = Get(x, y);
                Set(x, y, {o.R + (c.R - o.R) * a, o.G + (c.G - o.G) * a, o.B + (c.B - o.B) * a});
            }
        }
    }
    ToolImage Image;
};

bool InRoundedRect(int x, int y, int x0, int y0, int x1, int y1, int radius) {
    if (x < x0 || x > x1 || y < y0 || y > y1) {
        return false;
    }
    int cx = std::clamp(x, x0 + radius, x1 - radius);
    int cy = std::clamp(y, y0 + radius, y1 - radius);
    double dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= (radius + 0.5) * (radius + 0.5);
}

// The button face of pixels 0..30 (the viewer samples up to pixel 31's
// edge): a dark face with a two-pixel bevel, raised or sunk.
void DrawButtonFace(Canvas& c, bool pressed) {
    const int lo = 0, hi = 30;
    for (int y = lo; y <= hi; ++y) {
        for (int x = lo; x <= hi; ++x) {
            if (!InRoundedRect(x, y, lo, lo, hi, hi, 4)) {
                continue;
            }
            bool border = !InRoundedRect(x, y, lo + 1, lo + 1, hi - 1, hi - 1, 3);
            bool topLeft = !InRoundedRect(x, y, lo + 3, lo + 3, hi, hi, 3);
            bool bottomRight = !InRoundedRect(x, y, lo, lo, hi - 3, hi - 3, 3);
            double shade = (pressed ? 34.0 : 84.0) + (pressed ? 10.0 : -14.0) * (y - lo) / 30.0;
            Rgb face{shade, shade, shade};
            Rgb light{170, 170, 170};
            Rgb dark{22, 22, 22};
            if (border) {
                c.Set(x, y, {12, 12, 12});
            } else if (topLeft && !bottomRight) {
                c.Set(x, y, pressed ? dark : light);
            } else if (bottomRight && !topLeft) {
                c.Set(x, y, pressed ? light : dark);
            } else {
                c.Set(x, y, face);
            }
        }
    }
}

// An arrow pointing left, in a 32 x 32 frame centred at (15.5, 15.5).
std::vector<Point> LeftArrow() {
    return {{5.5, 15.5},  {15.0, 6.0},  {15.0, 11.5}, {25.5, 11.5},
            {25.5, 19.5}, {15.0, 19.5}, {15.0, 25.0}};
}

// Turns the left arrow by quarter turns (clockwise on screen) and shifts it.
std::vector<Point> Arrow(int quarterTurns, double shift) {
    std::vector<Point> out;
    for (Point p : LeftArrow()) {
        double x = p.X - 15.5, y = p.Y - 15.5;
        for (int i = 0; i < quarterTurns; ++i) {
            double t = x;
            x = -y;
            y = t;
        }
        out.push_back({x + 15.5 + shift, y + 15.5 + shift});
    }
    return out;
}

// Grows a polygon about its centre, for the arrow's dark outline.
std::vector<Point> Grown(const std::vector<Point>& poly, double by) {
    double cx = 0, cy = 0;
    for (Point p : poly) {
        cx += p.X;
        cy += p.Y;
    }
    cx /= poly.size();
    cy /= poly.size();
    std::vector<Point> out;
    for (Point p : poly) {
        double dx = p.X - cx, dy = p.Y - cy, d = std::hypot(dx, dy);
        out.push_back({p.X + dx / d * by, p.Y + dy / d * by});
    }
    return out;
}

ToolImage ArrowButton(int quarterTurns, bool pressed) {
    Canvas c;
    DrawButtonFace(c, pressed);
    std::vector<Point> arrow = Arrow(quarterTurns, pressed ? 1.0 : 0.0);
    c.Blend(Grown(arrow, 1.4), {8, 8, 8});
    c.Blend(arrow, pressed ? Rgb{200, 230, 255} : Rgb{255, 255, 255});
    return c.Image;
}

// A camera seen from the front: body, viewfinder, lens and a red lamp.
ToolImage CameraSymbol() {
    Canvas c;
    auto circle = [](double cx, double cy, double r) {
        std::vector<Point> p;
        for (int i = 0; i < 48; ++i) {
            double a = i * 2 * M_PI / 48;
            p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        return p;
    };
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            if (InRoundedRect(x, y, 2, 9, 29, 27, 3)) {
                double shade = 92 - 2.0 * (y - 9);
                bool edge = !InRoundedRect(x, y, 3, 10, 28, 26, 2);
                c.Set(x, y, edge ? Rgb{16, 16, 16} : Rgb{shade, shade, shade + 6});
            } else if (x >= 7 && x <= 14 && y >= 5 && y <= 9) {
                bool edge = x == 7 || x == 14 || y == 5;
                c.Set(x, y, edge ? Rgb{16, 16, 16} : Rgb{70, 70, 76});
            }
        }
    }
    c.Blend(circle(16.0, 18.0, 7.2), {14, 14, 14});
    c.Blend(circle(16.0, 18.0, 5.6), {150, 150, 160});
    c.Blend(circle(16.0, 18.0, 4.4), {30, 46, 96});
    c.Blend(circle(14.6, 16.6, 1.5), {230, 235, 255});
    c.Blend(circle(25.0, 13.0, 1.6), {230, 30, 30});
    return c.Image;
}

// A small tileable ground texture (the viewer loads it but does not draw it).
ToolImage GroundTexture() {
    ToolImage image(Size, Size, 3);
    uint32_t state = 20120309u;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            state = state * 1664525u + 1013904223u;
            double n = ((state >> 8) & 0xFF) / 255.0;
            double wave =
                0.5 + 0.25 * std::sin(x * 2 * M_PI / Size) * std::cos(y * 4 * M_PI / Size);
            uint8_t* p = image.At(x, y);
            p[0] = static_cast<uint8_t>(70 + 50 * wave + 30 * n);
            p[1] = static_cast<uint8_t>(100 + 60 * wave + 30 * n);
            p[2] = static_cast<uint8_t>(40 + 20 * wave + 20 * n);
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::string folder = std::string(argv[1]) + "/";
    struct Named {
        const char* Name;
        ToolImage Image;
    };
    // Quarter turns clockwise from the left arrow: 1 up, 2 right, 3 down.
    Named images[] = {
        {"camera_32x32.png", CameraSymbol()},         {"arrow_l_32x32.png", ArrowButton(0, false)},
        {"arrow_r_32x32.png", ArrowButton(2, false)}, {"arrow_u_32x32.png", ArrowButton(1, false)},
        {"arrow_d_32x32.png", ArrowButton(3, false)}, {"clicked_left.png", ArrowButton(0, true)},
        {"clicked_right.png", ArrowButton(2, true)},  {"clicked_up.png", ArrowButton(1, true)},
        {"clicked_down.png", ArrowButton(3, true)},   {"texture2.png", GroundTexture()},
    };
    for (const Named& n : images) {
        if (!WritePngFile(folder + n.Name, n.Image)) {
            return 1;
        }
    }
    return 0;
}
