#pragma once
// Which build the tests run on: the standalone one (the default), whose
// programs carry the artwork, the C++ runtime and the desktop module, or the
// distribution one, whose programs load libtilescribe and the system's
// runtime and whose desktop module is installed as a file of its own.
namespace testing_support {

constexpr bool StandaloneBuild = TILESCRIBE_STANDALONE_BUILD;

}
