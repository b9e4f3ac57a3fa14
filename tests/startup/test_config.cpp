// The ad configuration records, the progress-store helpers and the configuration file.
#include "fixtures.h"

#include "gameplay/AGameUtils.h"
#include "platform/core/log.h"
#include "platform/files/files.h"
#include "platform/net/download.h"
#include "platform/prefs/prefs.h"
#include "startup/AdIDs.h"
#include "startup/AdNetworkOrder.h"
#include "startup/StartupConfig.h"
#include "startup/UtilsOrvSdk.h"

namespace rt::test {

using namespace OrvAdSdk;

// Booleans are kept as integers in the store, so a stored 2 reads as false, just as an absent key
// does.
TEST_F(StartupTest, StoreHelpersReadWhatTheStoreHolds) {
    Prefs::SetInt("two", 2);
    Prefs::SetInt("one", 1);
    EXPECT_FALSE(UtilsOrvSdk::getBooleanValue("two")) << "only exactly 1 is true";
    EXPECT_TRUE(UtilsOrvSdk::getBooleanValue("one"));
    EXPECT_FALSE(UtilsOrvSdk::getBooleanValue("absent"));
    UtilsOrvSdk::setBooleanValue("flag", true);
    EXPECT_EQ(Prefs::GetInt("flag"), 1);

    EXPECT_EQ(UtilsOrvSdk::getStringValue("absent"), std::nullopt) << "none, not the empty string";
    EXPECT_EQ(UtilsOrvSdk::getAdID("absent"), std::nullopt);
    // An id stored as empty text must stay distinct from one that was not stored, which reads as
    // nullopt.
    UtilsOrvSdk::setAdID("banner", "");
    EXPECT_EQ(UtilsOrvSdk::getAdID("banner"), std::string());
    EXPECT_EQ(UtilsOrvSdk::getIntValue("absent"), 0);

    EXPECT_FALSE(UtilsOrvSdk::isRated());
    UtilsOrvSdk::setRating();
    EXPECT_TRUE(UtilsOrvSdk::isRated());
    EXPECT_EQ(Prefs::GetInt("ORVAppRatedOrNot"), 1);

    UtilsOrvSdk::Log("debug only");
    EXPECT_FALSE(Log::contains("debug only"));
    // The same text is logged before and after the switch, so the first check has to come before
    // the flag is raised.
    UtilsOrvSdk::isDebugOn = true;
    UtilsOrvSdk::Log("debug only");
    EXPECT_TRUE(Log::contains("debug only"));
}

// A repeated entry is neither merged nor sorted: adding 3, 3, 1 gives a list of three with the 1
// still last.
TEST_F(StartupTest, NetworkOrderKeepsEveryEntryInCallOrder) {
    NativeInsterAdOrder order;
    order.addata(3, "ironSource", 1);
    order.addata(3, "ironSource", 1);
    order.addata(1, "AppLovin", 0);
    const auto& list = order.idnetowrk.adnetwork;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].network_adname, "ironSource");
    EXPECT_EQ(list[2].mp_id, 1);
    EXPECT_EQ(list[2].netowrk_adorder, 0);
}

// The file mixes a comment, a setting with blanks around the equals sign, one without, an unknown
// id and a line with no equals sign. The last two make apply return false, yet the good settings
// still take effect.
TEST_F(StartupTest, ConfigurationFileSetsPassPhraseAndIdsWithoutLoggingThem) {
    const std::string defaultPass = StartupConfig::buildPassPhrase();
    EXPECT_EQ(AGameUtils::Cipher_Passwords, defaultPass) << "the build's value without a file";
    EXPECT_EQ(AdIDs::AdDelayValue, std::string("1"));

    const std::string cfg = data + "/startup.cfg";
    ASSERT_TRUE(Files::writeFileAtomic(cfg, std::string_view(
        "# keys\nAGameUtils.Cipher_Passwords = Zz9Zz9Zz9Zz9Zz9Z\nAdIDs.IronSourceId=iron-secret\n"
        "AdIDs.NoSuchId = leaked-1\nnot a setting\n")));
    EXPECT_FALSE(StartupConfig::apply(cfg)) << "bad lines are reported";
    EXPECT_EQ(AGameUtils::Cipher_Passwords, "Zz9Zz9Zz9Zz9Zz9Z");
    EXPECT_EQ(AdIDs::IronSourceId, std::string("iron-secret"));
    // The value of the unknown id is searched for too: a report about a bad line may not quote
    // what was set.
    for (const auto& l : Log::since(0))
        for (const char* secret : {"Zz9Zz9", "iron-secret", "leaked-1"})
            EXPECT_EQ(l.text.find(secret), std::string::npos) << l.text;
}

