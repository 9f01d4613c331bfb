// The small things on the ground: mushrooms, flowers and small plants,
// stones, logs, cacti and wheat.
#include "tools/artgen/portable_math.h"
#include "tools/artgen/sprites/sprite_models.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// A shadow falling to the lower right of something lying at (x, y).
void GroundShadow(SpriteModel& m, double x, double y, double rx, double ry)
{
    // PaintSprite would otherwise add the tree shadow as well, measured from base and spread,
    // which several of these models leave at zero.
    m.casts_shadow = false; // laid here rather than by the tree rule
    // The ellipse is a little wider and flatter than the thing itself. For rx 10 and ry 5 its
    // centre moves 6 right and 2 down, and its radii are 10.5 and 4.5.
    m.scene.shadows.push_back({ x + rx * 0.6, y + ry * 0.4, rx * 1.05, ry * 0.9 });
}

Ramp const StemRamp = MakeRamp(0x1A3A12, 0x2E6020, 0x4E8A30, 0x90C060);

}

// The style picks both colour and number: 1 and 4 have red, dotted caps, 3 is a group of three in
// light brown, 2 and 4 are pairs, and other values give one brown mushroom.
SpriteModel Mushrooms(int w, int h, Random& rnd, int style)
{
    SpriteModel m;
    Scene& s = m.scene;
    bool const red = style == 1 || style == 4;
    int const cap = s.AddRamp(red ? MakeRamp(0x5A0C08, 0xA01C12, 0xD8402A, 0xF8A080)
            : style == 3          ? MakeRamp(0x4A3418, 0x84643A, 0xB8965E, 0xE0C89A)
                                  : MakeRamp(0x3A2210, 0x6E4422, 0x9C6A3C, 0xCCA070));
    int const stem = s.AddRamp(MakeRamp(0x7A7060, 0xB8AE98, 0xE0D8C4, 0xFAF6EA));
    int const dots = s.AddRamp(MakeRamp(0xB8B0A8, 0xE0DCD4, 0xF6F4F0, 0xFFFFFF));
    int const count = style == 3 ? 3 : style == 2 || style == 4 ? 2
                                                                : 1;
    // The width one mushroom may take, limited by the height for tall single ones. Two in a box of
    // 36 by 30 get min(36 / 3.6, 36) = 10 each, so the first cap has a radius of 5.
    double const unit = std::min(double(w) / (count * 1.6 + 0.4), double(h) * 1.2);
    for (int i = 0; i < count; ++i) {
        // The first mushroom is full size and draws no number here; the later ones are smaller.
        double const scale = i == 0 ? 1.0 : rnd.Range(0.6, 0.8);
        double const r = unit * 0.5 * scale;
        double const x = r * 1.1 + i * unit * 1.3 + rnd.Range(-0.5, 0.5);
        // Every second mushroom stands 12% of the height further up, which sets it back a little.
        double const ground = h - (i % 2) * h * 0.12;
        double const cap_y = ground - r * 0.9;
        s.shapes.push_back(MakeRod(x, ground - r * 0.2, x, cap_y, r * 0.28, r * 0.24, stem));
        Blob c = MakeBlob(x, cap_y, r, r * 0.75, cap, 0.15);
        // The cap would reach 0.75 r below its centre. Cutting it at 0.3 r gives the dome a flat
        // underside with the stem showing beneath.
        c.cut_below = cap_y + r * 0.3;
        // Each cap has a group of its own, so that the dots pushed below land on this cap and not
        // on the stem or a neighbour.
        c.group = i + 1;
        s.shapes.push_back(c);
        if (red)
            s.shapes.push_back(Speckles { i + 1, dots, 0.22, 0.0, Hash(uint32_t(style), uint32_t(i), 31) });
        GroundShadow(m, x, ground - r * 0.2, r * 0.9, r * 0.45);
    }
    m.spread = w / 2.0;
    return m;
}

