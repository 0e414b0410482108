// Vehicle models are built on first use and then shared by every vehicle of the kind.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "prefabs/train_models.h"

namespace models = game::train_models;

TEST(TrainModels, EachKindIsBuiltOnceAndSharedEvenWhenFirstAskedForAtOnce) {
    // Kinds the level tests seldom use, asked for from several threads at once (when this runs
    // first, their first use is concurrent).
    std::vector<const models::VehicleMesh*> seen(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&seen, t] { seen[t] = &models::Carriage(t % 2 ? 12 : 13); });
    for (auto& th : threads)
        th.join();
    for (size_t t = 0; t < seen.size(); ++t) {
        const models::VehicleMesh& again = models::Carriage(t % 2 ? 12 : 13);
        EXPECT_EQ(seen[t], &again);
        ASSERT_TRUE(again.body && again.paint);
        EXPECT_GT(again.body->triangleCount(), 0u);
    }
    EXPECT_NE(models::Carriage(12).body, models::Carriage(13).body);
}

TEST(TrainModels, KindsOutOfRangeAreTheFirst) {
    struct Case {
        const models::VehicleMesh& got;
        const models::VehicleMesh& want;
    };
    const Case cases[] = {
        {models::Carriage(-1), models::Carriage(0)},
        {models::Carriage(14), models::Carriage(0)},
        {models::Locomotive(-3), models::Locomotive(0)},
        {models::Locomotive(6), models::Locomotive(0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(&c.got, &c.want);
    EXPECT_NE(models::Locomotive(5).body, models::Locomotive(0).body);
}