// Every address the game fetches comes from the file; without one the game asks nothing and
// the splash is offline at once.
TEST_F(StartupTest, NetworkAddressesComeOnlyFromTheConfigurationFile) {
    const std::string cfg = data + "/startup.cfg";
    // The file does not exist yet, so this clears the address that freshRun had set.
    StartupConfig::apply(cfg);
    EXPECT_EQ(StartupConfig::connectivityCheck, "");
    EXPECT_EQ(StartupConfig::houseAdPictures, "");
    EXPECT_EQ(StartupConfig::gifPictures, "");
    // The count is compared as a difference, since requests made earlier in the process may be
    // included in it.
    const size_t before = Download::webRequests();
    // LoadText.txt is shipped here, but with connectivityCheck now empty it no longer makes the
    // game online.
    shipContent();
    loadSplash();
    frames(1);
    EXPECT_TRUE(Log::contains("NET (((((((((((((((((((((((((    = False")) << "offline in the start step";
    // Another second of frames, so that a request started later than the first step would be
    // counted too.
    frames(60);
    EXPECT_EQ(Download::webRequests(), before);

    ASSERT_TRUE(Files::writeFileAtomic(cfg, std::string_view(
        "Network.ConnectivityCheck = http://127.0.0.1:1/check\nNetwork.HouseAdPictures = https://127.0.0.1:1/ads/\n"
        "Network.GifPictures=https://127.0.0.1:1/gifs/\n")));
    // True this time because each line is a known setting with an accepted value. Unlike the
    // button pages, the connectivity check may be a plain http address.
    EXPECT_TRUE(StartupConfig::apply(cfg));
    EXPECT_EQ(StartupConfig::connectivityCheck, "http://127.0.0.1:1/check");
    EXPECT_EQ(StartupConfig::houseAdPictures, "https://127.0.0.1:1/ads/");
    EXPECT_EQ(StartupConfig::gifPictures, "https://127.0.0.1:1/gifs/");
    StartupConfig::apply(data + "/no-such.cfg");
    EXPECT_EQ(StartupConfig::connectivityCheck, "") << "a later reading without the file drops them";
}

// The channel buttons' pages go to the desktop's browser as written: https URLs only.
TEST_F(StartupTest, ChannelPagesAreTakenOnlyAsHttpsAddresses) {
    // Only the first of the four lines qualifies. The others fail on an http scheme, a file scheme
    // and a blank inside the host name.
    const std::string cfg = data + "/links.cfg";
    ASSERT_TRUE(Files::writeFileAtomic(cfg, std::string_view(
        "Links.RateUs = https://127.0.0.1/rate?id=1\nLinks.Service = http://127.0.0.1/help\n"
        "Links.MoreApps = file:///etc/passwd\nLinks.MoreGames = https://bad host/\n")));
    EXPECT_FALSE(StartupConfig::apply(cfg));
    EXPECT_EQ(StartupConfig::rateUsPage, "https://127.0.0.1/rate?id=1");
    // The joined text is empty only if all three pages are empty, so one check covers them.
    EXPECT_EQ(StartupConfig::servicePage + StartupConfig::moreAppsPage + StartupConfig::moreGamesPage, "");
    EXPECT_TRUE(Log::contains(cfg + ":2: Links.Service is not an https address; the button stays hidden"));
}

}  // namespace rt::test
