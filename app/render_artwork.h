#pragma once
// Makes the carried artwork ready to draw from, without a window.
void PrepareRenderArtwork(char const* argv0);
