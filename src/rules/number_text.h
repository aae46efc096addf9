// Number texts the save and the script runner share.
#pragma once

namespace core {

// Writes the shortest "%.15g".."%.17g" text of a finite double that reads back as the same
// double, NUL-terminated, and returns its length.
int ShortestRoundTrip(double v, char (&buf)[32]);

}  // namespace core
