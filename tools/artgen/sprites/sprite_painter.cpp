/*
 * Turns a sprite's index into its finished indexed picture. The role found for the index selects
 * either a fixed pixel, a flat marker or a scene model. Models are varied, leaned, given a shadow
 * and fitted to the box, in that order, before being painted and reduced to a colour budget.
 * Randomness comes from one stream seeded by the first index of the run, so pictures of a run
 * share their layout.
 */
#include "tools/artgen/sprites/sprite_painter.h"

#include "tools/artgen/portable_math.h"
#include "tools/artgen/sprites/sprite_catalogue.h"
#include "tools/artgen/sprites/sprite_models.h"
#include "tools/artgen/sprites/sprite_quantiser.h"
#include "tools/artgen/sprites/sprite_sizes.h"

#include <algorithm>

namespace artgen {

namespace {

SpriteModel Model(SpriteRole const& role, int w, int h, Random& rnd)
{
    switch (role.kind) {
    case SpriteKind::Mushroom:
        return Mushrooms(w, h, rnd, role.position);
    case SpriteKind::Flower:
        // The style comes from the start of the run, so its variants stay the same plant. As 7 and
        // 16 share no factor, starts that differ modulo 16 get different styles: 10 gives 70 % 16
        // = 6.
        return Flowers(w, h, rnd, role.run_first * 7 % 16);
    case SpriteKind::Stone:
        return Stones(w, h, rnd, 1);
    case SpriteKind::StonePile:
        return Stones(w, h, rnd, rnd.Int(3, 5));
    case SpriteKind::Log:
        return Log(w, h, rnd);
    case SpriteKind::Bush:
        return LeafyTree(w, h, rnd, TreeLook::Bush);
    case SpriteKind::Sapling:
        return LeafyTree(w, h, rnd, TreeLook::Sapling);
    case SpriteKind::Birch:
        return LeafyTree(w, h, rnd, TreeLook::Birch);
    case SpriteKind::Blossom:
        return LeafyTree(w, h, rnd, TreeLook::Blossom);
    case SpriteKind::Orchard:
        return LeafyTree(w, h, rnd, TreeLook::Orchard);
    case SpriteKind::Fir:
        return Fir(w, h, rnd);
    case SpriteKind::Cypress:
        return Cypress(w, h, rnd);
    case SpriteKind::Palm:
        return Palm(w, h, rnd);
    case SpriteKind::Dead:
        return DeadTree(w, h, rnd);
    case SpriteKind::Saguaro:
        return Saguaro(w, h, rnd);
    case SpriteKind::Barrel:
        return Barrel(w, h, rnd);
    case SpriteKind::PricklyPear:
        return PricklyPear(w, h, rnd);
    case SpriteKind::RipeWheat:
        return Wheat(w, h, rnd, true);
    case SpriteKind::GreenWheat:
        return Wheat(w, h, rnd, false);
    // Markers and single pixels don't get here, since PaintSprite returns before calling Model for
    // them.
    default:
        return LeafyTree(w, h, rnd, TreeLook::BroadLeaf);
    }
}

// The later pictures of a run of variants move a few leaf clumps by a pixel
// or so and nothing else, so that the run stays near-identical.
void Vary(Scene& scene, SpriteRole const& role)
{
    // The first picture is the unchanged original, and leaning ones already differ by their angle.
    if (role.position == 0 || role.lean != 0)
        return;
    for (size_t i = 0; i < scene.shapes.size(); ++i) {
        Blob* b = std::get_if<Blob>(&scene.shapes[i]);
        uint32_t const h = Hash(uint32_t(i), uint32_t(role.position), uint32_t(role.run_first));
        // About one shape in six is picked, and just blobs move; trunks and other rods stay put.
        if (!b || h % 6 != 0)
            continue;
        // Two hash bits give 0 to 3, so the shift is -0.9, -0.3, 0.3 or 0.9 pixels.
        b->x += (int(h >> 8 & 3) - 1.5) * 0.6;
        b->y += (int(h >> 12 & 3) - 1.5) * 0.6;
        b->seed ^= uint32_t(role.position) * 0x9E37u;
    }
}

// A tree's shadow falls on the ground to the lower right of its foot, under
// where the crown would fall with light from the top left.
void AddTreeShadow(SpriteModel& m)
{
    // A lean to the right stretches the shadow; a lean to the left counts as none.
    double const reach = std::max(0.0, m.top_x - m.base_x);
    m.scene.shadows.push_back({ m.base_x + m.spread * 0.7 + reach * 0.5, m.base_y + m.spread * 0.06, m.spread * 0.85 + reach * 0.5,
        m.spread * 0.28 });
}

int Budget(SpriteKind kind, int index, int w, int h)
{
    int const area = w * h;
    // Grows with the area: 40 by 60 gives 16 + 24 = 40 colours. The limit includes the places for
    // transparent and black.
    int budget = std::clamp(16 + area / 100, 16, MaxSpriteColours);
    switch (kind) {
    case SpriteKind::Mushroom:
    case SpriteKind::Flower:
        budget = std::clamp(6 + area / 70, 6, 24);
        break;
    case SpriteKind::Stone:
    case SpriteKind::StonePile:
    case SpriteKind::Log:
        budget = std::clamp(8 + area / 50, 8, 40);
        break;
    case SpriteKind::RipeWheat:
    case SpriteKind::GreenWheat:
        budget = 40;
        break;
    default:
        break;
    }
    // These two carry their transparent colour further down the table, which
    // is only possible with one key character.
    if (index == 213 || index == 214)
        budget = std::min(budget, MaxOneCharColours);
    return budget;
}

// A negative index means a transparent pixel, and the palette then stays empty.
IndexedImage OnePixel(int palette_index, Rgb colour)
{
    IndexedImage img;
    img.width = img.height = 1;
    if (palette_index >= 0)
        img.palette = { colour };
    img.pixels = { palette_index };
    return img;
}

}

// The index isn't checked and must be a valid entry of SpriteSizes.
IndexedImage PaintSprite(int index)
{
    int const w = SpriteSizes[index].width, h = SpriteSizes[index].height;
    SpriteRole const role = RoleOf(index);
    switch (role.kind) {
    case SpriteKind::OpaquePixel:
        return OnePixel(0, { 0x63, 0x57, 0x37 });
    case SpriteKind::TransparentPixel:
        return OnePixel(-1, {});
    case SpriteKind::OctagonMarker:
        // Transparent and black take two of the 8 places. The two reds fit in the rest, so they
        // come through unchanged.
        return QuantiseSprite(OctagonMarker(w, h), 8);
    case SpriteKind::RectangleMarker:
        return QuantiseSprite(RectangleMarker(w, h), 8);
    case SpriteKind::Cross:
        return QuantiseSprite(Cross(w, h), 8);
    default:
        break;
    }
    Random rnd(Hash(uint32_t(role.run_first), 0x5EEDu));
    SpriteModel m = Model(role, w, h, rnd);
    Vary(m.scene, role);
    if (role.lean != 0) {
        RotateScene(m.scene, m.base_x, m.base_y, role.lean);
        double const dx = m.top_x - m.base_x, dy = m.top_y - m.base_y;
        // The crown's middle has to turn with the scene, because AddTreeShadow measures the lean
        // from it. The shadow is added after the turn and so stays flat on the ground.
        m.top_x = m.base_x + dx * Cos(role.lean) - dy * Sin(role.lean);
        m.top_y = m.base_y + dx * Sin(role.lean) + dy * Cos(role.lean);
    }
    if (m.casts_shadow)
        AddTreeShadow(m);
    FitScene(m.scene, w, h);
    return QuantiseSprite(PaintScene(m.scene, w, h), Budget(role.kind, index, w, h));
}

}