// Three layouts share this painter: blades from one root (styles 6 and 7), spikes of buds (5, 11
// and 15), and single heads on stems for the rest. The random draws differ between them, so an
// extra draw in one changes the later parts of that plant.
SpriteModel Flowers(int w, int h, Random& rnd, int style)
{
    SpriteModel m;
    Scene& s = m.scene;
    // Petal and heart colours of the sixteen plants, dark to light.
    static constexpr uint32_t Petals[16][4] = {
        { 0xA8A8A0, 0xDCDCD4, 0xF6F6F0, 0xFFFFFF }, // daisy
        { 0x6A0808, 0xB01810, 0xE03820, 0xFF8A6A }, // poppy
        { 0x202A6A, 0x3A4AA8, 0x6A7ADA, 0xB0BAF4 }, // bluebell
        { 0x8A5A00, 0xD09A08, 0xF4C828, 0xFFF08A }, // sunflower
        { 0x8A2050, 0xC84080, 0xF070A8, 0xFFC0DA }, // tulip
        { 0x40286A, 0x6A48A0, 0x9A78CC, 0xD0B8F0 }, // lavender
        { 0, 0, 0, 0 },                             // grass tuft
        { 0, 0, 0, 0 },                             // fern
        { 0x906070, 0xC898A8, 0xEAC8D0, 0xFFF0F4 }, // clover
        { 0x9A7800, 0xD8B010, 0xF8D830, 0xFFF6A0 }, // dandelion
        { 0x4A1A5A, 0x7A3090, 0xA85AC0, 0xDAA8EA }, // thistle
        { 0x8A2A60, 0xC04A8A, 0xE87AB0, 0xFFC8E0 }, // foxglove
        { 0x1A3A8A, 0x2A5AC0, 0x4A88E8, 0xA0C8FF }, // cornflower
        { 0x9A8000, 0xD8C010, 0xF8E838, 0xFFFAA8 }, // buttercup
        { 0x3A1A6A, 0x5A3498, 0x8A5ACA, 0xC8A8F0 }, // violet
        { 0x3A2410, 0x5E3E1E, 0x84603A, 0xB08A60 }, // bulrush
    };
    // Keeps the index inside Petals. The style must not be negative, because % keeps the sign.
    style %= 16;
    int const stem = s.AddRamp(StemRamp);
    // The zero rows of styles 6 and 7 make a black ramp that no shape refers to, since those
    // styles return before any head is laid.
    Ramp const petal = MakeRamp(Petals[style][0], Petals[style][1], Petals[style][2], Petals[style][3]);
    int const head = s.AddRamp(petal);
    int const heart = s.AddRamp(style == 3 ? MakeRamp(0x2A1A08, 0x4A3010, 0x6A4818, 0x8A6A30)
                                           : MakeRamp(0x8A6A00, 0xD0A810, 0xF4D030, 0xFFF080));
    double const cx = w / 2.0;
    // Thickness factor relative to a box of 24 by 33. A box of 12 by 33 gives 0.5, and one of 48
    // by 66 would give 2 but is held at 1.5.
    double const k = std::clamp(std::min(w / 24.0, h / 33.0), 0.4, 1.5);
    // The foot and top matter when the picture is leaned; the shadow comes from GroundShadow
    // instead.
    m.base_x = cx;
    m.base_y = h;
    m.spread = w * 0.35;
    m.top_x = cx;
    m.top_y = h * 0.4;

    if (style == 6 || style == 7) {
        // Grass blades or fern fronds fanning out of one root.
        int const blades = style == 6 ? 9 : 6;
        for (int i = 0; i < blades; ++i) {
            // With y pointing down, -Pi / 2 is straight up. The middle one of nine blades (i = 4)
            // stands upright and the outermost lean 4 * 0.16 = 0.64 radians to either side, before
            // the small random turn.
            double const a = -Pi / 2 + (i - (blades - 1) / 2.0) * (style == 6 ? 0.16 : 0.32) + rnd.Range(-0.08, 0.08);
            double const len = h * rnd.Range(0.55, 0.9);
            double px = cx, py = h - 1;
            // A curved blade is a chain of short rods, each starting where the last one ended.
            for (double d = 1; d <= len; d += 1.2) {
                double const u = d / len;
                // The droop grows with the square of the distance, so the root stays straight and
                // the tip hangs by 8% of the length for style 6 or 25% for style 7.
                double const x = cx + Cos(a) * d, y = h - 1 + Sin(a) * d + u * u * len * (style == 6 ? 0.08 : 0.25);
                s.shapes.push_back(MakeRod(px, py, x, y, 0.75 * k * (1 - u * 0.4), 0.7 * k * (1 - u * 0.4), stem));
                // Pairs of leaflets start above the lowest 15% of the frond and shorten towards
                // its tip.
                if (style == 7 && u > 0.15)
                    for (int side : { -1, 1 })
                        s.shapes.push_back(MakeRod(x, y, x + side * 2.6 * k * (1 - u), y + 1.2 * k, 0.6, 0.5, stem));
                px = x;
                py = y;
            }
        }
        GroundShadow(m, cx, h - 2, w * 0.3, h * 0.08);
        return m;
    }

    int const stems = style == 3 ? 2 : rnd.Int(3, 4);
    for (int i = 0; i < stems; ++i) {
        // Stems are set out evenly about the centre: with three, the factors are -1, 0 and 1. The
        // heads are spaced wider (18 to 28% of the width) than the feet (12%), so the plant fans
        // out.
        double const bx = cx + (i - (stems - 1) / 2.0) * w * 0.12;
        double const tx = cx + (i - (stems - 1) / 2.0) * w * rnd.Range(0.18, 0.28);
        double const ty = h * (style == 3 ? rnd.Range(0.12, 0.3) : rnd.Range(0.15, 0.5));
        double const hr = (style == 3 ? 4.2 : style == 8 || style == 9 || style == 13 ? 2.2
                                                                                      : 2.8)
            * k;
        // The stem ends half a head radius below the head's centre, so that the head pushed later
        // covers the join.
        s.shapes.push_back(MakeRod(bx, h - 1, tx, ty + hr * 0.5, 0.7 * k, 0.6 * k, stem));
        // Two leaves at the foot of each stem.
        for (int side : { -1, 1 }) {
            // Separate declarators are evaluated in order, so rise is drawn before reach with any
            // compiler.
            double const rise = rnd.Range(0.12, 0.25), reach = rnd.Range(0.7, 1.1);
            s.shapes.push_back(MakeRod(bx, h - 2, bx + side * w * 0.2 * reach, h - 2 - h * rise, 1.3 * k, 0.5 * k, stem));
        }
        if (style == 5 || style == 11 || style == 15) {
            // Spikes: flowers along the top of the stem.
            int const buds = style == 15 ? 1 : 5;
            // Buds run down from the tip, 2 k apart and each 10% wider: radius 1.5 k at the top,
            // 2.1 k for the fifth. Style 15 has one long bud instead, centred 2.5 k below the tip.
            for (int b = 0; b < buds; ++b) {
                double const y = ty + b * 2.0 * k;
                Blob bud = MakeBlob(tx + (y - ty) * 0.02, y + (style == 15 ? 2.5 * k : 0), style == 15 ? 1.4 * k : 1.5 * k * (1 + b * 0.1),
                    style == 15 ? 4.0 * k : 1.3 * k, head, 0.25);
                bud.group = 2;
                s.shapes.push_back(bud);
            }
            // Spikes have no round head, so the rest of the loop is skipped.
            continue;
        }
        Blob flower = MakeBlob(tx, ty, hr, style == 4 || style == 2 ? hr * 1.2 : hr * 0.85, head, 0.2);
        // A larger wobble gives styles 0, 3 and 10 a more ragged outline.
        flower.wobble = style == 0 || style == 3 || style == 10 ? 0.3 : 0.12;
        flower.group = 2;
        s.shapes.push_back(flower);
        // The heart is pushed after the petals to lie on top, and sits slightly up and left,
        // towards the light. Styles 2, 4, 8 and 10 show none.
        if (style != 2 && style != 4 && style != 8 && style != 10)
            s.shapes.push_back(MakeBlob(tx - hr * 0.1, ty - hr * 0.1, hr * 0.42, hr * 0.38, heart, 0.15));
    }
    GroundShadow(m, cx, h - 2, w * 0.32, h * 0.07);
    return m;
}

