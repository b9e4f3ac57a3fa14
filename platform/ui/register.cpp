/*
 * Registers the UI component types with the registry, each under its class name as text, and joins
 * the navigation singleton to the engine's systems. Calling it again repeats the type
 * registrations but not the navigation step, which a static flag limits to the first call.
 */
#include "platform/ui/register.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DeviceShown.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Tween.h"

namespace rt {

void registerUiTypes() {
    Registry::add<RectTransform>("RectTransform");
    Registry::add<Canvas>("Canvas");
    Registry::add<CanvasGroup>("CanvasGroup");
    Registry::add<Image>("Image");
    Registry::add<RawImage>("RawImage");
    Registry::add<Text>("Text");
    Registry::add<Button>("Button");
    Registry::add<ButtonShortcut>("ButtonShortcut");
    Registry::add<Slider>("Slider");
    Registry::add<Toggle>("Toggle");
    Registry::add<AspectRatioFitter>("AspectRatioFitter");
    Registry::add<Joystick>("Joystick");
    Registry::add<HoldButton>("HoldButton");
    Registry::add<Tween>("Tween");
    Registry::add<ModalPanel>("ModalPanel");
    Registry::add<TouchControls>("TouchControls");
    Registry::add<InputPrompt>("InputPrompt");
    // Keys and pads reach the menus in every process that has them.
    static bool joined = false;
    // The flag lives as long as the process, so the engine is handed the navigation instance once:
    // the first call finds false, adds it and sets true, and later calls skip the block. Without
    // it, a second call would add the same instance again.
    if (!joined) {
        Engine::addSystem(&UiNavigation::instance());
        joined = true;
    }
}

}  // namespace rt
