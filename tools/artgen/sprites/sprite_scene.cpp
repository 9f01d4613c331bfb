/*
 * Turns a list of shaded shapes into pixels, and can first turn or scale that list. RotateScene
 * and FitScene edit the scene in place and share ForEachPoint, which moves positions only; sizes
 * and cut lines are dealt with by the two functions themselves. PaintScene runs the Paint overload
 * for each shape in list order on a Canvas, which remembers the group and light value of the last
 * shape at each pixel so that Speckles can pick their targets. Shadows come last and take only
 * pixels still transparent.
 */
#include "tools/artgen/sprites/sprite_scene.h"

#include "tools/artgen/portable_math.h"
#include "tools/artgen/sprites/sprite_noise.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// The direction the light comes from: top left, and from above.
struct Vec3 {
    double x, y, z;
};
// Divided by its length, so the dot product in Lit is a plain cosine.
Vec3 const Light = [] {
    double const x = -1, y = -1, z = 1.4, n = std::sqrt(x * x + y * y + z * z);
    return Vec3 { x / n, y / n, z / n };
}();

double Lit(Vec3 n)
{
    // Normals arrive here unnormalised when a blob mixes two of them, so the length is divided
    // out.
    double const len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    double const d = (n.x * Light.x + n.y * Light.y + n.z * Light.z) / len;
    // The 0.12 is ambient light, so faces turned away stay above zero. A normal pointing straight
    // at the viewer gives 1.4 / 1.99 = 0.70 and so 0.12 + 0.88 * 0.70 = 0.74.
    return 0.12 + 0.88 * std::max(0.0, d);
}

double SmoothStep(double a, double b, double v)
{
    double t = std::clamp((v - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Two octaves of grain at 1 to 3 pixels, centred on 0.
double Grain(int x, int y, uint32_t seed)
{
    return 0.55 * (ValueNoise(x / 2.2, y / 2.2, seed) - 0.5) + 0.45 * (Hash01(x, y, seed + 1) - 0.5);
}

Rgb FromRamp(Ramp const& ramp, double v)
{
    v = std::clamp(v, 0.0, 1.0) * 3;
    // Four stops make three spans. The cap at 2 matters for v = 1, which becomes 3: span 2 with t
    // = 1 is the last stop exactly, and i + 1 stays inside the array. For v = 0.5 the result lies
    // halfway between stops 1 and 2.
    int const i = std::min(2, int(v));
    double const t = v - i;
    auto mix = [t](uint8_t a, uint8_t b) { return uint8_t(std::lround(a + (b - a) * t)); };
    Rgb const &a = ramp.stops[i], &b = ramp.stops[i + 1];
    Rgb c { mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b) };
    // Pure black is kept for shadows alone.
    if (c.r + c.g + c.b < 9)
        c = { 4, 4, 4 };
    return c;
}

struct Canvas {
    PaintedImage& image;
    // Group of the shape last painted at each pixel, -1 where there is none.
    std::vector<int> group;
    // Light value before FromRamp clamps it, so it may be below 0 or above 1.
    std::vector<double> light;

    void Set(int x, int y, Rgb c, int g, double v)
    {
        // There is no bounds check: callers loop only over boxes from Clip or over the image
        // itself.
        size_t const i = size_t(y * image.width + x);
        image.colour[i] = c;
        image.kind[i] = PixelKind::Opaque;
        group[i] = g;
        light[i] = v;
    }
};

// Both ends are inclusive.
struct Box {
    int x0, y0, x1, y1;
};

Box Clip(double x0, double y0, double x1, double y1, int w, int h)
{
    // A shape wholly outside the image gives an end smaller than its start, so the painting loops
    // simply do not run.
    return { std::max(0, int(std::floor(x0))), std::max(0, int(std::floor(y0))), std::min(w - 1, int(std::ceil(x1))),
        std::min(h - 1, int(std::ceil(y1))) };
}

void Paint(Canvas& c, Scene const& scene, Blob const& b)
{
    // The two sine weights below add up to 1, so the outline never goes beyond 1 + wobble and the
    // box misses nothing.
    double const reach = 1 + b.wobble;
    Box const box = Clip(b.x - b.rx * reach, b.y - b.ry * reach, b.x + b.rx * reach, std::min(b.y + b.ry * reach, b.cut_below),
        c.image.width, c.image.height);
    // Two phases between 0 and 6.27 taken from one seed. Seed 1000 gives 372 / 100 = 3.72 and, as
    // 1000 / 628 is 1, 0.01.
    double const p1 = (b.seed % 628) / 100.0, p2 = (b.seed / 628 % 628) / 100.0;
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) {
            double const X = x + 0.5, Y = y + 0.5;
            if (Y > b.cut_below)
                continue;
            double const dx = (X - b.x) / b.rx, dy = (Y - b.y) / b.ry;
            double const angle = Atan2(dy, dx);
            // Whole multiples of the angle make the outline meet itself where Atan2 jumps from Pi
            // to -Pi.
            double const radius = 1 + b.wobble * (0.6 * Sin(3 * angle + p1) + 0.4 * Sin(5 * angle + p2));
            double const d = std::sqrt(dx * dx + dy * dy) / radius;
            if (d > 1)
                continue;
            // The sideways parts have length d, so this z makes a unit normal: upright at the
            // centre, flat at the outline.
            Vec3 n { dx / radius, dy / radius, std::sqrt(std::max(0.0, 1 - d * d)) };
            if (b.body_mix > 0) {
                double ex = (X - b.bx) / b.brx, ey = (Y - b.by) / b.bry;
                double const e = std::sqrt(ex * ex + ey * ey);
                // Points beyond the body are pulled back to 0.98 of its edge, which keeps the
                // square root below positive.
                if (e > 0.98) {
                    ex *= 0.98 / e;
                    ey *= 0.98 / e;
                }
                Vec3 const body { ex, ey, std::sqrt(1 - ex * ex - ey * ey) };
                n = { n.x * (1 - b.body_mix) + body.x * b.body_mix, n.y * (1 - b.body_mix) + body.y * b.body_mix,
                    n.z * (1 - b.body_mix) + body.z * b.body_mix };
            }
            double v = Lit(n) - b.rim * SmoothStep(0.6, 1.0, d) + b.texture * Grain(x, y, b.seed) + b.brightness;
            if (b.ribs > 0) {
                // Ribs follow the bulge, so they crowd together towards its sides.
                double const u = Asin(std::clamp(dx / radius / std::sqrt(std::max(1e-6, 1 - dy * dy / (radius * radius))), -1.0, 1.0));
                // u is the angle round the bulge, so u * rx is a distance along its surface. With
                // ribs = 4 the middle is darkened by the full 0.22, and 2 pixels along the surface
                // by nothing.
                v -= 0.22 * (0.5 + 0.5 * Cos(u * b.rx * 2 * Pi / b.ribs));
            }
            c.Set(x, y, FromRamp(scene.ramps[size_t(b.ramp)], v), b.group, v);
        }
    }
}

