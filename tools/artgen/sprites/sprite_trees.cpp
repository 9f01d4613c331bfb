// Trees and bushes: trunks, crowns of clustered leaf clumps, fir tiers,
// cypress spindles, palm fronds and bare branches.
#include "tools/artgen/portable_math.h"
#include "tools/artgen/sprites/sprite_models.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

Ramp Tinted(Ramp r, Random& rnd, double amount)
{
    // One factor per channel for all four stops, so the ramp shifts hue as a whole. With Next()
    // between 0 and 1, an amount of 0.16 keeps each factor between 0.92 and 1.08. The min below
    // stops bright channels from overflowing a byte.
    double const kr = 1 + amount * (rnd.Next() - 0.5), kg = 1 + amount * (rnd.Next() - 0.5), kb = 1 + amount * (rnd.Next() - 0.5);
    for (Rgb& c : r.stops)
        c = { uint8_t(std::min(255.0, c.r * kr)), uint8_t(std::min(255.0, c.g * kg)), uint8_t(std::min(255.0, c.b * kb)) };
    return r;
}

// How much brighter a part of a round body is for lying towards the light.
double BodyLight(double x, double y, double cx, double cy, double rx, double ry)
{
    // Parts lying outside the body count as being just inside its edge.
    double const ex = std::clamp((x - cx) / rx, -0.95, 0.95), ey = std::clamp((y - cy) / ry, -0.95, 0.95);
    double const ez = std::sqrt(std::max(0.05, 1 - ex * ex - ey * ey));
    // Uses the same light direction as the scene painter: (-1, -1, 1.4), whose squared length is
    // 3.96. A part at the centre gets 0.70 - 0.45 = 0.25, one well to the top left about 0.41, and
    // one as far to the bottom right about -1.
    return (-ex - ey + 1.4 * ez) / std::sqrt(3.96) - 0.45;
}

// A clump of leaves or needles, lit partly as the body it belongs to (its
// cluster, its fir tier, the whole spindle).
Blob Clump(double x, double y, double rx, double ry, int ramp, double bx, double by, double brx, double bry, double body_mix)
{
    Blob b = MakeBlob(x, y, rx, ry, ramp, 0.25);
    b.wobble = 0.2;
    b.rim = 0.3;
    b.bx = bx;
    b.by = by;
    b.brx = brx;
    b.bry = bry;
    // Must go with non-zero brx and bry when above 0, since the painter divides by them.
    b.body_mix = body_mix;
    // Made from place and ramp rather than drawn from a Random, so it does not shift the random
    // numbers that follow.
    b.seed = Hash(SeedOf(x * 16), SeedOf(y * 16), uint32_t(ramp));
    // The speckles in LeafyTree look for this group, which keeps blossom and fruit on the foliage.
    b.group = 1;
    return b;
}

