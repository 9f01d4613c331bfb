/*
 * Reduces a painted picture to a small palette and an index for each pixel. Opaque colours are
 * counted, split into boxes by median cut and averaged, while transparent and black pixels bypass
 * this and have places reserved for them. The palette is then sorted from dark to light, each
 * colour is matched to its nearest entry, and unused entries are removed. Ties are broken by the
 * packed colour value, so the same picture gives the same result everywhere.
 */
#include "tools/artgen/sprites/sprite_quantiser.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace artgen {

namespace {

// One distinct colour and the number of pixels that have it, which is at least 1.
struct Weighted {
    Rgb colour;
    int count;
};

uint8_t Channel(Rgb c, int ch) { return ch == 0 ? c.r : ch == 1 ? c.g
                                                                : c.b; }

uint32_t Packed(Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

// The channel with the widest spread and that spread.
std::pair<int, int> WidestChannel(std::vector<Weighted> const& box)
{
    // Starting at -1 lets the first channel win even if its spread is 0; on a tie the earlier
    // channel stays.
    int best = 0, spread = -1;
    for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (Weighted const& w : box) {
            lo = std::min<int>(lo, Channel(w.colour, ch));
            hi = std::max<int>(hi, Channel(w.colour, ch));
        }
        // Green weighs most in how light a colour looks.
        int const s = (hi - lo) * (ch == 1 ? 4 : 3);
        if (s > spread) {
            spread = s;
            best = ch;
        }
    }
    return { best, spread };
}

// Returns at most the requested number of boxes, and fewer once each box holds a single colour.
std::vector<std::vector<Weighted>> MedianCut(std::vector<Weighted> colours, int boxes)
{
    std::vector<std::vector<Weighted>> out { std::move(colours) };
    while (int(out.size()) < boxes) {
        // Split the box whose spread, weighted by its pixels, is largest.
        long best_score = 0;
        // One past the end means that no box can be split.
        size_t best = out.size();
        for (size_t i = 0; i < out.size(); ++i) {
            if (out[i].size() < 2)
                continue;
            long pixels = 0;
            for (Weighted const& w : out[i])
                pixels += w.count;
            // The root keeps large plain areas from taking every split: spread 40 over 100 pixels
            // scores 41 * 160 = 6560, ahead of spread 10 over 900 pixels with 11 * 480 = 5280.
            long const score = long(WidestChannel(out[i]).second + 1) * long(std::sqrt(double(pixels)) * 16);
            if (score > best_score) {
                best_score = score;
                best = i;
            }
        }
        if (best == out.size())
            break;
        std::vector<Weighted>& box = out[best];
        int const ch = WidestChannel(box).first;
        // The colours are distinct, so the packed value makes the order complete and independent
        // of the library's sort.
        std::sort(box.begin(), box.end(), [ch](Weighted const& a, Weighted const& b) {
            return Channel(a.colour, ch) != Channel(b.colour, ch) ? Channel(a.colour, ch) < Channel(b.colour, ch)
                                                                  : Packed(a.colour) < Packed(b.colour);
        });
        long total = 0, half = 0;
        for (Weighted const& w : box)
            total += w.count;
        // Cuts where half the pixels are reached, leaving at least one colour on each side. Counts
        // 5, 1, 1, 1 cut after the first; counts 1, 1, 1, 5 cut before the last.
        size_t cut = 1;
        for (; cut < box.size() - 1; ++cut) {
            half += box[cut - 1].count;
            if (half * 2 >= total)
                break;
        }
        std::vector<Weighted> upper(box.begin() + long(cut), box.end());
        // Must come before the push_back, which may move the boxes and leave this reference
        // dangling.
        box.resize(cut);
        out.push_back(std::move(upper));
    }
    return out;
}

Rgb Mean(std::vector<Weighted> const& box)
{
    long r = 0, g = 0, b = 0, n = 0;
    for (Weighted const& w : box) {
        r += long(w.colour.r) * w.count;
        g += long(w.colour.g) * w.count;
        b += long(w.colour.b) * w.count;
        n += w.count;
    }
    // Adding n / 2 rounds to nearest. The box must not be empty, or this divides by zero.
    Rgb c { uint8_t((r + n / 2) / n), uint8_t((g + n / 2) / n), uint8_t((b + n / 2) / n) };
    if (c == Rgb {})
        c = { 4, 4, 4 }; // pure black is the shadows' alone
    return c;
}

// Squared distance with green weighted most; its maximum, 9 * 255 * 255, fits an int.
int Distance(Rgb a, Rgb b)
{
    int const dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

int Luma(Rgb c) { return 299 * c.r + 587 * c.g + 114 * c.b; }

}

IndexedImage QuantiseSprite(PaintedImage const& image, int max_colours)
{
    std::map<uint32_t, int> counts;
    bool transparent = false, shadow = false;
    for (size_t i = 0; i < image.kind.size(); ++i) {
        if (image.kind[i] == PixelKind::Opaque)
            ++counts[Packed(image.colour[i])];
        transparent |= image.kind[i] == PixelKind::Transparent;
        shadow |= image.kind[i] == PixelKind::Black;
    }
    std::vector<Weighted> colours;
    colours.reserve(counts.size());
    for (auto const& [packed, count] : counts)
        colours.push_back({ Rgb { uint8_t(packed >> 16), uint8_t(packed >> 8), uint8_t(packed) }, count });

    int const budget = max_colours - (transparent ? 1 : 0) - (shadow ? 1 : 0);
    std::vector<Rgb> palette;
    // A picture without opaque pixels skips the cut, as Mean can't take an empty box.
    if (!colours.empty())
        for (auto const& box : MedianCut(colours, std::max(1, budget)))
            palette.push_back(Mean(box));
    if (shadow)
        palette.push_back(Rgb {});
    // Equal colours end up side by side, which the removal of duplicates below relies on. Black,
    // if present, comes first.
    std::sort(palette.begin(), palette.end(), [](Rgb a, Rgb b) { return Luma(a) != Luma(b) ? Luma(a) < Luma(b) : Packed(a) < Packed(b); });
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());

