#pragma once

namespace rt {

// Adds the UI component types (canvas, rect transform, images, text, buttons, sliders,
// toggles, fitters, the joystick) to the registry.
void registerUiTypes();

}  // namespace rt