// Fills an elliptic crown with clusters of leaf clumps. The clusters round
// the edge lie behind, those in the middle in front, and within a cluster the
// clumps at its centre lie on top: the crown reads as a lumpy dome.
void AddCrown(Scene& s, double cx, double cy, double rx, double ry, Random& rnd, int ramp)
{
    struct Cluster {
        double x, y, r;
        int layer;
    };
    std::vector<Cluster> clusters;
    double const rc = std::min(rx, ry) * 0.46;
    // More clusters for larger crowns: radii of 30 and 20 give 50 / 7, so 7 in the ring. The
    // jitter below then breaks up their even spacing.
    int const ring = std::clamp(int((rx + ry) / 7), 5, 12);
    for (int i = 0; i < ring; ++i) {
        double const a = 2 * Pi * i / ring + rnd.Range(-0.3, 0.3);
        double const d = rnd.Range(0.55, 0.66);
        // Values inside braces are evaluated left to right, so the order of random draws is fixed.
        // As function arguments their order would be up to the compiler.
        clusters.push_back({ cx + Cos(a) * rx * d, cy + Sin(a) * ry * d, rc * rnd.Range(0.8, 1.05), 0 });
    }
    int const inner = std::clamp(int(rx * ry / 220), 2, 8);
    for (int i = 0; i < inner; ++i) {
        // The square root spreads points evenly over the disc; without it they would crowd at the
        // centre.
        double const a = rnd.Range(0, 2 * Pi), d = std::sqrt(rnd.Next()) * 0.42;
        clusters.push_back({ cx + Cos(a) * rx * d, cy + Sin(a) * ry * d, rc * rnd.Range(0.8, 1.1), 1 });
    }
    // Ring first, then the inner clusters, each from top to bottom, so lower ones overlap those
    // above. A stable sort keeps ties in the order they were made, so the same draws give the same
    // picture.
    std::stable_sort(clusters.begin(), clusters.end(), [](Cluster const& a, Cluster const& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.y < b.y;
    });

    double const leaf = std::clamp(std::min(rx, ry) * 0.13, 1.5, 4.2);
    for (Cluster const& c : clusters) {
        double const light = 0.45 * BodyLight(c.x, c.y, cx, cy, rx, ry);
        // The cluster's area in clumps, times 1.6 so that they overlap and leave few gaps. A
        // radius of 9.2 with leaf 2.6 gives 20.
        int const count = std::clamp(int(c.r * c.r / (leaf * leaf) * 1.6), 5, 40);
        struct Leaf {
            double x, y, d;
        };
        std::vector<Leaf> leaves;
        for (int i = 0; i < count; ++i) {
            double const a = rnd.Range(0, 2 * Pi), d = std::sqrt(rnd.Next()) * (c.r - leaf * 0.5);
            leaves.push_back({ c.x + Cos(a) * d, c.y + Sin(a) * d * 0.9, d });
        }
        // Farthest first, so the clumps at the centre are painted last and lie on top.
        std::stable_sort(leaves.begin(), leaves.end(), [](Leaf const& a, Leaf const& b) { return a.d > b.d; });
        for (Leaf const& l : leaves) {
            double const size = leaf * rnd.Range(0.85, 1.2);
            // The normal is mixed with the cluster's bulge, not the crown's. The crown's own
            // roundness comes in through brightness, the same for the whole cluster.
            Blob b = Clump(l.x, l.y, size, size * 0.85, ramp, c.x, c.y, c.r, c.r * 0.9, 0.55);
            b.texture = 0.22;
            b.wobble = 0.18;
            b.brightness = light - 0.05;
            s.shapes.push_back(b);
        }
    }
}

Ramp const TrunkRamp = MakeRamp(0x281C12, 0x4E3824, 0x7A5A3A, 0xA8875E);
Ramp const BirchTrunkRamp = MakeRamp(0x34302C, 0x8E8880, 0xCFCBC0, 0xF4F2EA);

}

