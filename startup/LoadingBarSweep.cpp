/*
 * Adds speed times frame time to the image's fill on each update and stops at 1; 0.2 adds 0.038
 * per second.
 */
#include "startup/LoadingBarSweep.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/time.h"

namespace rt {

void LoadingBarSweep::Update() {
    Image* img = fill.get();
    if (!img) img = gameObject().GetComponent<Image>();
    if (!img) return;
    img->setFillAmount(std::min(1.0f, img->fillAmount() + Barspeed * kFillPerSpeedSecond * Time::deltaTime()));
}

}  // namespace rt
