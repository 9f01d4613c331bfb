/*
 * Takes one map rectangle from range check to picture file.
 */
#include "render/region_file.h"

void SaveRegionPicture(TMapData& Map, int32_t StartX, int32_t StartY, int32_t EndX, int32_t EndY,
    std::string const& ShowTrees, std::string const& FileName)
{
    Map.RenderRegion(StartX, StartY, EndX, EndY, ShowTrees);
    // RenderRegion returns before setting RegionBitmap when it refuses the rectangle.
    if (Map.RegionBitmap)
        Map.SaveRegionBitmap(FileName);
}
