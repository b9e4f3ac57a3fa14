#pragma once
namespace rt {
// The start-up layer's components and class-wide settings; also applies the configuration.
void registerStartupTypes();
}  // namespace rt
