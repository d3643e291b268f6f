#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "GameFixture.h"
#include "layers/bd/BDEntity.h"
#include "layers/so/SOEntity.h"
#include "layers/sp/SPEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"

namespace idletree {
namespace {

std::string ClassName(const ItemBase& item) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(item).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? std::string(name.get()) : std::string(typeid(item).name());
}

// The pool has exactly the keys first..last, each holding an instance of prefix+key.
template <class Family>
void ExpectPool(const ItemPool<Family>& pool, const std::string& prefix, int first, int last) {
    SCOPED_TRACE(prefix);
    ASSERT_EQ(pool.size(), static_cast<std::size_t>(last - first + 1));
    int key = first;
    for (const auto& [id, item] : pool) {
        EXPECT_EQ(id, key);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(ClassName(*item), "idletree::" + prefix + std::to_string(key));
        ++key;
    }
}

class BDEntityTest : public GameFixture {
protected:
    BDEntity& BD() { return L<BDEntity>(Layer::BD); }
};

TEST_F(BDEntityTest, UpperLayerPoolsHoldExactlyTheLoaderTable) {
    ExpectPool(BD().BuyablesPool, "BDBuyables", 1, 7);
    ExpectPool(L<SPEntity>(Layer::SP).BuyablesPool, "SPBuyables", 1, 14);
    ExpectPool(L<SOEntity>(Layer::SO).BuyablesPool, "SOBuyables", 1, 3);
    ExpectPool(L<WIEntity>(Layer::WI).ItemPool, "WIUpgrades", 1, 40);
    ExpectPool(L<WIEntity>(Layer::WI).BuyablesPool, "WIBuyables", 1, 8);
    ExpectPool(L<TGEntity>(Layer::TG).MillstonPool, "TGMilestonItem", 0, 6);
    ExpectPool(L<TGEntity>(Layer::TG).BuyablesPool, "TGBuyables", 1, 2);
    ExpectPool(L<TGEntity>(Layer::TG).ChallsPool, "Challs", 1, 6);
}

TEST_F(BDEntityTest, NewGameConstants) {
    EXPECT_FALSE(BD().unl);
    EXPECT_EQ(BD().exponent, 1.01f);
    EXPECT_EQ(BD().type, 2);
    EXPECT_EQ(BD().Base(), BigDouble(1.25));
    EXPECT_EQ(BD().Requires(), BigDouble(24));
    EXPECT_EQ(BD().GainMult(), BigDouble::One);
    EXPECT_EQ(BD().GainExp(), BigDouble::One);
    EXPECT_FALSE(BD().CanBuyMax());
    EXPECT_FALSE(BD().ResetsNothing());
    EXPECT_EQ(BD().building, 0);
    EXPECT_EQ(BD().penalty, BigDouble::One);
    EXPECT_EQ(BD().ResourceName(), "神庙");
    EXPECT_EQ(BD().BaseResourceName(), "神官");
    EXPECT_EQ(BD().Microtabs(), "");  // no temple yet
    EXPECT_EQ(BD().MainDisplay(), "");
}

TEST_F(BDEntityTest, StartDataLoadsTheRecord) {
    GlobalMgr& r = Record();
    r.SetBD_currentPoint("3");
    r.SetBD_MaxPoint("5");
    r.SetBD_TotalPoint("7.5E3");
    r.SetBD_Building(4);
    r.SetBD_Progress(12.5);
    r.SetBD_Unl(true);
    r.BD_Buyable() = {{2, "4"}, {5, "1.235E5"}};
    BD().StartData();

    EXPECT_EQ(BD().points, BigDouble(3));
    EXPECT_EQ(BD().best, BigDouble(5));
    EXPECT_EQ(BD().total, BigDouble(7500));
    EXPECT_EQ(BD().building, 4);
    EXPECT_EQ(BD().progress, BigDouble(12.5));
    EXPECT_TRUE(BD().unl);
    // The saved levels, and 0 for every research the record lacks.
    ASSERT_EQ(BD().BuyablesLevelList.size(), 7u);
    for (int k = 1; k <= 7; ++k) {
        const BigDouble want = k == 2 ? BigDouble(4) : k == 5 ? BigDouble(123500) : BigDouble::Zero;
        EXPECT_EQ(BD().BuyablesLevelList.at(k), want) << k;
    }
}

TEST_F(BDEntityTest, ARunningResearchSurvivesARestart) {
    BD().building = 3;
    BD().progress = BigDouble(12.5);
    BD().BuyablesLevelList[2] = BigDouble(123456);
    SaveAndReload();
    EXPECT_EQ(BD().building, 3);
    EXPECT_EQ(BD().progress, BigDouble(12.5));
    EXPECT_EQ(BD().BuyablesLevelList.at(2), BigDouble(123500));  // levels are saved as display text
    EXPECT_EQ(BD().BuyablesLevelList.size(), 7u);
}

TEST_F(BDEntityTest, ResetDataClearsProgressAndEveryResearch) {
    Record().BD_Buyable() = {{1, "3"}, {7, "2"}};
    Record().SetBD_Building(1);
    Record().SetBD_Progress(40);
    Record().SetBD_currentPoint("6");
    BD().StartData();
    BD().ResetData();

    EXPECT_EQ(BD().points, BigDouble::Zero);
    EXPECT_EQ(BD().best, BigDouble::Zero);
    EXPECT_EQ(BD().total, BigDouble::Zero);
    EXPECT_EQ(BD().building, 0);
    EXPECT_EQ(BD().progress, BigDouble::Zero);
    ASSERT_EQ(BD().BuyablesLevelList.size(), 7u);
    for (const auto& [k, level] : BD().BuyablesLevelList) EXPECT_EQ(level, BigDouble::Zero) << k;
}

TEST_F(BDEntityTest, ShownByMagicTowerMilestoneOneAndPaidInPriests) {
    EXPECT_FALSE(BD().LayerShown());
    Record().MG_MialStonList() = {0, 1};
    EXPECT_TRUE(BD().LayerShown());

    Player().Get(Layer::JX).points = BigDouble(30);
    EXPECT_EQ(BD().BaseAmount(), BigDouble(30));
}

}  // namespace
}  // namespace idletree