void Paint(Canvas& c, Scene const& scene, Rod const& r)
{
    double const rmax = std::max(r.r0, r.r1);
    Box const box = Clip(std::min(r.x0, r.x1) - rmax, std::min(r.y0, r.y1) - rmax, std::max(r.x0, r.x1) + rmax,
        std::max(r.y0, r.y1) + rmax, c.image.width, c.image.height);
    double const ax = r.x1 - r.x0, ay = r.y1 - r.y0;
    // The floor lets a rod whose ends coincide be painted as a disc instead of dividing by zero.
    double const len2 = std::max(1e-9, ax * ax + ay * ay), len = std::sqrt(len2);
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) {
            double const X = x + 0.5, Y = y + 0.5;
            // Position along the axis, 0 at the first end and 1 at the second. Clamping it
            // measures pixels past an end from that end point, which makes the ends round.
            double const t = std::clamp(((X - r.x0) * ax + (Y - r.y0) * ay) / len2, 0.0, 1.0);
            double const radius = r.r0 + (r.r1 - r.r0) * t;
            double const cx = r.x0 + ax * t, cy = r.y0 + ay * t;
            double const ox = (X - cx) / radius, oy = (Y - cy) / radius;
            double const d2 = ox * ox + oy * oy;
            if (d2 > 1)
                continue;
            double v = Lit({ ox, oy, std::sqrt(1 - d2) }) + r.texture * Grain(x, y, r.seed);
            double const along = t * len;
            // Signed distance from the axis, so the two sides of the rod get different grain.
            double const across = (-(X - cx) * ay + (Y - cy) * ax) / len;
            if (r.grain > 0)
                v += r.grain * (ValueNoise(along / 4.0, across / 1.1, r.seed + 7) - 0.5) * 2;
            // Each band is one pixel wide, and the hash shifts it by column so that its edge is
            // slightly ragged. Distance is counted from this rod's own first end.
            if (r.rings > 0 && std::fmod(along + 0.5 * Hash01(int(across), 0, r.seed), r.rings) < 1.0)
                v -= 0.3;
            c.Set(x, y, FromRamp(scene.ramps[size_t(r.ramp)], v), r.group, v);
        }
    }
}

void Paint(Canvas& c, Scene const& scene, Speckles const& s)
{
    for (int y = 0; y < c.image.height; ++y) {
        for (int x = 0; x < c.image.width; ++x) {
            size_t const i = size_t(y * c.image.width + x);
            // Reads what earlier shapes left behind, so speckles must come after their group in
            // the list. Pixels of the group hidden by another group's shape are left alone.
            if (c.image.kind[i] != PixelKind::Opaque || c.group[i] != s.group || c.light[i] < s.min_light)
                continue;
            // Only the colour changes. Group and light stay, so further speckles on the same group
            // test the same light, and the later one wins where both hit.
            if (Hash01(x, y, s.seed) < s.density)
                c.image.colour[i] = FromRamp(scene.ramps[size_t(s.ramp)], c.light[i] + 0.15 * (Hash01(x, y, s.seed + 3) - 0.5));
        }
    }
}

