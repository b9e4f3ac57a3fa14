/*
 * Asks a freshly loaded fontconfig configuration for its best match to a family name and returns
 * that font's path, or an empty string.
 */
#include "platform/render/gl/font_file.h"

#include <fontconfig/fontconfig.h>

#include <cstring>

namespace rt {

std::string findFontFile(const char* family) {
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return path;
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult res = FcResultNoMatch;
    if (FcPattern* got = FcFontMatch(config, want, &res)) {
        // fontconfig always answers with something: keep it only when it is the family asked for.
        bool same = false;
        FcChar8* name = nullptr;
        // A face can carry several family names, so each index is tried; the comparison is exact,
        // case included.
        for (int i = 0; FcPatternGetString(got, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (std::strcmp(reinterpret_cast<const char*>(name), family) == 0) same = true;
        FcChar8* file = nullptr;
        // The string belongs to `got`, so it is copied into `path` before the pattern is
        // destroyed.
        if (same && FcPatternGetString(got, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(got);
    }
    FcPatternDestroy(want);
    FcConfigDestroy(config);
    return path;
}

}  // namespace rt
