#pragma once
// The Japanese names of the heading fields, as the heading and page dialogs
// label them, for whoever names a field by its number (the tool's help).

#include <string_view>

namespace vosk {

// The name of heading field `field` (UTF-8), with the values of a flag or a
// choice; empty for a field kept only as the file holds it and for a number
// outside 1 … 70.
std::string_view HeadingFieldTitle(int field);

}  // namespace vosk
