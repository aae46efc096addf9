// Number texts the save and the script runner share.
#pragma once

namespace core {

// Writes the text "%.15g" gives for a finite double when that reads back as the same double, else
// "%.16g", else "%.17g"; NUL-terminated. Returns its length. Saves and scripted outputs carry
// these bytes, so they must not change.
int ShortestRoundTrip(double v, char (&buf)[32]);

// Writes the text "%.<precision>g" gives for a finite double (precision 1 to 15), NUL-terminated,
// without printf. Returns its length.
int GeneralText(double v, int precision, char (&buf)[32]);

}  // namespace core
