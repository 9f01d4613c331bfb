/*
 * Counts how often each distinct colour occurs, splits the colours into boxes and makes one
 * palette colour from each box. Black is taken out first and keeps an entry to itself, so it is
 * never averaged with other colours. WidestChannel serves twice: it picks the box to split, and
 * inside Split the channel to cut along. Mean then turns each finished box into its colour, and
 * the pixels are looked up by their source colour.
 */
#include "tools/artgen/median_cut.h"

#include <algorithm>
#include <map>

namespace artgen {

namespace {

uint32_t Pack(Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }
uint8_t Channel(Rgb c, int ch) { return ch == 0 ? c.r : ch == 1 ? c.g
                                                                : c.b; }

struct Entry {
    Rgb colour;
    int count;
};
using Box = std::vector<Entry>;

int WidestChannel(Box const& box, int& range)
{
    int best = 0;
    // Starting at -1 lets red win when all ranges are 0; a later channel must be strictly wider,
    // so ties go to the earlier one.
    range = -1;
    for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (auto const& e : box) {
            lo = std::min(lo, int(Channel(e.colour, ch)));
            hi = std::max(hi, int(Channel(e.colour, ch)));
        }
        if (hi - lo > range)
            range = hi - lo, best = ch;
    }
    return best;
}

void Split(std::vector<Box>& boxes, size_t which)
{
    Box& box = boxes[which];
    int range = 0;
    int const ch = WidestChannel(box, range);
    // Colours in a box are distinct, so the packed value settles every tie and the order does not
    // depend on the library's sort.
    std::sort(box.begin(), box.end(), [ch](Entry const& a, Entry const& b) {
        return std::pair(Channel(a.colour, ch), Pack(a.colour)) < std::pair(Channel(b.colour, ch), Pack(b.colour));
    });
    int total = 0;
    for (auto const& e : box)
        total += e.count;
    // Cuts where the lower part first reaches half of the pixels, yet leaves at least one entry
    // above, so the box must hold two or more. Counts 1, 1, 6 give total 8 and cut 2; counts 5, 1,
    // 1 give cut 1.
    size_t cut = 1;
    for (int seen = box[0].count; cut + 1 < box.size() && seen * 2 < total; ++cut)
        seen += box[cut].count;
    Box upper(box.begin() + long(cut), box.end());
    box.resize(cut);
    // This may move the boxes and leave the reference dangling, so the lower half is cut to size
    // before it.
    boxes.push_back(std::move(upper));
}

Rgb Mean(Box const& box)
{
    long sum[3] = {}, n = 0;
    for (auto const& e : box) {
        for (int ch = 0; ch < 3; ++ch)
            sum[ch] += long(Channel(e.colour, ch)) * e.count;
        n += e.count;
    }
    // Adding n before dividing by 2n rounds to nearest, halves up: sum 5 over 2 pixels gives 12 /
    // 4 = 3. An empty box would divide by zero.
    return { uint8_t((sum[0] * 2 + n) / (2 * n)), uint8_t((sum[1] * 2 + n) / (2 * n)), uint8_t((sum[2] * 2 + n) / (2 * n)) };
}

}

IndexedImage Quantize(std::vector<Rgb> const& pixels, int width, int height, int max_colours)
{
    std::map<uint32_t, int> counts;
    for (Rgb c : pixels)
        ++counts[Pack(c)];
    bool const has_black = counts.count(0) != 0;

    Box all;
    for (auto const& [packed, n] : counts)
        if (packed != 0)
            all.push_back({ Rgb { uint8_t(packed >> 16), uint8_t(packed >> 8), uint8_t(packed) }, n });
    std::vector<Box> boxes;
    if (!all.empty())
        boxes.push_back(std::move(all));
    int const room = max_colours - (has_black ? 1 : 0);
    while (int(boxes.size()) < room) {
        // Split the box whose colours spread furthest.
        size_t best = boxes.size();
        int best_range = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            int range = 0;
            WidestChannel(boxes[i], range);
            if (boxes[i].size() > 1 && range > best_range)
                best = i, best_range = range;
        }
        if (best == boxes.size())
            break;
        Split(boxes, best);
    }

    IndexedImage out;
    out.width = width;
    out.height = height;
    std::map<uint32_t, int> index_of_colour; // source colour -> palette index
    std::map<uint32_t, int> palette_index;   // palette colour -> palette index
    auto add = [&](Rgb c) {
        auto [it, fresh] = palette_index.try_emplace(Pack(c), int(out.palette.size()));
        if (fresh)
            out.palette.push_back(c);
        return it->second;
    };
    if (has_black)
        index_of_colour[0] = add(Rgb {});
    for (auto const& box : boxes) {
        Rgb mean = Mean(box);
        // A mean can round to black without any black in the box: (1,0,0), (0,1,0) and (0,0,1),
        // once each, average a third per channel.
        if (mean == Rgb {})
            mean = { 0, 0, 1 }; // only true black is written "black"
        int const idx = add(mean);
        for (auto const& e : box)
            index_of_colour[Pack(e.colour)] = idx;
    }
    out.pixels.reserve(pixels.size());
    for (Rgb c : pixels)
        out.pixels.push_back(index_of_colour[Pack(c)]);
    return out;
}

}
