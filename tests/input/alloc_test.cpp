// Steady input frames allocate nothing: keys, pad, mouse and touches changing every
// frame, named buttons and axes read by name.
#include <gtest/gtest.h>

#include <atomic>

#include "tests/support/counting_alloc.h"
#include "platform/input/input.h"

using namespace rt;

TEST(InputAllocation, SteadyFramesAllocateNothing) {
    long probe = g_allocs;
    Input::setBindings(InputBindings::defaults());
    ASSERT_GT(g_allocs, probe) << "the counter sees allocations";
    Input::reset();
    (void)Input::GetButton("Jump");  // first reads may set up lazily
    Input::beginFrame(1.0f / 60);
    long before = g_allocs;
    int reads = 0;
    for (int f = 0; f < 300; ++f) {
        bool on = f % 3 == 0;
        Input::injectKey(Key::D, on);
        Input::injectKey(Key::Space, !on);
        Input::injectGamepadAxis(GamepadAxis::LeftY, on ? -0.8f : 0.2f);
        Input::injectMouseMove({float(f), 10}, {1, 0});
        Input::injectAxis("Vertical", on ? 0.5f : 0);
        Input::injectTouch(f % 4, on ? TouchAction::Down : TouchAction::Up, {float(f), 20});
        Input::beginFrame(1.0f / 60);
        reads += Input::GetButtonDown("Jump") + Input::GetButton("Punch1") + (Input::GetAxis("Horizontal") > 0) +
                 (Input::GetAxisRaw("Vertical") != 0) + (Input::GetAxis("Mouse X") != 0) + int(Input::touchCount());
    }
    EXPECT_EQ(g_allocs - before, 0);
    EXPECT_GT(reads, 0);
}
