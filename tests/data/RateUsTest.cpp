/*
 * Checks when the rating prompt is offered and which link it opens. The rule is first tried on a
 * bare X with its fields set by hand, then through whole launches. There each launch builds a new
 * world and X while the store stays, so the session count and the flags must travel through the
 * store.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"

namespace {

using datatest::AppFixture;

TEST(RateUsTest, CheckRateUsRule) {
    struct Case {
        bool rated;
        bool inShop;
        std::int32_t session;
        bool storeAvailable;
        bool expected;
    };
    // Unrated players are offered the prompt at even sessions, 0 included; rated ones at 20 and 40
    // but not at 4 or 30. Being in the shop or having no store app rules it out.
    const Case cases[] = {
        {false, false, 4, true, true},  {false, false, 0, true, true},
        {false, false, 3, true, false}, {true, false, 4, true, false},
        {true, false, 20, true, true},  {true, false, 40, true, true},
        {true, false, 30, true, false}, {false, true, 4, true, false},
        {true, true, 20, true, false},  {false, false, 4, false, false},
    };
    for (const Case& c : cases) {
        X x;  // the rule needs no store
        x.rated = c.rated;
        x.inShop = c.inShop;
        x.session = c.session;
        x.storeAvailable = c.storeAvailable;
        x.CheckRateUs();
        EXPECT_EQ(x.showRateUs, c.expected)
            << "rated " << c.rated << " inShop " << c.inShop << " session " << c.session
            << " store " << c.storeAvailable;
        // The check must not count the session itself, or a launch would count twice.
        EXPECT_EQ(x.session, c.session);
    }
    X prompted;
    prompted.storeAvailable = true;
    prompted.showRateUs = true;
    // Session 3 offers nothing by itself, so a flag still set shows that the earlier value was
    // kept.
    prompted.session = 3;
    prompted.CheckRateUs();
    EXPECT_TRUE(prompted.showRateUs) << "the rule only ever sets the flag";
}

class RateUsLaunchTest : public AppFixture {};

// Each launch counts one session and decides the prompt once; the rate-us keys outlive the run.
TEST_F(RateUsLaunchTest, LaunchesCountSessionsAndOfferThePromptEverySecondOne) {
    std::vector<bool> offered;
    // The flag is read at once because the next Launch destroys this X with its world.
    for (int launch = 1; launch <= 4; ++launch)
        offered.push_back(Launch(1)->showRateUs);
    EXPECT_EQ(offered, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(store.GetInt("session"), 4);

    X* x = X::i;
    x->rated = true;
    x->SaveRateUs();
    // Set after SaveRateUs, so the next launch starts from 18 whatever that call stored, and
    // counts to 19.
    store.SetInt("session", 18);
    EXPECT_FALSE(Launch(1)->showRateUs);  // 19
    EXPECT_TRUE(Launch(1)->showRateUs);   // 20

    X::i->inShop = true;
    X::i->SaveRateUs();
    // The launch counts to 40, which would prompt a rated player, so the saved inShop flag is what
    // holds it back.
    store.SetInt("session", 39);
    x = Launch(1);
    EXPECT_FALSE(x->showRateUs);
    EXPECT_TRUE(x->inShop);
    EXPECT_EQ(x->session, 40);
}

TEST_F(RateUsLaunchTest, NoPromptWhereNoStoreAppCanOpenTheLink) {
    storeAvailable = false;
    Launch(1);
    EXPECT_FALSE(Launch(1)->showRateUs);  // session 2
    // Sessions are counted even where no prompt can be shown.
    EXPECT_EQ(store.GetInt("session"), 2);
}

TEST(RateUsTest, StoreLinkCarriesThePackageIdentifier) {
    X x;
    EXPECT_EQ(x.StoreLink(), "market://details?id=org.example.mahjong");
    x.storePackageId = "net.example.tiles";
    EXPECT_EQ(x.StoreLink(), "market://details?id=net.example.tiles");
}

}  // namespace
