// Base of the house-ad objects that receive the result of a network call.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace rt {

class ORVNetworkHandlerDelegate : public Component {
public:
    virtual void NetworkCallFailure(std::string errorMsg) = 0;  // errorMsg: the error text
    virtual void NetworkCallSuccess(std::string data) = 0;      // data: the response body
};

}  // namespace rt