// Shapes go in as foot, trunk, limbs, crown and speckles, and that order is what hides the wood
// behind the leaves and puts blossom and fruit on top. A bush skips the wood.
SpriteModel LeafyTree(int w, int h, Random& rnd, TreeLook look)
{
    SpriteModel m;
    Scene& s = m.scene;
    bool const bush = look == TreeLook::Bush;
    Ramp leaves = MakeRamp(0x14260C, 0x2F5418, 0x5E8A2A, 0xA9C45A);
    // Drawn for every look, though birch, sapling and bush replace the colours below. Moving it
    // into a condition would change all later draws for those looks.
    if (rnd.Next() < 0.35)
        leaves = MakeRamp(0x10241A, 0x24482A, 0x4A7A3A, 0x93B66A); // the darker, bluer oaks
    if (look == TreeLook::Birch)
        leaves = MakeRamp(0x2A3A10, 0x557A22, 0x8FB040, 0xD0E080);
    if (look == TreeLook::Sapling)
        leaves = MakeRamp(0x1C3410, 0x3C6A1E, 0x6EA032, 0xB4D866);
    if (bush)
        leaves = MakeRamp(0x122A10, 0x2C5222, 0x5A8436, 0x9EBE68);
    int const leaf_ramp = s.AddRamp(Tinted(leaves, rnd, 0.16));
    int const trunk_ramp = s.AddRamp(look == TreeLook::Birch ? BirchTrunkRamp : TrunkRamp);

    double rx = w * 0.48, ry = h * 0.38;
    if (look == TreeLook::Birch)
        rx = w * 0.42, ry = h * 0.38;
    if (look == TreeLook::Sapling)
        ry = h * 0.33;
    if (bush)
        rx = w * 0.5, ry = h * 0.46;
    // The crown's ellipse starts half a pixel below the top of the box. For h = 100, ry is 38 and
    // the ellipse ends at 76.5, leaving the rest to the trunk.
    double const cx = w / 2.0, cy = ry + 0.5;
    // Only the foot is moved while the top stays centred, so the trunk leans by up to 4% of the
    // width.
    m.base_x = cx + rnd.Range(-0.04, 0.04) * w;
    // A bush has no trunk and is taken to stand inside its crown, three quarters of the way from
    // centre to lower edge.
    m.base_y = bush ? cy + ry * 0.75 : h;
    m.top_x = cx;
    m.top_y = cy;
    m.spread = rx;

    if (!bush) {
        // The floor keeps a trunk visible on narrow trees: w = 20 would give a radius of 1.0 and
        // gets 1.2.
        double const r0 = std::max(1.2, w * (look == TreeLook::Sapling ? 0.035 : 0.05));
        double const grain = look == TreeLook::Birch ? 0.7 : 0.35;
        // A flat blob that widens the trunk where it meets the ground. It goes in first so that
        // the trunk covers its middle.
        Blob flare;
        flare.x = m.base_x;
        flare.y = m.base_y - r0 * 0.4;
        flare.rx = r0 * 1.7;
        flare.ry = r0 * 0.6;
        flare.ramp = trunk_ramp;
        flare.texture = 0.2;
        s.shapes.push_back(flare);
        // Ends a little below the crown's centre, so its upper end is behind the leaves.
        s.shapes.push_back(MakeRod(m.base_x, m.base_y - r0 * 0.5, cx, cy + ry * 0.2, r0, r0 * 0.65, trunk_ramp, grain));
        for (int side : { -1, 1 }) {
            // Drawn into variables first, which fixes the order of the two draws.
            double const rise = rnd.Range(0.0, 0.3), reach = rnd.Range(0.35, 0.55);
            s.shapes.push_back(MakeRod(cx, cy + ry * 0.35, cx + side * rx * reach, cy - ry * rise, r0 * 0.5, r0 * 0.3, trunk_ramp, grain));
        }
    }
    AddCrown(s, cx, cy, rx, ry, rnd, leaf_ramp);

    if (look == TreeLook::Blossom) {
        Ramp const pink = MakeRamp(0x9A3C60, 0xD27098, 0xF2A8C4, 0xFFE0EC);
        Ramp const white = MakeRamp(0x8E8E86, 0xC8C8BE, 0xEEEEE4, 0xFFFFFA);
        int const ramp = s.AddRamp(rnd.Next() < 0.6 ? pink : white);
        // Dense blossom where the light value is at least 0.25, then a sparse layer down to 0, so
        // the lit side looks fuller. The last number gives each layer its own seed and thus its
        // own pattern. Seeds depend on the size alone.
        s.shapes.push_back(Speckles { 1, ramp, 0.2, 0.25, Hash(uint32_t(w), uint32_t(h), 11) });
        s.shapes.push_back(Speckles { 1, ramp, 0.06, 0.0, Hash(uint32_t(w), uint32_t(h), 12) });
    }
    if (look == TreeLook::Orchard) {
        int const ramp = s.AddRamp(MakeRamp(0x6A0C08, 0xA81E14, 0xDA3C22, 0xF8906A));
        s.shapes.push_back(Speckles { 1, ramp, 0.035, 0.2, Hash(uint32_t(w), uint32_t(h), 13) });
    }
    // The draw happens only for bushes, as && stops early for the other looks.
    if (bush && rnd.Next() < 0.3) {
        int const ramp = s.AddRamp(rnd.Next() < 0.5 ? MakeRamp(0x50101C, 0x8A1E30, 0xC23A48, 0xF08A90)
                                                    : MakeRamp(0x8A7A20, 0xC8B030, 0xECD858, 0xFFF4A0));
        s.shapes.push_back(Speckles { 1, ramp, 0.05, 0.2, Hash(uint32_t(w), uint32_t(h), 14) });
    }
    return m;
}

namespace {

// A tree standing straight up in the middle of its box.
SpriteModel Upright(int w, int h, double middle)
{
    SpriteModel m;
    m.base_x = m.top_x = w / 2.0;
    m.base_y = h;
    // middle is a fraction of the height, counted from the top.
    m.top_y = h * middle;
    m.spread = w * 0.5;
    return m;
}

}