    // Each opaque colour goes to its nearest palette colour other than black.
    std::map<uint32_t, int> nearest;
    for (Weighted const& w : colours) {
        int best = -1, best_d = 0;
        for (size_t p = 0; p < palette.size(); ++p) {
            // Opaque pixels must not turn into shadow. Mean doesn't return black, so another entry
            // is there to be found.
            if (palette[p] == Rgb {})
                continue;
            int const d = Distance(w.colour, palette[p]);
            if (best < 0 || d < best_d) {
                best = int(p);
                best_d = d;
            }
        }
        nearest[Packed(w.colour)] = best;
    }
    // Without shadow this is one past the end, but then no black pixel exists to use it.
    int const black = int(std::find(palette.begin(), palette.end(), Rgb {}) - palette.begin());

    IndexedImage out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(image.kind.size());
    std::vector<bool> used(palette.size(), false);
    for (size_t i = 0; i < image.kind.size(); ++i) {
        int p = -1;
        if (image.kind[i] == PixelKind::Opaque)
            p = nearest[Packed(image.colour[i])];
        else if (image.kind[i] == PixelKind::Black)
            p = black;
        out.pixels[i] = p;
        if (p >= 0)
            used[size_t(p)] = true;
    }
    // Drop palette colours that no pixel ended up with.
    std::vector<int> renumber(palette.size(), -1);
    // Closes the gaps: if the second of four entries is unused, the new numbers are 0, -1, 1, 2.
    for (size_t p = 0; p < palette.size(); ++p) {
        if (used[p]) {
            renumber[p] = int(out.palette.size());
            out.palette.push_back(palette[p]);
        }
    }
    for (int& p : out.pixels)
        if (p >= 0)
            p = renumber[size_t(p)];
    return out;
}

}
