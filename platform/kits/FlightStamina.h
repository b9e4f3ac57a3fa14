// What flight asks of a stamina meter on the same character, if the game gives it one:
// drain while the fly button is held, refill otherwise.
#pragma once

namespace rt {

class FlightStamina {
public:
    virtual ~FlightStamina() = default;
    // true: the meter refills; false: it drains.
    virtual void set_stamina_order(bool setstamina) = 0;
    virtual bool get_staminarate() const = 0;
};

}  // namespace rt