SpriteModel Fir(int w, int h, Random& rnd)
{
    SpriteModel m = Upright(w, h, 0.5);
    Scene& s = m.scene;
    int const ramp = s.AddRamp(Tinted(MakeRamp(0x0C2418, 0x1E4A2E, 0x3E7444, 0x86AE72), rnd, 0.14));
    int const trunk_ramp = s.AddRamp(TrunkRamp);
    double const cx = w / 2.0, apex = 0.5, bottom = h * 0.86;
    double const r0 = std::max(1.2, w * 0.045);
    s.shapes.push_back(MakeRod(cx, h - r0 * 0.5, cx, bottom - h * 0.1, r0, r0 * 0.8, trunk_ramp, 0.35));

    // For h = 100 this is 6 tiers, each 85.5 / 6 = 14.25 pixels below the one above.
    int const tiers = std::clamp(h / 15, 4, 9);
    double const step = (bottom - apex) / tiers;
    // Scales clump size and spacing together, so a wider tree gets larger clumps instead of many
    // more of them, within the limits.
    double const k = std::clamp(w / 55.0, 0.8, 1.5);
    // From the lowest tier up, so that each tier overlaps the one beneath it.
    for (int i = tiers - 1; i >= 0; --i) {
        double const t = double(i + 1) / tiers;
        double const yb = apex + step * (i + 1);
        // A tier reaches up 1.9 steps and so runs well under the next. For h = 100 the lowest
        // covers 58.9 to 86, while the one above ends at 71.75.
        double const yt = std::max(apex, yb - step * 1.9);
        // A power below 1 makes the sides bulge slightly: halfway down, the tier has 0.55 of the
        // full half width instead of 0.5. The draw makes neighbouring tiers uneven.
        double const hw = w / 2.0 * Pow(t, 0.85) * rnd.Range(0.9, 1.0);
        for (double y = yt; y <= yb; y += 2.1 * k) {
            double const f = (y - yt) / std::max(1.0, yb - yt);
            // Only the top tier narrows to a point. The others start at a fifth of their width,
            // where the tier above covers them.
            double const half = hw * (i == 0 ? f : 0.2 + 0.8 * f);
            for (double x = -half; x <= half; x += 2.1 * k) {
                double const jx = x + rnd.Range(-0.8, 0.8) * k;
                double const out = jx / std::max(1.0, hw);
                // Branch tips droop towards the tier's rim.
                double const by = y + 2.5 * out * out * k + rnd.Range(-1.0, 1.0) * k;
                double const rx = 2.2 * k * rnd.Range(0.8, 1.2), ry = 1.9 * k * rnd.Range(0.85, 1.15);
                // The body is this tier, so each tier is lit as its own skirt. The added 1 keeps
                // its radius above zero near the tip.
                Blob b = Clump(cx + jx, by, rx, ry, ramp, cx, yb - (yb - yt) * 0.35, hw + 1, (yb - yt) * 0.9, 0.6);
                b.texture = 0.3;
                b.wobble = 0.25;
                b.rim = 0.22;
                // Darkest at the top of the tier, as if shaded by the one above: -0.21 at f = 0,
                // about -0.02 halfway and 0.04 at the rim.
                b.brightness = -0.25 * (1 - f) * (1 - f) + 0.04;
                s.shapes.push_back(b);
            }
        }
    }
    return m;
}

SpriteModel Cypress(int w, int h, Random& rnd)
{
    SpriteModel m = Upright(w, h, 0.55);
    Scene& s = m.scene;
    int const ramp = s.AddRamp(Tinted(MakeRamp(0x0E2616, 0x1F4A28, 0x3D7038, 0x82A860), rnd, 0.12));
    int const trunk_ramp = s.AddRamp(TrunkRamp);
    double const cx = w / 2.0, top = 0.5, bottom = h * 0.94;
    double const r0 = std::max(1.0, w * 0.06);
    // Runs 3 pixels up into the foliage, so no gap shows between the two.
    s.shapes.push_back(MakeRod(cx, h - r0 * 0.5, cx, bottom - 3, r0, r0 * 0.8, trunk_ramp, 0.3));
    double const k = std::clamp(w / 30.0, 0.7, 1.3);
    for (double y = top; y <= bottom; y += 1.8 * k) {
        double const t = (y - top) / (bottom - top);
        double const past = (t - 0.6) / 0.4;
        // Widens to full width at t = 0.6, then narrows along a parabola: 0.875 at t = 0.8 and 0.5
        // at the bottom. Both halves give 1 at 0.6, so the outline has no step.
        double const profile = t < 0.6 ? Pow(Sin(Pi / 2 * t / 0.6), 0.9) : 1 - 0.5 * past * past;
        // The floor keeps at least one clump in the rows at the tip, where the profile is 0.
        double const half = std::max(0.8, (w / 2.0 - 1.5 * k) * profile);
        for (double x = -half; x <= half; x += 1.9 * k) {
            double const bx = cx + x + rnd.Range(-0.5, 0.5) * k, by = y + rnd.Range(-0.6, 0.6);
            // Clumps are taller than the row spacing, 2.6 against 1.8, so rows overlap. All share
            // the whole spindle as their body, which lights it as one column.
            Blob b = Clump(bx, by, 1.7 * k * rnd.Range(0.85, 1.15), 2.6 * k, ramp, cx, (top + bottom) * 0.55, w / 2.0, (bottom - top) * 0.55, 0.6);
            b.rim = 0.32;
            s.shapes.push_back(b);
        }
    }
    return m;
}