// Paints one large stone for a count of 1 and otherwise a scattered pile. The kind is drawn once,
// so a pile is of one colour.
SpriteModel Stones(int w, int h, Random& rnd, int count)
{
    SpriteModel m;
    Scene& s = m.scene;
    static constexpr uint32_t Kinds[3][4] = {
        { 0x3C3A36, 0x77736C, 0xACA89E, 0xDAD6CC }, // grey
        { 0x40362C, 0x7C6C5A, 0xB0A08A, 0xDED2BE }, // brown
        { 0x343A40, 0x6A727A, 0xA0A8AE, 0xD4DADE }, // blue-grey
    };
    int const kind = rnd.Int(0, 2);
    int const ramp = s.AddRamp(MakeRamp(Kinds[kind][0], Kinds[kind][1], Kinds[kind][2], Kinds[kind][3]));
    int const lichen = s.AddRamp(MakeRamp(0x4A5020, 0x707A30, 0x98A048, 0xC0C878));
    struct Stone {
        double x, y, r;
    };
    std::vector<Stone> stones;
    if (count == 1) {
        // The lone stone spans 0 to 0.9 of the width, which leaves room on the right for its
        // shadow.
        stones.push_back({ w * 0.45, h * 0.5, w * 0.45 });
    } else {
        // The braces in the push_back fix the order of the three draws from left to right, which
        // plain function arguments would not.
        for (int i = 0; i < count; ++i)
            stones.push_back({ w * rnd.Range(0.2, 0.75), h * rnd.Range(0.3, 0.7), w * rnd.Range(0.14, 0.24) });
        // Stones lower in the picture are nearer and must be painted later. A stable sort keeps
        // equal ones in drawing order, so the picture doesn't depend on the library.
        std::stable_sort(stones.begin(), stones.end(), [](Stone const& a, Stone const& b) { return a.y < b.y; });
    }
    // Stones take the flatness of their box, within limits: 30 by 20 gives 0.67, while 20 by 40 is
    // held at 0.9.
    double const squash = std::clamp(double(h) / w, 0.45, 0.9);
    for (size_t i = 0; i < stones.size(); ++i) {
        Stone const& st = stones[i];
        Blob b = MakeBlob(st.x, st.y, st.r, st.r * squash, ramp, 0.32);
        b.wobble = 0.16;
        b.rim = 0.3;
        // Replaces the seed that MakeBlob took from the position with one from the stone's number
        // and the box size.
        b.seed = Hash(uint32_t(i), uint32_t(w), uint32_t(h));
        b.group = 1;
        s.shapes.push_back(b);
        s.shadows.push_back({ st.x + st.r * 0.4, st.y + st.r * squash * 0.45, st.r * 1.02, st.r * squash * 0.9 });
    }
    // One speckle layer after the last stone, tied to group 1, spreads lichen over the whole pile.
    s.shapes.push_back(Speckles { 1, lichen, 0.04, 0.3, Hash(uint32_t(w), uint32_t(h), 41) });
    m.casts_shadow = false;
    return m;
}

