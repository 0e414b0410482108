// The advert facade over two scripted providers: readiness, B's requests, the alternation, and
// a show that neither can serve.

#include <gtest/gtest.h>

#include <vector>

#include "platform/adverts/ad_manager.h"
#include "support/scripted_adverts.h"

namespace {

using game::AdManager;
using game::AdResult;

class AdManagerTest : public ::testing::Test {
  protected:
    // Shows one advert; returns which provider served it ('A', 'B') or 'F' for an at-once Failed.
    char ShowOne() {
        const int a = adverts.a->shows, b = adverts.b->shows;
        AdResult got = AdResult::Skipped;
        bool answered = false;
        AdManager::Show({[&](AdResult r) {
                            got = r;
                            answered = true;
                        }},
                        {});
        if (adverts.a->shows > a) return 'A';
        if (adverts.b->shows > b) return 'B';
        return answered && got == AdResult::Failed ? 'F' : '?';
    }
    testing_support::ScriptedAdverts adverts;
};

TEST_F(AdManagerTest, ReadyWhenEitherCanShowAndAsksBForAVideo) {
    EXPECT_EQ(adverts.b->loads, 1) << "the first request comes with the providers";
    EXPECT_FALSE(AdManager::IsReady());
    EXPECT_EQ(adverts.b->loads, 1) << "one request outstanding is enough";
    adverts.b->FinishLoading();
    EXPECT_FALSE(AdManager::bVideoLoading);
    EXPECT_TRUE(AdManager::IsReady());
    adverts.b->loaded = false;
    adverts.a->ready = true;
    EXPECT_TRUE(AdManager::IsReady());
    EXPECT_EQ(adverts.b->loads, 2) << "none loaded and none loading: asked again";
}

TEST_F(AdManagerTest, BWaitsForAToStart) {
    AdManager::Reset();
    adverts.a->initialised = false;
    const int loads = adverts.b->loads;
    AdManager::Install(adverts.a, adverts.b);
    EXPECT_FALSE(AdManager::IsReady());
    EXPECT_EQ(adverts.b->loads, loads);
    EXPECT_FALSE(AdManager::bVideoLoading);
}

TEST_F(AdManagerTest, AlternatesAndSkipsAProviderThatIsNotReady) {
    // A preferred but not ready: two adverts from B, and A still comes first after them.
    adverts.b->FinishLoading();
    EXPECT_EQ(ShowOne(), 'B');
    adverts.b->FinishLoading();
    EXPECT_EQ(ShowOne(), 'B');
    EXPECT_TRUE(AdManager::bTavroFirst);
    adverts.a->ready = true;
    adverts.b->FinishLoading();
    EXPECT_EQ(ShowOne(), 'A');
    // A served: B comes first next, then A again.
    EXPECT_EQ(ShowOne(), 'B');
    EXPECT_EQ(ShowOne(), 'A');
    // B first but not loaded: A serves and B stays first.
    EXPECT_EQ(ShowOne(), 'A');
    EXPECT_FALSE(AdManager::bTavroFirst);
}

TEST_F(AdManagerTest, NeitherReadyFailsAtOnceAndReShowUsesTheLastOptions) {
    EXPECT_EQ(ShowOne(), 'F');
    std::vector<AdResult> results;
    adverts.a->ready = true;
    adverts.a->results = {AdResult::Skipped, AdResult::Finished};
    AdManager::Show({[&](AdResult r) { results.push_back(r); }}, {});
    AdManager::ReShow();
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Skipped, AdResult::Finished}));
}

TEST_F(AdManagerTest, BReportsTheRewardThenTheCloseAndAsksForTheNextVideo) {
    std::vector<AdResult> results;
    adverts.b->FinishLoading();
    AdManager::Show({}, {[&](AdResult r) { results.push_back(r); }});
    const int loads = adverts.b->loads;
    adverts.b->End(true);
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Finished, AdResult::Failed}));
    EXPECT_EQ(adverts.b->loads, loads + 1);
    EXPECT_TRUE(AdManager::bVideoLoading);
}

}  // namespace
