#pragma once
// One file under two names that the system tells apart: an overlay mount
// shows the files of its upper folder at the merged folder, with another
// device number.
#include <string>

namespace testing_support {

class OverlayMount {
public:
    // Why no overlay can be mounted here, or "" when it can.
    static std::string Unavailable();

    // Makes lower/, upper/, work/ and merged/ in `folder` and shows lower/
    // and upper/ at merged/. Throws when that fails.
    explicit OverlayMount(std::string const& folder);
    ~OverlayMount();
    OverlayMount(OverlayMount const&) = delete;
    OverlayMount& operator=(OverlayMount const&) = delete;

private:
    std::string merged_;
};

}