SpriteModel Palm(int w, int h, Random& rnd)
{
    SpriteModel m;
    Scene& s = m.scene;
    int const leaf_ramp = s.AddRamp(Tinted(MakeRamp(0x16300E, 0x336A1C, 0x64A030, 0xAAD468), rnd, 0.12));
    int const trunk_ramp = s.AddRamp(MakeRamp(0x3A2C1C, 0x6A5434, 0x9A8058, 0xC8B088));
    int const nut_ramp = s.AddRamp(MakeRamp(0x2A1A0C, 0x5A3A1A, 0x8A6030, 0xB89060));
    double const bend = rnd.Range(-0.15, 0.15) * w;
    // The foot moves half as far the other way as the top, which keeps the leaning palm near the
    // middle. With w = 40 and bend = 6 the foot is at 17 and the top at 26.
    double const bx = w * 0.5 - bend * 0.5, by = h;
    double const tx = w * 0.5 + bend, ty = h * 0.3;
    // Control point of the trunk's curve. It lies almost straight above the foot, so the trunk
    // leaves the ground nearly upright and bends higher up.
    double const qx = bx + bend * 0.1, qy = h * 0.6;
    m.base_x = bx;
    m.base_y = by;
    m.top_x = tx;
    m.top_y = ty;
    m.spread = w * 0.45;
    double const r0 = std::max(1.3, w * 0.04);
    int const segments = 10;
    for (int i = 0; i < segments; ++i) {
        // A point on the quadratic Bezier curve: t = 0 is the foot, t = 1 the top.
        auto at = [&](double t, double& x, double& y) {
            x = (1 - t) * (1 - t) * bx + 2 * t * (1 - t) * qx + t * t * tx;
            y = (1 - t) * (1 - t) * by + 2 * t * (1 - t) * qy + t * t * ty;
        };
        double x0, y0, x1, y1;
        at(double(i) / segments, x0, y0);
        at(double(i + 1) / segments, x1, y1);
        // Each piece ends with the radius the next one starts with, so the joints do not show. The
        // trunk tapers to 0.7 of r0.
        Rod r = MakeRod(x0, y0, x1, y1, r0 * (1 - 0.3 * i / segments), r0 * (1 - 0.3 * (i + 1) / segments), trunk_ramp, 0.15);
        r.rings = 3;
        s.shapes.push_back(r);
    }

    int const fronds = 9;
    double const length = std::min(w * 0.5, h * 0.5);
    struct Frond {
        double angle, length;
    };
    std::vector<Frond> list;
    list.reserve(size_t(fronds));
    for (int i = 0; i < fronds; ++i)
        list.push_back({ 2 * Pi * i / fronds + rnd.Range(-0.25, 0.25), length * rnd.Range(0.75, 1.0) });
    // Fronds reaching back are painted first, under the crown.
    std::stable_sort(list.begin(), list.end(), [](Frond const& a, Frond const& b) { return Sin(a.angle) < Sin(b.angle); });
    bool nuts_done = false;
    for (Frond const& f : list) {
        // The list is sorted by sine, so the first frond with a positive one is where those
        // reaching forward begin. Nuts added here lie over the back fronds and under the front
        // ones.
        if (!nuts_done && Sin(f.angle) > 0) {
            for (int i = 0; i < 3; ++i) {
                Blob nut;
                nut.x = tx + (i - 1) * r0 * 1.3;
                nut.y = ty + r0 * (i == 1 ? 1.4 : 0.9);
                nut.rx = nut.ry = r0 * 0.9;
                nut.ramp = nut_ramp;
                nut.texture = 0.1;
                s.shapes.push_back(nut);
            }
            nuts_done = true;
        }
        // The 0.55 flattens the circle of fronds, as if seen at a slant.
        double const dx = Cos(f.angle), dy = Sin(f.angle) * 0.55;
        double px = tx, py = ty;
        for (double d = 1.2; d <= f.length; d += 1.2) {
            double const u = d / f.length;
            // Rises slightly, then droops ever faster. For a length of 20 the offset is -0.15 at u
            // = 0.1, back to 0 near u = 0.27 and +6.6 at the tip.
            double const x = tx + dx * d, y = ty + dy * d + u * u * f.length * 0.45 - u * f.length * 0.12;
            Rod rib = MakeRod(px, py, x, y, 0.8 * (1 - u * 0.5), 0.8 * (1 - u * 0.5), leaf_ramp, 0);
            rib.group = 1;
            s.shapes.push_back(rib);
            // A vector across the current piece of rib, pointing to one side; the floor avoids
            // dividing by zero.
            double const nx = -(y - py), ny = x - px, nl = std::max(1e-6, std::sqrt(nx * nx + ny * ny));
            // Longest a little before the middle of the frond, and 0 from u = 0.91 on, so the tip
            // is bare rib.
            double const leaflet = f.length * 0.24 * Sin(Pi * std::min(1.0, u * 1.1));
            if (u > 0.08) {
                for (int side : { -1, 1 }) {
                    // The extra 0.6 goes downwards on both sides, so the leaflets hang.
                    Rod l = MakeRod(x, y, x + side * nx / nl * leaflet, y + side * ny / nl * leaflet + leaflet * 0.6, 0.7, 0.45,
                        leaf_ramp, 0);
                    l.texture = 0.3;
                    l.group = 1;
                    s.shapes.push_back(l);
                }
            }
            px = x;
            py = y;
        }
    }
    return m;
}

