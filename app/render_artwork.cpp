#include "app/render_artwork.h"

#include "app/status_window.h"
#include "platform/application.h"

void PrepareRenderArtwork(char const* argv0)
{
    // The renderers reach the image lists through the status window object.
    // It is made, never shown: messages go to standard error, and the
    // message loop never runs.
    platform::Application.Initialize(argv0, platform::MakeStderrFrontend());
    frmTilescribe = new TfrmTilescribe();
}
