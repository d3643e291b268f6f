/*
 * Runs the MG layer inside the whole game fixture: points of the BK layer buy towers, and towers
 * in turn pay for milestones and supply the management rights that buildings use up. Tests write
 * to the save record or straight to the entity, make a call such as StartData, ResetData, DoReset
 * or Buy, and compare the state that results. Points and building levels are loaded by StartData,
 * whereas the milestone list lives in the record itself, so assigning to that list takes effect at
 * once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/NeutralItems.h"
#include "core/NumberText.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/PricedItems.h"
#include "layers/bk/BankEntity.h"
#include "layers/mg/MGEntity.h"
#include "layers/wi/WIEntity.h"

namespace idletree {
namespace {

using test::PricedMilestone;

class MGEntityTest : public GameFixture {
protected:
    MGEntity& MG() { return L<MGEntity>(Layer::MG); }

    // The expected lists are written in ascending order, so a comparison also relies on
    // BuyablesLevelList iterating by key.
    std::vector<int> LevelKeys() {
        std::vector<int> keys;
        for (const auto& entry : MG().BuyablesLevelList) keys.push_back(entry.first);
        return keys;
    }
};

TEST_F(MGEntityTest, PoolsHoldTheLoaderKeys) {
    ASSERT_EQ(MG().MillstonPool.size(), 9u);
    // The counter demands ascending keys without gaps. Milestones run from 0 to 8 but buildings
    // from 1 to 10, so the two pools cannot be indexed alike.
    int key = 0;
    for (const auto& [id, milestone] : MG().MillstonPool) {
        EXPECT_EQ(id, key++);
        EXPECT_NE(milestone, nullptr) << id;
    }
    ASSERT_EQ(MG().BuyablesPool.size(), 10u);
    key = 1;
    for (const auto& [id, building] : MG().BuyablesPool) {
        EXPECT_EQ(id, key++);
        EXPECT_NE(building, nullptr) << id;
    }
}

TEST_F(MGEntityTest, NewGameState) {
    EXPECT_FALSE(MG().unl);
    EXPECT_FALSE(MG().LayerShown());
    EXPECT_EQ(MG().exponent, 1.01f);
    EXPECT_EQ(MG().type, 2);
    EXPECT_EQ(MG().Base(), BigDouble(1.22727));
    EXPECT_EQ(MG().Requires(), BigDouble(22));
    EXPECT_FALSE(MG().CanBuyMax());
    EXPECT_FALSE(MG().HaveUpg(1));
    EXPECT_FALSE(MG().CanAfforUpg(1));
    // A new game has no key 0. It appears after ResetData, or when a save holds it.
    EXPECT_EQ(LevelKeys(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (const auto& [id, level] : MG().BuyablesLevelList) EXPECT_EQ(level, BigDouble::Zero) << id;
    for (int i = 0; i < MGEntity::BuildingCount; ++i) {
        EXPECT_EQ(MG().LandsAvailable[i], BigDouble::Zero);
        EXPECT_EQ(MG().LandsAllocated[i], BigDouble::Zero);
    }
    EXPECT_EQ(MG().Microtabs(), "");
    EXPECT_EQ(MG().ResourceName(), "魔塔");
    EXPECT_EQ(MG().BaseResourceName(), "银行");
}

TEST_F(MGEntityTest, StartDataLoadsTheRecordAndFillsMissingLevels) {
    Record().SetMG_Unl(true);
    Record().SetMG_currentPoint("4");
    Record().SetMG_MaxPoint("5");
    Record().SetMG_TotalPoint("6");
    Record().SetMG_Allocat("3");
    Record().MG_MialStonList() = {0, 1};
    Record().MG_Buyable() = {{0, "0"}, {3, "2"}, {10, "1.235E5"}};
    // Set beforehand so that the check below proves StartData clears the flag, rather than finding
    // it false already.
    MG().AutoWorkfinderReset = true;
    MG().StartData();

    EXPECT_TRUE(MG().unl);
    EXPECT_EQ(MG().points, BigDouble(4));
    EXPECT_EQ(MG().best, BigDouble(5));
    EXPECT_EQ(MG().total, BigDouble(6));
    EXPECT_EQ(MG().allocated, BigDouble(3));
    EXPECT_FALSE(MG().AutoWorkfinderReset);
    EXPECT_TRUE(MG().HaveMilestone(1));
    EXPECT_FALSE(MG().HaveMilestone(2));
    // Compares addresses: the entity points at the record's own vector, so a milestone bought
    // through the entity is in the record without a separate save step.
    EXPECT_EQ(MG().MillstonItemList, &Record().MG_MialStonList());
    // Saved keys stay (0 included); every building without one starts at level 0.
    EXPECT_EQ(LevelKeys(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(MG().BuyablesLevelList.at(3), BigDouble(2));
    EXPECT_EQ(MG().BuyablesLevelList.at(10), BigDouble(123500));
    EXPECT_EQ(MG().BuyablesLevelList.at(1), BigDouble::Zero);
}

TEST_F(MGEntityTest, ShownOnceClericSkillTenIsOwnedOrUnlocked) {
    Record().EM_upgList() = {10};
    EXPECT_TRUE(MG().LayerShown());
    // With skill 10 taken away again, unl alone has to keep the layer shown.
    Record().EM_upgList().clear();
    MG().unl = true;
    EXPECT_TRUE(MG().LayerShown());
}

TEST_F(MGEntityTest, ResetsNothingWithTombMilestoneSix) {
    EXPECT_FALSE(MG().ResetsNothing());
    Record().TG_MialStonList() = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(MG().ResetsNothing());
}

TEST_F(MGEntityTest, MilestonesAreBoughtInOrderForTheirRequirement) {
    const double req[] = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    // Fixed prices replace the real items, so this test depends on the buying rule and not on the
    // real requirements.
    for (int id = 0; id < 9; ++id) MG().MillstonPool[id] = std::make_unique<PricedMilestone>(BigDouble(req[id]));
    // 3 towers pay 1 for milestone 0, leaving 2, then 2 for milestone 1, leaving 0. The third call
    // cannot pay 3 and must change neither the list nor the points.
    MG().points = BigDouble(3);
    MG().BuyMeilston();  // 0 costs 1
    MG().BuyMeilston();  // 1 costs 2
    MG().BuyMeilston();  // 2 costs 3: nothing left
    EXPECT_EQ(Record().MG_MialStonList(), (std::vector<int>{0, 1}));
    EXPECT_EQ(MG().points, BigDouble::Zero);

    // With ids 0 to 8 owned there is no next milestone, so even 1e9 towers buy nothing. Id 9 lies
    // past the end of the pool and has to answer false.
    Record().MG_MialStonList() = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    MG().points = BigDouble(1e9);
    MG().BuyMeilston();
    EXPECT_EQ(Record().MG_MialStonList().size(), 9u);
    EXPECT_EQ(MG().points, BigDouble(1e9));
    EXPECT_FALSE(MG().CanAfforMeilSton(9));
}

TEST_F(MGEntityTest, ResetDataClearsTowersBuildingsAndMilestones) {
    MG().points = BigDouble(9);
    MG().best = BigDouble(10);
    MG().total = BigDouble(11);
    MG().allocated = BigDouble(4);
    MG().AutoWorkfinderReset = true;
    MG().BuyablesLevelList[2] = BigDouble(3);
    MG().LandsAllocated[1] = BigDouble(12);
    Record().MG_MialStonList() = {0, 1, 2};
    MG().ResetData();

    EXPECT_EQ(MG().points, BigDouble::Zero);
    EXPECT_EQ(MG().best, BigDouble::Zero);
    EXPECT_EQ(MG().total, BigDouble::Zero);
    EXPECT_EQ(MG().allocated, BigDouble::Zero);
    EXPECT_FALSE(MG().AutoWorkfinderReset);
    // The reset leaves keys 0 to 10 present at level zero instead of emptying the map, so lookups
    // with at() still find their building.
    EXPECT_EQ(LevelKeys(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (const auto& [id, level] : MG().BuyablesLevelList) EXPECT_EQ(level, BigDouble::Zero) << id;
    EXPECT_EQ(MG().LandsAllocated[1], BigDouble(12));  // allocated land is not given back
    EXPECT_TRUE(Record().MG_MialStonList().empty());
}

TEST_F(MGEntityTest, LevelsAndMilestonesSurviveAReload) {
    MG().BuyablesLevelList[5] = BigDouble(2);
    MG().allocated = BigDouble(2);
    Record().MG_MialStonList() = {0};
    SaveAndReload();
    EXPECT_EQ(MG().BuyablesLevelList.at(5), BigDouble(2));
    EXPECT_EQ(MG().allocated, BigDouble(2));
    EXPECT_TRUE(MG().HaveMilestone(0));
}

TEST_F(MGEntityTest, TowersCostBanksUnderTheStaticFormula) {
    PlayerEntity& player = Player();
    EXPECT_EQ(player.GetNextAt(Layer::MG, false, -1), BigDouble(22));

    L<BankEntity>(Layer::BK).points = BigDouble(21);
    player.DoReset(Layer::MG, false);
    EXPECT_EQ(MG().points, BigDouble::Zero);
    EXPECT_EQ(L<BankEntity>(Layer::BK).points, BigDouble(21));  // short of the price: nothing happens

    L<BankEntity>(Layer::BK).points = BigDouble(22);
    player.DoReset(Layer::MG, false);
    EXPECT_EQ(MG().points, BigDouble::One);
    EXPECT_TRUE(MG().unl);
    EXPECT_EQ(L<BankEntity>(Layer::BK).points, BigDouble::Zero);  // the banks go with the reset

    // With one tower held the price is 22 × 1.22727 = 26.99994. It is not rounded, hence the
    // tolerance here and the separate rounding to 27 below.
    const BigDouble second = player.GetNextAt(Layer::MG, false, -1);
    EXPECT_NEAR(second.ToDouble(), 22 * 1.22727, 1e-9);
    EXPECT_EQ(static_cast<int>(std::lround(second.ToDouble())), 27);

    // Never more than one tower per purchase, however many banks are held.
    L<BankEntity>(Layer::BK).points = BigDouble(1e9);
    player.DoReset(Layer::MG, false);
    EXPECT_EQ(MG().points, BigDouble(2));
}

TEST_F(MGEntityTest, EffectIsDoubledTowersToTheThirtySecond) {
    // Read from the live building because it is the last exponent applied to the tower effect, so
    // the test holds for whatever value a new game gives it.
    const BigDouble wi4 = L<WIEntity>(Layer::WI).BuyablesPool.at(4)->Effect();
    EXPECT_EQ(MG().Effect(), BigDouble::One);  // no towers: max(0, 1)^32
    MG().points = BigDouble(1);
    EXPECT_EQ(MG().Effect(), BigDouble(4294967296.0).Pow(wi4));
    MG().points = BigDouble(3);
    // Three towers give (2 × 3)^32 before the WI exponent. The two powers stay separate because
    // the comparison is exact, and a single Pow with the product as exponent could round
    // differently.
    const BigDouble expected = BigDouble(6).Pow(32).Pow(wi4);
    EXPECT_EQ(MG().Effect(), expected);
    EXPECT_EQ(MG().EffectDescription(), "使能量点和怪物掉落金币变为原来的" + NumberText(expected) + "倍");
}

TEST_F(MGEntityTest, ResetClearsTheLowerLayersInOrder) {
    std::vector<std::string> events;
    Messenger<>::AddListener(Constant::ClearJXUI, Callback<>([&] { events.push_back("ClearJXUI"); }));
    Messenger<>::AddListener(Constant::ResetLevel, Callback<>([&] { events.push_back("ResetLevel"); }));
    for (Layer l : {Layer::ZF, Layer::JX, Layer::EM, Layer::BK, Layer::SP}) Player().Get(l).points = BigDouble(5);
    // Milestone 0 of JX gives ZF 80 points when ZF is cleared. Owning it makes the order visible:
    // if JX were cleared first, the list would already be empty and ZF would end at 0.
    Record().JX_MialStonList() = {0};
    GlobalCtr::I().SetNumber(BigDouble(100));
    MG().ResetOtherLayer();

    // Gold is cleared before the priests, so the priests' milestone still grants its start.
    EXPECT_EQ(Player().Get(Layer::ZF).points, BigDouble(80));
    for (Layer l : {Layer::JX, Layer::EM, Layer::BK, Layer::SP}) {
        EXPECT_EQ(Player().Get(l).points, BigDouble::Zero) << static_cast<int>(l);
    }
    EXPECT_TRUE(Record().JX_MialStonList().empty());
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble::Zero);
    EXPECT_EQ(events, (std::vector<std::string>{"ClearJXUI", "ResetLevel"}));
}

TEST_F(MGEntityTest, TombMilestoneSixKeepsTheLowerLayersWhenATowerIsBought) {
    Record().TG_MialStonList() = {0, 1, 2, 3, 4, 5, 6};
    // 30 banks cover the price of 22, yet 30 remain afterwards: with this milestone the purchase
    // adds the tower without taking the price or clearing the lower layers.
    L<BankEntity>(Layer::BK).points = BigDouble(30);
    Player().Get(Layer::ZF).points = BigDouble(1234);
    Player().Get(Layer::JX).points = BigDouble(3);
    GlobalCtr::I().SetNumber(BigDouble(77));
    Player().DoReset(Layer::MG, false);

    EXPECT_EQ(MG().points, BigDouble::One);
    EXPECT_EQ(L<BankEntity>(Layer::BK).points, BigDouble(30));
    EXPECT_EQ(Player().Get(Layer::ZF).points, BigDouble(1234));
    EXPECT_EQ(Player().Get(Layer::JX).points, BigDouble(3));
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble(77));
}

TEST_F(MGEntityTest, MilestoneRequirementsAndTexts) {
    const int req[] = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    MG().points = BigDouble(7);
    for (int id = 0; id < 9; ++id) {
        MillstonItemBase& m = *MG().MillstonPool.at(id);
        EXPECT_EQ(m.RequirementDesc(), BigDouble(req[id])) << id;
        // Done compares the towers held with the requirement, and equality is enough. With 7
        // towers milestones 0 to 6 are done and 7 and 8 are not, although none has been bought
        // yet.
        EXPECT_EQ(m.Done(), req[id] <= 7) << id;
        EXPECT_FALSE(m.EffectDesc().empty()) << id;
    }
    EXPECT_EQ(MG().MillstonPool.at(1)->EffectDesc(), "解锁神庙，可以研究科技来提升产量。");
    EXPECT_EQ(MG().MillstonPool.at(8)->EffectDesc(), "占位符。");

    // Bought in order: 7 towers pay for milestones 0 (1), 1 (2) and 2 (3), leaving 1.
    for (int i = 0; i < 4; ++i) MG().BuyMeilston();
    EXPECT_EQ(Record().MG_MialStonList(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(MG().points, BigDouble::One);
}

TEST_F(MGEntityTest, BuildingsAtLevelZero) {
    // a_k of each building: the first plot costs ceil(1.2^0 + a_k).
    const int plots[] = {8, 5, 3, 1, 5, 5, 5, 5, 0, 0};
    // 5 towers supply management rights, so the CanAfford checks below fail for lack of land
    // alone.
    MG().points = BigDouble(5);
    for (int id = 1; id <= 10; ++id) {
        BuyablesBase& b = *MG().BuyablesPool.at(id);
        EXPECT_EQ(b.Effect(), BigDouble::One) << id;
        EXPECT_EQ(b.Cost(), BigDouble(1 + plots[id - 1])) << id;
        EXPECT_TRUE(b.Unl()) << id;
        EXPECT_FALSE(b.CanAfford()) << id;  // no land anywhere
    }
    EXPECT_EQ(MG().BuyablesPool.at(1)->Title(), "farmlands");
    EXPECT_EQ(MG().BuyablesPool.at(6)->Title(), "farmlands");
    EXPECT_EQ(MG().BuyablesPool.at(1)->Display(),
              "您拥有0农田,使能量点产量变为1倍。\n分配花费:9草地方格和1点管理权利.");

    // A building at level 0 is left out of point generation, one above it multiplies by ~1.
    const BigDouble before = Player().PointGen();
    // Even level 1000 leaves this factor within 1e-12 of 1, so the ratio below shows that a
    // building joining the product does not distort it.
    MG().BuyablesLevelList[10] = BigDouble(1000);
    EXPECT_NEAR(MG().BuyablesPool.at(10)->Effect().ToDouble(), 1.0, 1e-12);
    EXPECT_NEAR((Player().PointGen() / before).ToDouble(), 1.0, 1e-12);
}

TEST_F(MGEntityTest, BuildingsTakeLandOfTheirKindAndOneManagementRight) {
    BuyablesBase& farmlands = *MG().BuyablesPool.at(1);  // grassland, index 1
    MG().LandsAvailable[1] = BigDouble(100);
    EXPECT_FALSE(farmlands.CanAfford());  // land but no tower: no rights
    // One tower is worth two rights. None is allocated yet, so 2 remain, and a purchase needs more
    // than 1.
    MG().points = BigDouble(1);
    ASSERT_TRUE(farmlands.CanAfford());
    farmlands.Buy();
    EXPECT_EQ(MG().Level(1), BigDouble::One);
    EXPECT_EQ(MG().allocated, BigDouble::One);
    EXPECT_EQ(MG().LandsAllocated[1], BigDouble(9));
    EXPECT_EQ(farmlands.Cost(), BigDouble(10));  // ceil(1.2 + 8)
    // One tower's two rights allow one level while more than one right remains.
    EXPECT_FALSE(farmlands.CanAfford());
    // Two towers give 4 rights, less 1 allocated leaves 3, which is above 1 again. Land suffices
    // too: 100 - 9 = 91 against a cost of 10.
    MG().points = BigDouble(2);
    EXPECT_TRUE(farmlands.CanAfford());
    // Land of another kind does not help.
    MG().LandsAvailable[1] = BigDouble(18);
    MG().LandsAvailable[2] = BigDouble(1000);
    EXPECT_FALSE(farmlands.CanAfford());
}

}  // namespace
}  // namespace idletree