namespace {

// Adds one rod, then calls itself for two or three children at its far end until depth is 0. Depth
// 2 gives 7 to 13 rods, depth 3 gives 15 to 40. A child comes after its parent and is painted over
// it.
void AddBranch(Scene& s, double x, double y, double angle, double length, double r, int depth, int ramp, Random& rnd)
{
    double const ex = x + Cos(angle) * length, ey = y + Sin(angle) * length;
    s.shapes.push_back(MakeRod(x, y, ex, ey, r, r * 0.7, ramp, 0.35));
    if (depth == 0)
        return;
    int const children = rnd.Next() < 0.4 ? 3 : 2;
    for (int i = 0; i < children; ++i) {
        // Spaced evenly about the parent's direction: -0.5 and 0.5 for two children, -1, 0 and 1
        // for three, times 0.45 to 0.75 radians.
        double const spread = (i - (children - 1) / 2.0) * rnd.Range(0.45, 0.75);
        double const shorter = rnd.Range(0.6, 0.78), turn = rnd.Range(-0.15, 0.15);
        // Children start at 0.68 of the parent's radius, close to the 0.7 it ends with. The floor
        // of 0.55 keeps twigs from thinning out to nothing.
        AddBranch(s, ex, ey, angle + spread + turn, length * shorter, std::max(0.55, r * 0.68), depth - 1, ramp, rnd);
    }
}

}

SpriteModel DeadTree(int w, int h, Random& rnd)
{
    SpriteModel m;
    Scene& s = m.scene;
    int const ramp = s.AddRamp(Tinted(MakeRamp(0x221C16, 0x4A4036, 0x746656, 0xA09078), rnd, 0.1));
    double const cx = w / 2.0;
    double const r0 = std::max(1.4, w * 0.06);
    double const top_x = cx + rnd.Range(-0.05, 0.05) * w, top_y = h * 0.5;
    m.base_x = cx;
    m.base_y = h;
    m.top_x = cx;
    m.top_y = h * 0.4;
    m.spread = w * 0.35;
    Blob flare;
    flare.x = cx;
    flare.y = h - r0 * 0.4;
    flare.rx = r0 * 1.8;
    flare.ry = r0 * 0.6;
    flare.ramp = ramp;
    s.shapes.push_back(flare);
    s.shapes.push_back(MakeRod(cx, h - r0 * 0.5, top_x, top_y, r0, r0 * 0.75, ramp, 0.4));
    // Angles grow clockwise with y pointing down, so -Pi / 2 is straight up and 0.7 less leans to
    // the left. This is a lower side branch.
    AddBranch(s, cx, h * 0.72, -Pi / 2 - 0.7, h * 0.16, r0 * 0.45, 2, ramp, rnd);
    // Carries on from the end of the trunk at nearly its radius, 0.72 against 0.75 of r0, and
    // forms the crown.
    AddBranch(s, top_x, top_y, -Pi / 2, h * 0.2, r0 * 0.72, 3, ramp, rnd);
    return m;
}

}
