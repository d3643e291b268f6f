// The layer engine: tick, point generation steps that a new game reaches, the two reset
// formulas, their inverse, the reset procedure and the points bookkeeping.
#include <gtest/gtest.h>

#include <memory>

#include "core/EvalScope.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/GameFixture.h"
#include "layers/bk/BankEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/zf/ZFEntity.h"

namespace idletree {
namespace {

// A layer whose every input is a plain field, to drive the generic formulas.
class FakeLayer : public EntityBase {
public:
    BigDouble base = 10, baseAmount = 0, requires_ = 1, gainMult = 1, gainExp = 1;
    bool canBuyMax = false, resetsNothing = false;
    int resetOtherCalls = 0;

    void Init() override {}
    bool HaveUpg(int) override { return false; }
    bool HaveMilestone(int) override { return false; }
    void Update(float, float) override {}
    void AutoMate() override {}
    void BuyUpg(int) override {}
    bool ResetsNothing() override { return resetsNothing; }
    void ResetOtherLayer() override { ++resetOtherCalls; }
    void ResetData() override {}
    std::string ResourceName() override { return "fake"; }
    std::string BaseResourceName() override { return "base"; }

protected:
    BigDouble GetBase() override { return base; }
    bool GetLayerShown() override { return true; }
    BigDouble GetBaseAmount() override { return baseAmount; }
    BigDouble GetRequires() override { return requires_; }
    BigDouble ComputeGainMult() override { return gainMult; }
    BigDouble ComputeGainExp() override { return gainExp; }
    bool GetCanBuyMax() override { return canBuyMax; }
    BigDouble ComputeEffect() override { return 1; }
    bool GetCanAfforUpg(int) override { return false; }
    std::string GetMicrotabs() override { return {}; }
};

class PlayerEntityTest : public GameFixture {
protected:
    // Puts a fake in the SO slot; tests using it do not tick or save (those read SO as itself).
    FakeLayer& Fake(int type, float exponent) {
        auto fake = std::make_unique<FakeLayer>();
        fake->type = type;
        fake->exponent = exponent;
        FakeLayer& ref = *fake;
        Player().layerDic[Layer::SO] = std::move(fake);
        return ref;
    }
};

TEST_F(PlayerEntityTest, RegistryHoldsTenLayersInOrder) {
    ASSERT_EQ(Player().layerDic.size(), 10u);
    int expected = 0;
    for (const auto& [layer, entity] : Player().layerDic) {
        EXPECT_EQ(static_cast<int>(layer), expected++);
        EXPECT_NE(entity, nullptr);
    }
}

TEST_F(PlayerEntityTest, NewGameGeneratesOnePointPerSecondAndCachesIt) {
    GlobalCtr::I().ConstantPointGen = 0;
    EXPECT_EQ(Player().PointGen(), BigDouble(1));
    EXPECT_EQ(GlobalCtr::I().ConstantPointGen, BigDouble(1));
    GlobalCtr::I().AdDouble = true;
    EXPECT_EQ(Player().PointGen(), BigDouble(2));
}

TEST_F(PlayerEntityTest, TickAddsLogicalTimeTimesGeneration) {
    int moneyEvents = 0;
    Callback<> counter([&moneyEvents] { ++moneyEvents; });
    Messenger<>::AddListener(Constant::MoneyChange, counter);
    Player().OnUpdate(0.1f, 0.1f);
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble(0.1f));
    EXPECT_EQ(moneyEvents, 1);
    Messenger<>::RemoveListener(Constant::MoneyChange, counter);
}

TEST_F(PlayerEntityTest, BankingSixteenCapsTheTickAtFiftyMilliseconds) {
    L<BankEntity>(Layer::BK).Setbanking(16);
    // bankTime 0: g^(0) = 1, so generation is 1 / (1 + 1).
    EXPECT_EQ(Player().PointGen(), BigDouble(0.5));
    Player().OnUpdate(0.08f, 0.08f);
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble(0.05f) * BigDouble(0.5));
}

TEST_F(PlayerEntityTest, BankingEightReplacesTheChainAndNegativeEnergyClampsAtZero) {
    auto& bk = L<BankEntity>(Layer::BK);
    auto& zf = L<ZFEntity>(Layer::ZF);
    bk.Setbanking(8);
    GlobalCtr::I().AdDouble = true;  // applies after the banking step
    zf.points = 1;
    EXPECT_EQ(Player().PointGen(), BigDouble(0));
    zf.points = BigDouble::Parse("1E10");
    EXPECT_NEAR(Player().PointGen().ToDouble(), 2 * (10 - 1), 1e-12);
    zf.points = 0;
    GlobalCtr::I().SetNumber(BigDouble(0.01));
    Player().OnUpdate(1.0f, 1.0f);
    EXPECT_EQ(GlobalCtr::I().Number(), BigDouble::Zero);
}

