// The screen as it would be laid out at any window size, checked for what a player would
// meet: widgets a pointer cannot fully reach (two on top of each other, a panel drawn over
// one, one leaving the window) and labels that leave their box or run into each other or
// into a widget. The driver's "layout" command and the layout tests use it.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/draw_list.h"

namespace rt {

class GameObject;

struct LayoutFault {
    // "overlap" (two widgets), "covered" (a widget under a pointer-stopping picture drawn
    // later), "outside" (a widget or a label's text past the window's edge), "overflow" (text
    // wider or taller than its rect), "text" (a label's text into another's or into a widget)
    std::string kind;
    std::string a, b;  // object paths; b empty for one-object faults
    UiRect ra, rb;     // their rects in window pixels (for text: the text's own extent)
    std::string text;  // the label's text, for overflow and text faults
};

// Lays the overlay canvases out at w x h window pixels and reports every fault. Only widgets
// and labels input can reach now count (inside the top-most open modal panel, when one is
// open); pictures that stop no pointer and empty or invisible labels are left out. Faults
// under 1 pixel are not reported. The screen size in use is restored afterwards.
std::vector<LayoutFault> checkLayout(int w, int h);

// Switched-off objects directly under a switched-on object of a screen's canvas whose own
// subtree holds a widget or a label: the panels a screen can show.
struct HiddenPanel {
    GameObject* object;
    bool widgets;  // its subtree holds a widget (a dialog rather than a caption)
    // Switched-on siblings in the very same rect: what it shows instead of (one of several
    // titles or prices in one place), to switch off while it shows.
    std::vector<GameObject*> alternatives;
};
std::vector<HiddenPanel> hiddenPanels();

}  // namespace rt
