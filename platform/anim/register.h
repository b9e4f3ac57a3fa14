// Registers the animation component types and the controller loader, and joins the
// animation system to the frame (once, however often it is called).
#pragma once

namespace rt {
void registerAnimTypes();
}