TEST_F(PlayerEntityTest, NormalFormulaGainAndThreshold) {
    FakeLayer& e = Fake(1, 0.5f);
    e.requires_ = 2.5;
    e.baseAmount = 2.5;  // just at the requirement: floor(1^x) = 1
    EXPECT_EQ(Player().GetResetGain(Layer::SO), BigDouble(1));
    e.baseAmount = 2.4;
    EXPECT_EQ(Player().GetResetGain(Layer::SO), BigDouble(0));
    e.baseAmount = 250;  // (100^0.5 * 2)^1 = 20
    e.gainMult = 2;
    EXPECT_EQ(Player().GetResetGain(Layer::SO), BigDouble(20));
    // next = ((gain + 1)^(1/x) / mult)^(1/p) * requires = 10.5^2 * 2.5, where the gain is 21
    EXPECT_EQ(Player().GetNextAt(Layer::SO, false), BigDouble(10.5 * 10.5 * 2.5));
    // a type given by the caller overrides the layer's own; any other type pays nothing
    EXPECT_EQ(Player().GetResetGain(Layer::SO, 3), BigDouble(0));
    EXPECT_EQ(Player().GetNextAt(Layer::SO, false, 3), BigDouble(0));
    e.gainExp = 0;
    EXPECT_EQ(Player().GetResetGain(Layer::SO), BigDouble(0));
    EXPECT_TRUE(Player().GetNextAt(Layer::SO, false).IsNaN());
}

// The threshold is where the next point comes: just above it the gain is one more, just below
// it is not, whatever the exponent, the multiplier and the gain exponent.
TEST_F(PlayerEntityTest, NormalThresholdIsWhereTheGainRisesByOne) {
    struct Case {
        float p;
        double mult, gainExp, base;
    };
    for (const Case c : {Case{0.5f, 1, 1, 250}, Case{0.5f, 2, 1, 250}, Case{0.02f, 1, 1, 1e190},
                         Case{0.02f, 3, 1, 1e150}, Case{0.5f, 2, 0.5, 1e6}}) {
        SCOPED_TRACE(testing::Message() << c.p << " " << c.mult << " " << c.gainExp << " " << c.base);
        FakeLayer& e = Fake(1, c.p);
        e.requires_ = 2.5;
        e.gainMult = c.mult;
        e.gainExp = c.gainExp;
        e.baseAmount = c.base;
        const BigDouble gain = Player().GetResetGain(Layer::SO);
        const BigDouble next = Player().GetNextAt(Layer::SO, false);
        EXPECT_GT(next, BigDouble(c.base));
        e.baseAmount = next * BigDouble(1 + 1e-9);
        EXPECT_EQ(Player().GetResetGain(Layer::SO), gain + BigDouble::One);
        e.baseAmount = next * BigDouble(1 - 1e-9);
        EXPECT_EQ(Player().GetResetGain(Layer::SO), gain);
    }
}

TEST_F(PlayerEntityTest, NormalThresholdSquashesHugeGains) {
    FakeLayer& e = Fake(1, 1.0f);
    e.baseAmount = 20000000;  // gain 2E7, so g = 2E7 + 1 is over the 1E7 line
    const BigDouble g = (BigDouble(20000001) / BigDouble(5000000)).Pow(2.0);
    EXPECT_EQ(Player().GetNextAt(Layer::SO, false), g);
}

// Holding exactly a static layer's price buys it, and buying in bulk from nothing at exactly the
// price of point k pays k + 1: the price is a rounded power that may come out an ulp above.
TEST_F(PlayerEntityTest, StaticLayerPriceHeldExactlyBuys) {
    for (const float p : {1.5f, 1.35f, 1.25f, 1.05f, 0.6f}) {
        for (int k = 0; k <= 8; ++k) {
            SCOPED_TRACE(testing::Message() << "exponent " << p << ", points " << k);
            FakeLayer& e = Fake(2, p);
            e.base = BigDouble::Parse("1E30");
            e.requires_ = BigDouble::Parse("1E520");
            e.points = BigDouble(k);
            const BigDouble price = Player().GetNextAt(Layer::SO, false);
            e.baseAmount = price;
            EXPECT_TRUE(Player().CanNextAt(Layer::SO));
            e.canBuyMax = true;
            e.points = BigDouble::Zero;
            EXPECT_EQ(Player().GetResetGain(Layer::SO), BigDouble(k + 1));
            // a little less than the price is not enough
            e.points = BigDouble(k);
            e.baseAmount = price * BigDouble(1 - 1e-9);
            EXPECT_FALSE(Player().CanNextAt(Layer::SO));
            e.canBuyMax = false;
        }
    }
    // At large counts too: exactly the next price pays one point, and a little less none more.
    FakeLayer& e = Fake(2, 0.6f);
    e.base = BigDouble(5000);
    e.requires_ = BigDouble::Parse("1E20");
    e.canBuyMax = true;
    for (const char* held : {"1E11", "1E12", "4E12", "999990"}) {
        SCOPED_TRACE(held);
        e.points = BigDouble::Parse(held);
        e.baseAmount = Player().GetNextAt(Layer::SO, false);
        EXPECT_EQ(Player().GetResetGain(Layer::SO), BigDouble::One);
        e.baseAmount = e.baseAmount * BigDouble(1 - 1e-9);
        EXPECT_EQ(Player().GetResetGain(Layer::SO), BigDouble::One);  // at least one, as ever
        EXPECT_FALSE(Player().CanNextAt(Layer::SO));
    }
}

