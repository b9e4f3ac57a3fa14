/*
 * Fills the Text on the same object each time the component is enabled, with one line per licensed
 * item picked out of the compiled-in notices, between a head and a tail string.
 */
#include "menus/CreditsText.h"

#include "platform/core/object.h"
#include "platform/host/notices.h"
#include "platform/ui/Strings.h"
#include "platform/ui/Text.h"

namespace rt {

std::string CreditsText::summary(std::string_view notices) {
    std::string out = Strings::get("credits.head") + "\n";
    size_t pos = 0;
    while (pos < notices.size()) {
        size_t end = notices.find('\n', pos);
        if (end == std::string_view::npos) end = notices.size();
        std::string_view line = notices.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line[0] == ' ') continue;  // copyright lines are indented
        // The licence follows the last separator, whatever lies between: "Foo (foo) - audio - MIT"
        // gives "Foo (foo): MIT". With a single separator both searches meet at the same place,
        // and the line is skipped.
        const size_t first = line.find(" - "), last = line.rfind(" - ");
        if (first == std::string_view::npos || first == last) continue;
        std::string_view name = line.substr(0, first);
        if (name.rfind("The font: ", 0) == 0) name.remove_prefix(10);
        out.append(name).append(": ").append(line.substr(last + 3)).append("\n");
    }
    out += Strings::get("credits.tail");
    return out;
}

void CreditsText::OnEnable() {
    if (Text* t = gameObject().GetComponent<Text>()) t->text = summary(licenceNotices());
}

}  // namespace rt
