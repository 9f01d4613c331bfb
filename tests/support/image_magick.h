#pragma once
// ImageMagick as the independent reader the picture tests compare with.
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// compare's figure for two pictures under a metric (PSNR, AE, ...): it
// writes the figure on standard error and exits 1 when the pictures differ
// at all. Two equal pictures have a PSNR of "inf", read as a very large one.
inline double Compared(std::string const& metric, std::string const& a, std::string const& b)
{
    RunResult const run = RunProgram("/usr/bin/compare", { "compare", "-metric", metric, a, b, "null:" });
    EXPECT_LE(run.exit_code, 1) << run.err;
    return run.err.starts_with("inf") ? 1e9 : std::stod(run.err);
}

inline double Psnr(std::string const& a, std::string const& b) { return Compared("PSNR", a, b); }

// How many pixels differ.
inline double DifferentPixels(std::string const& a, std::string const& b) { return Compared("AE", a, b); }

}