template<typename F>
void ForEachPoint(Scene& scene, F&& f)
{
    for (Shape& shape : scene.shapes) {
        if (Blob* b = std::get_if<Blob>(&shape)) {
            f(b->x, b->y);
            // The body centre has to travel with the blob, or its shading would lean towards the
            // old place.
            f(b->bx, b->by);
        } else if (Rod* r = std::get_if<Rod>(&shape)) {
            f(r->x0, r->y0);
            f(r->x1, r->y1);
        }
    }
    for (ShadowOval& s : scene.shadows)
        f(s.x, s.y);
}

}

void RotateScene(Scene& scene, double x, double y, double angle)
{
    double const c = Cos(angle), s = Sin(angle);
    ForEachPoint(scene, [&](double& px, double& py) {
        double const dx = px - x, dy = py - y;
        // With y pointing down, a quarter turn takes a point on the right to below the centre.
        px = x + dx * c - dy * s;
        py = y + dx * s + dy * c;
    });
    for (Shape& shape : scene.shapes)
        if (Blob* b = std::get_if<Blob>(&shape); b && b->cut_below < 1e8)
            b->cut_below = b->y + (b->cut_below - b->y) * c; // caps stay level: only their centre moves
}

void FitScene(Scene& scene, int width, int height)
{
    // Starts inside out so that the first shape sets all four sides.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    auto extend = [&](double l, double t, double r, double b) {
        x0 = std::min(x0, l);
        y0 = std::min(y0, t);
        x1 = std::max(x1, r);
        y1 = std::max(y1, b);
    };
    for (Shape const& shape : scene.shapes) {
        if (Blob const* b = std::get_if<Blob>(&shape)) {
            double const k = 1 + b->wobble;
            extend(b->x - b->rx * k, b->y - b->ry * k, b->x + b->rx * k, std::min(b->y + b->ry * k, b->cut_below));
        } else if (Rod const* r = std::get_if<Rod>(&shape)) {
            double const m = std::max(r->r0, r->r1);
            extend(std::min(r->x0, r->x1) - m, std::min(r->y0, r->y1) - m, std::max(r->x0, r->x1) + m, std::max(r->y0, r->y1) + m);
        }
    }
    for (ShadowOval const& s : scene.shadows)
        extend(s.x - s.rx, s.y - s.ry, s.x + s.rx, s.y + s.ry);

    double sx = width / std::max(1e-6, x1 - x0), sy = height / std::max(1e-6, y1 - y0);
    // Stretch at most a quarter more one way than the other.
    sx = std::min(sx, sy * 1.25);
    // At most one of the two limits takes effect. Scales of 2 across and 1 down become 1.25 and 1.
    sy = std::min(sy, sx * 1.25);
    double const left = (width - (x1 - x0) * sx) / 2;
    ForEachPoint(scene, [&](double& px, double& py) {
        px = left + (px - x0) * sx;
        // Measured up from the bottom, so any height left over stays above the sprite.
        py = height - (y1 - py) * sy;
    });
    // A rod has one radius for both directions, so it gets the geometric mean: 1.25 and 1 give
    // 1.12. Ribs, rings and grain are not scaled and keep their size in final pixels.
    double const sr = std::sqrt(sx * sy);
    for (Shape& shape : scene.shapes) {
        if (Blob* b = std::get_if<Blob>(&shape)) {
            b->rx *= sx;
            b->ry *= sy;
            b->brx *= sx;
            b->bry *= sy;
            if (b->cut_below < 1e8)
                b->cut_below = height - (y1 - b->cut_below) * sy;
        } else if (Rod* r = std::get_if<Rod>(&shape)) {
            r->r0 *= sr;
            r->r1 *= sr;
        }
    }
    for (ShadowOval& s : scene.shadows) {
        s.rx *= sx;
        s.ry *= sy;
    }
}

PaintedImage PaintScene(Scene const& scene, int width, int height)
{
    PaintedImage image;
    image.width = width;
    image.height = height;
    size_t const n = size_t(width * height);
    image.colour.assign(n, Rgb {});
    image.kind.assign(n, PixelKind::Transparent);
    Canvas canvas { image, std::vector<int>(n, -1), std::vector<double>(n, 0) };
    for (Shape const& shape : scene.shapes)
        std::visit([&](auto const& s) { Paint(canvas, scene, s); }, shape);

    // The shadow lies on the ground around the sprite, one pixel in two.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            size_t const i = size_t(y * width + x);
            // The pattern is counted from the image corner, not from each oval, so overlapping
            // ovals share one checkerboard.
            if (image.kind[i] != PixelKind::Transparent || (x + y) % 2 != 0)
                continue;
            for (ShadowOval const& s : scene.shadows) {
                double const dx = (x + 0.5 - s.x) / s.rx, dy = (y + 0.5 - s.y) / s.ry;
                if (dx * dx + dy * dy <= 1) {
                    image.kind[i] = PixelKind::Black;
                    break;
                }
            }
        }
    }
    return image;
}

}