// The log lies from left to right, with its sawn end on the left. Parts are pushed from back to
// front: trunk, stub, then the rings of the cut.
SpriteModel Log(int w, int h, Random& rnd)
{
    SpriteModel m;
    Scene& s = m.scene;
    int const bark = s.AddRamp(MakeRamp(0x24180E, 0x4A3420, 0x765636, 0xA07E58));
    int const wood = s.AddRamp(MakeRamp(0x7A5430, 0xB0844E, 0xD8B07A, 0xF0D4A4));
    int const ring = s.AddRamp(MakeRamp(0x5A3A1E, 0x8A6036, 0xB08452, 0xCCA070));
    // The radius is bounded by both sides of the box: 80 by 30 gives min(10.8, 16) = 10.8.
    double const r = std::min(h * 0.36, w * 0.2);
    double const rise = rnd.Range(-0.15, 0.1) * h;
    // A negative rise lifts the right end, and the slope turns about the middle of the box. The
    // start at 0.6 r leaves room for the sawn face, which reaches 0.55 r to the left of x0.
    double const x0 = r * 0.6, y0 = h * 0.5 - rise / 2, x1 = w - r, y1 = h * 0.5 + rise / 2;
    Rod trunk = MakeRod(x0, y0, x1, y1, r, r * 0.92, bark);
    trunk.grain = 0.45;
    trunk.texture = 0.2;
    s.shapes.push_back(trunk);
    // A broken-off branch stub on top.
    double const stub = rnd.Range(0.4, 0.7);
    // The stub starts 40 to 70% along the trunk and 0.6 r above its axis, still inside the bark,
    // so no gap shows; it ends at 1.3 r, clear of the trunk.
    s.shapes.push_back(MakeRod(x0 + (x1 - x0) * stub, y0 + (y1 - y0) * stub - r * 0.6, x0 + (x1 - x0) * stub + r * 0.6,
        y0 + (y1 - y0) * stub - r * 1.3, r * 0.3, r * 0.25, bark));
    // The sawn end, facing the light.
    s.shapes.push_back(MakeBlob(x0, y0, r * 0.55, r * 0.98, wood, 0.1));
    // The darker ring covers the middle of the pale face, and the next, smaller blob covers the
    // middle of the ring, so these three must stay in order of size.
    s.shapes.push_back(MakeBlob(x0, y0, r * 0.3, r * 0.55, ring, 0.1));
    s.shapes.push_back(MakeBlob(x0, y0, r * 0.14, r * 0.25, wood, 0.05));
    s.shadows.push_back({ (x0 + x1) / 2 + r * 0.5, (y0 + y1) / 2 + r * 0.55, (x1 - x0) / 2 + r * 0.6, r * 0.95 });
    m.casts_shadow = false;
    return m;
}

