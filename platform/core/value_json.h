// Values to and from nlohmann::json, for the few readers that hold JSON documents themselves
// (the scene loader, the driver, content files); everything else speaks Value.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/value.h"

namespace rt {

using Json = nlohmann::json;

Value valueOf(const Json& j);
Json jsonOf(const Value& v);

}  // namespace rt