TEST_F(PlayerEntityTest, StaticLayerPaysOnePerResetUnlessItCanBuyMax) {
    auto& zf = L<ZFEntity>(Layer::ZF);
    auto& jx = L<JXEntity>(Layer::JX);
    zf.points = 14999;
    EXPECT_EQ(Player().GetNextAt(Layer::JX, false), BigDouble(15000));
    Player().DoReset(Layer::JX, false);
    EXPECT_EQ(jx.points, BigDouble(0));
    EXPECT_FALSE(jx.unl);

    zf.points = 15000;
    Player().DoReset(Layer::JX, false);
    EXPECT_EQ(jx.points, BigDouble(1));
    EXPECT_TRUE(jx.unl);
    // the next priest costs 15000 * 15000^(1^1.35)
    EXPECT_EQ(Player().GetNextAt(Layer::JX, false), BigDouble(2.25e8));
}

TEST_F(PlayerEntityTest, StaticBuyMaxGain) {
    FakeLayer& e = Fake(2, 1.0f);
    e.base = 10;
    e.requires_ = 10;
    e.baseAmount = BigDouble::Parse("1E6");
    EXPECT_EQ(Player().GetResetGain(Layer::SO), BigDouble(1));  // cannot buy max
    e.canBuyMax = true;
    // s = log10(1E5) / log10(10) = 5; floor(5^(1/1)) - 0 + 1 = 6
    EXPECT_EQ(Player().GetResetGain(Layer::SO), BigDouble(6));
    e.points = 10;  // owning more than the formula reaches still pays one
    EXPECT_EQ(Player().GetResetGain(Layer::SO), BigDouble(1));
    e.points = 0;
    // with canMax the threshold looks past what a reset would buy now
    EXPECT_EQ(Player().GetNextAt(Layer::SO, true), BigDouble::Pow(BigDouble(10), 6.0) * BigDouble(10));
    EXPECT_EQ(Player().GetNextAt(Layer::SO, false), BigDouble(10));
}

TEST_F(PlayerEntityTest, ForcedResetSkipsPaymentAndResetsNothingSkipsTheRest) {
    FakeLayer& e = Fake(1, 1.0f);
    e.baseAmount = 100;
    Player().DoReset(Layer::SO, true);
    EXPECT_EQ(e.points, BigDouble(0));
    EXPECT_EQ(e.resetOtherCalls, 1);
    e.resetsNothing = true;
    Player().DoReset(Layer::SO, true);
    EXPECT_EQ(e.resetOtherCalls, 1);
    Player().DoReset(Layer::SO, false);
    EXPECT_EQ(e.points, BigDouble(100));
    EXPECT_EQ(e.resetOtherCalls, 1);
}

TEST_F(PlayerEntityTest, ResetCompletesAFinishedChallengeFirst) {
    auto& tg = L<TGEntity>(Layer::TG);
    FakeLayer& e = Fake(1, 1.0f);
    e.resetsNothing = true;
    tg.SetNowChalls(1);
    GlobalCtr::I().SetNumber(tg.ChallsPool.at(1)->Goal());
    Player().DoReset(Layer::SO, true);
    EXPECT_TRUE(tg.DoneChalls(1));
}

TEST_F(PlayerEntityTest, AddPointsKeepsBestAndTotal) {
    FakeLayer& e = Fake(1, 1.0f);
    Player().AddPoints(Layer::SO, 10);
    Player().AddPoints(Layer::SO, -25);
    EXPECT_EQ(e.points, BigDouble(0));
    EXPECT_EQ(e.best, BigDouble(10));
    EXPECT_EQ(e.total, BigDouble(-15));
}

}  // namespace
}  // namespace idletree