namespace {

// Saguaro and Barrel share this green. PricklyPear mixes its own, but takes the same spines.
Ramp const CactusRamp = MakeRamp(0x173A1C, 0x2E6632, 0x56944A, 0x9CCB7C);
Ramp const SpineRamp = MakeRamp(0xB0A868, 0xD4CE94, 0xEEEABC, 0xFFFFE4);

}

// Builds the cactus from rods and leaves the shadow to the caller, so the base, top and spread
// have to be set here.
SpriteModel Saguaro(int w, int h, Random& rnd)
{
    SpriteModel m;
    Scene& s = m.scene;
    int const green = s.AddRamp(CactusRamp);
    int const spines = s.AddRamp(SpineRamp);
    // The column's radius, at least 1.5 pixels so that small sprites keep a visible trunk. A box
    // of 40 by 80 gives min(6.4, 7.2) = 6.4.
    double const cx = w / 2.0, r = std::max(1.5, std::min(w * 0.16, h * 0.09));
    m.base_x = cx;
    m.base_y = h;
    m.top_x = cx;
    m.top_y = h * 0.5;
    m.spread = w * 0.45;
    // Every part goes through here to get the same ribs and group 1, which lets one speckle layer
    // put spines on column and arms alike.
    auto rod = [&](double x0, double y0, double x1, double y1, double rr) {
        Rod a = MakeRod(x0, y0, x1, y1, rr, rr, green);
        a.grain = 0.45;
        a.group = 1;
        s.shapes.push_back(a);
    };
    // Arms first, so that the column lies over their roots.
    int const arms = rnd.Next() < 0.3 ? 1 : 2;
    // The first arm goes left and the second right, so a cactus with one arm has it on the left.
    for (int i = 0; i < arms; ++i) {
        int const side = i == 0 ? -1 : 1;
        // The upright part stands 1.2 r inside the box edge. Its own radius is 0.72 r, so it stays
        // within the width.
        double const y = h * rnd.Range(0.45, 0.62), reach = w / 2.0 - r * 1.2, up = h * rnd.Range(0.18, 0.28);
        rod(cx, y, cx + side * reach, y, r * 0.7);
        rod(cx + side * reach, y, cx + side * reach, y - up, r * 0.72);
    }
    rod(cx, h - r, cx, r + 0.5, r);
    s.shapes.push_back(Speckles { 1, spines, 0.08, 0.0, Hash(uint32_t(w), uint32_t(h), 51) });
    return m;
}

