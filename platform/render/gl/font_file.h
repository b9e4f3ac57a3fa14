// Where the UI face is on this system, asked of fontconfig: the game draws Chinese and Latin
// text in one face ("WenQuanYi Micro Hei", Debian's fonts-wqy-microhei).
#pragma once

#include <string>

namespace rt {

inline constexpr const char* kUiFontFamily = "WenQuanYi Micro Hei";

// The file holding `family`, or empty when fontconfig knows no face of that family (its
// nearest substitute would lack the Chinese glyphs, so none is taken).
std::string findFontFile(const char* family = kUiFontFamily);

}  // namespace rt
