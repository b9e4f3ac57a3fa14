// The ordered list of ad networks for native and interstitial ads, and the small
// records that go with it. Configuration only: no sorting, no duplicate checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rt::OrvAdSdk {

struct ADNetwork {
    int32_t mp_id = 0;
    std::string network_adname;
    int32_t netowrk_adorder = 0;  // position in the order
    ADNetwork(int32_t setmp_id, std::string setadnetworkname, int32_t setorder)
        : mp_id(setmp_id), network_adname(std::move(setadnetworkname)), netowrk_adorder(setorder) {}
};

struct IDNetwork {
    std::vector<ADNetwork> adnetwork;
    void add_adnetwork(int32_t setmp_id, std::string setname, int32_t setorder) {
        adnetwork.emplace_back(setmp_id, std::move(setname), setorder);
    }
};

struct NativeInsterAdOrder {
    IDNetwork idnetowrk;
    void addata(int32_t setmp_id, std::string setname, int32_t setorder) {
        idnetowrk.add_adnetwork(setmp_id, std::move(setname), setorder);
    }
};

struct DataPrefs {};

// Told when the player has earned an incentive.
struct IuserInIcentivizedCallback {
    virtual ~IuserInIcentivizedCallback() = default;
    virtual void incentivizeUsers() = 0;
};

}  // namespace rt::OrvAdSdk