// Boxes wider than 35 pixels hold a group of three, narrower ones a single cactus.
SpriteModel Barrel(int w, int h, Random& rnd)
{
    SpriteModel m;
    Scene& s = m.scene;
    int const green = s.AddRamp(CactusRamp);
    int const spines = s.AddRamp(SpineRamp);
    int const bloom = s.AddRamp(MakeRamp(0x9A5A00, 0xE09010, 0xF8C030, 0xFFE88A));
    int const count = w > 35 ? 3 : 1;
    for (int i = 0; i < count; ++i) {
        double const r = count == 1 ? w * 0.42 : w * (i == 0 ? 0.3 : 0.22);
        // The jitter belongs to the last branch of the conditional, because + binds tighter than
        // ?:. A single cactus therefore sits exactly in the middle and draws nothing.
        double const x = count == 1 ? w / 2.0 : w * (i == 0 ? 0.45 : i == 1 ? 0.22
                                                                            : 0.75)
                + rnd.Range(-1, 1);
        // The first and largest stands a tenth of the height further up, and the smaller two,
        // pushed later, overlap it from the front.
        double const y = h - r * 0.9 - (i == 0 ? h * 0.1 : 0);
        Blob b = MakeBlob(x, y, r, r * 0.92, green, 0.15);
        // The rib count follows the size but is at least 2: a radius of 20 gives 9, a radius of 4
        // gives 2.
        b.ribs = std::max(2.0, r * 0.45);
        b.group = 1;
        s.shapes.push_back(b);
        s.shapes.push_back(MakeBlob(x - r * 0.1, y - r * 0.8, r * 0.28, r * 0.2, bloom, 0.2));
        s.shadows.push_back({ x + r * 0.45, y + r * 0.55, r * 1.05, r * 0.7 });
    }
    s.shapes.push_back(Speckles { 1, spines, 0.07, 0.0, Hash(uint32_t(w), uint32_t(h), 52) });
    m.casts_shadow = false;
    return m;
}

