#pragma once
// tilescribe-render's one layout for a message: "FILE: cause".
#include <string>

// The lower rooms word their errors as tilescribe's messages have always
// read ('Unable to write file "a.bmp": File too large', 'Map file "a.map"
// states ...'), which tilescribe keeps. tilescribe-render puts the file
// first, as its other messages and most command-line tools do:
// "a.bmp: cannot write the file: File too large", "a.map: states ...".
// A text in neither form comes back as it is.
std::string InRenderLayout(std::string const& message);