// Grows six pads, each from a randomly chosen earlier one, then sorts them for painting and adds
// spines and fruit.
SpriteModel PricklyPear(int w, int h, Random& rnd)
{
    SpriteModel m;
    Scene& s = m.scene;
    int const green = s.AddRamp(MakeRamp(0x1E4420, 0x3A7438, 0x64A054, 0xA8D08A));
    int const spines = s.AddRamp(SpineRamp);
    int const fruit = s.AddRamp(MakeRamp(0x5A0A28, 0x9A1A48, 0xD03A6A, 0xF490B0));
    double const pw = w * 0.2, ph = h * 0.18;
    struct Pad {
        double x, y;
    };
    // The first pad rests on the bottom edge, as its centre is one half-height above it.
    std::vector<Pad> pads { { w * 0.5, h - ph } };
    for (int i = 1; i < 6; ++i) {
        // The new pad is computed in full before push_back may move the storage. The reference
        // must not be read after that call. Centres are at most 1.5 ph apart in height and 1.1 pw
        // sideways, which keeps a pad close to its parent.
        Pad const& parent = pads[size_t(rnd.Int(0, i - 1))];
        pads.push_back({ parent.x + rnd.Range(-1.0, 1.0) * pw * 1.1, parent.y - ph * rnd.Range(1.1, 1.5) });
    }
    // Lower pads stand in front.
    std::stable_sort(pads.begin(), pads.end(), [](Pad const& a, Pad const& b) { return a.y < b.y; });
    for (Pad const& p : pads) {
        Blob b = MakeBlob(p.x, p.y, pw, ph, green, 0.2);
        b.wobble = 0.08;
        b.rim = 0.35;
        b.group = 1;
        s.shapes.push_back(b);
    }
    s.shapes.push_back(Speckles { 1, spines, 0.07, 0.0, Hash(uint32_t(w), uint32_t(h), 53) });
    // After the sort the first three pads are the highest ones. Their fruits sit on the upper
    // edge, at the left, middle and right in turn.
    for (int i = 0; i < 3; ++i)
        s.shapes.push_back(MakeBlob(pads[size_t(i)].x + pw * (i - 1) * 0.5, pads[size_t(i)].y - ph * 0.95, pw * 0.22, ph * 0.25, fruit, 0.1));
    // Needed by the caller, which adds the shadow from these values.
    m.base_x = w * 0.5;
    m.base_y = h;
    m.top_x = w * 0.5;
    m.top_y = h * 0.5;
    m.spread = w * 0.4;
    return m;
}

// Ripeness changes the two ramps and nothing else, so the same random stream gives the same field
// in either colour.
SpriteModel Wheat(int w, int h, Random& rnd, bool ripe)
{
    SpriteModel m;
    Scene& s = m.scene;
    int const ear = s.AddRamp(ripe ? MakeRamp(0x7A5410, 0xB88C28, 0xE0BC50, 0xFAE49A) : MakeRamp(0x3A5A14, 0x62882A, 0x94B848, 0xCCE488));
    int const stalk = s.AddRamp(ripe ? MakeRamp(0x6A5418, 0x9A7E30, 0xC4A850, 0xE4D08A) : MakeRamp(0x2A4A12, 0x487424, 0x6E9C3A, 0xA4C870));
    int const rows = 6;
    for (int row = 0; row < rows; ++row) {
        // Back rows first: they stand higher in the picture and lie in the shade of the front ones.
        double const ground = h * 0.42 + row * h * 0.57 / (rows - 1) - 0.5;
        // Darkens the rows towards the back: -0.18 for row 0, -0.108 for row 2 and 0 for the front
        // row.
        double const shade = -0.18 * (rows - 1 - row) / (rows - 1);
        for (double x = 1.2 + rnd.Range(0, 1.5); x < w - 1; x += rnd.Range(2.0, 2.8)) {
            double const tall = h * rnd.Range(0.3, 0.42);
            double const sway = rnd.Range(-1.2, 1.8);
            // The stalk stops 3 pixels below its full height. The ear reaches down to 3.7 below it
            // and so hides the stalk's end.
            Rod st = MakeRod(x, ground, x + sway, ground - tall + 3, 0.6, 0.55, stalk);
            st.texture = 0.2;
            s.shapes.push_back(st);
            Blob e = MakeBlob(x + sway * 1.1, ground - tall + 1, 1.15, 2.7, ear, 0.35);
            e.brightness = shade + 0.05;
            e.rim = 0.25;
            s.shapes.push_back(e);
        }
    }
    // The shading by rows stands in for a shadow on the ground.
    m.casts_shadow = false;
    return m;
}

}
