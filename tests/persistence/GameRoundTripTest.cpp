// A whole game, with state in every layer and both records, survives save, a dropped process
// and a reload: the files written after the reload are the files written before it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "layers/GameFixture.h"
#include "layers/bd/BDEntity.h"
#include "layers/bk/BankEntity.h"
#include "layers/em/EMEntity.h"
#include "layers/jx/JXEntity.h"
#include "layers/mg/MGEntity.h"
#include "layers/so/SOEntity.h"
#include "layers/sp/SPEntity.h"
#include "layers/tg/TGEntity.h"
#include "layers/wi/WIEntity.h"
#include "layers/zf/ZFEntity.h"
#include "persistence/DesTool.h"

namespace idletree {
namespace {

class GameRoundTripTest : public GameFixture {
protected:
    // Compares plain text instead of the encrypted bytes. The record must already have been saved,
    // since this reads whatever is on disk.
    std::string DecryptedFile(const std::string& key) {
        std::ifstream in(SaveFile(key));
        std::stringstream text;
        text << in.rdbuf();
        DesResult plain = DesTool::DecryptString(text.str());
        EXPECT_TRUE(plain) << plain.error;
        // A failed decryption is recorded above, and the empty string avoids reading a text that
        // is not there.
        return plain ? *plain.text : std::string();
    }

    void GiveStateToEveryLayer() {
        // The start value grows by 1E30 per layer, and best and total are 2 and 3 times points, so
        // amounts swapped between layers or fields would show.
        BigDouble n = BigDouble::Parse("1.5E21");
        for (auto& [layer, entity] : Player().layerDic) {
            entity->points = n;
            entity->best = n * 2;
            entity->total = n * 3;
            n = n * BigDouble::Parse("1E30");
        }
        GlobalCtr::I().SetNumber(BigDouble::Parse("2.5E-6"));
        Record().SetLevel(37);
        Record().SetBestLevel(41);
        // Larger than the greatest double, about 1.797E308, so it survives only if no step passes
        // it through a plain double.
        Record().SetMonsterMaxHealth(BigDouble::Parse("9.99E308"));
        Record().SetMonsterRealHealth(BigDouble(1234.5));

        L<ZFEntity>(Layer::ZF).ZFItemList->assign({1, 2, 3, 6});
        auto& jx = L<JXEntity>(Layer::JX);
        jx.JXItemList->assign({1, 2});
        jx.MillstonItemList->assign({0, 1, 2});
        auto& em = L<EMEntity>(Layer::EM);
        em.WorkDone = BigDouble::Parse("4.2E50");
        em.WorkUnDone = BigDouble(77);
        em.ItemList->assign({1});
        (*em.BuyablesLevelList)[2] = 5;
        auto& bk = L<BankEntity>(Layer::BK);
        bk.Setbanking(4);
        bk.BuyablesLevelList[1] = BigDouble(123456);
        auto& mg = L<MGEntity>(Layer::MG);
        mg.allocated = 9;
        mg.BuyablesLevelList[3] = 2;
        mg.MillstonItemList->assign({0, 1});
        auto& bd = L<BDEntity>(Layer::BD);
        bd.unl = true;
        bd.building = 2;
        // An exact binary fraction, so rounding cannot blur the comparison.
        bd.progress = BigDouble(0.375);
        bd.BuyablesLevelList[4] = 3;
        auto& sp = L<SPEntity>(Layer::SP);
        sp.unl = true;
        sp.magic = BigDouble::Parse("3E40");
        sp.BuyablesLevelList[7] = BigDouble(12.5);
        auto& so = L<SOEntity>(Layer::SO);
        so.unl = true;
        so.rating = 42;
        so.BuyablesLevelList[2] = 8;
        auto& wi = L<WIEntity>(Layer::WI);
        wi.knowledge = 11;
        wi.bought = 3;
        wi.spent = 4;
        wi.ItemList->assign({1, 5, 40});
        wi.BuyablesLevelList[8] = 1;
        auto& tg = L<TGEntity>(Layer::TG);
        tg.unl = true;
        tg.elo = 1500;
        tg.SetNowChalls(2);
        tg.autoSpells = true;
        tg.MillstonItemList->assign({0});
        tg.ChallsList->assign({1});
        tg.BuyablesLevelList[1] = 6;

        Permanent().SetDiamond(BigDouble(250000));
        Permanent().SetOfflineTime(86400000);
        Permanent().SetAd_AutomateSPEndTime(123456789);
        Permanent().SetAutoWorkerUpgrade(true);
    }
};

TEST_F(GameRoundTripTest, EveryLayerAndBothRecordsComeBackAfterTicksAndARestart) {
    GiveStateToEveryLayer();
    // Ten ticks of 0.1 let the game logic act on the state first, so what is saved is a running
    // game, not just the assigned values.
    for (int i = 0; i < 10; ++i) Player().OnUpdate(0.1f, 0.1f);
    // Read after the ticks, which may have changed it; the value set earlier would be the wrong
    // one to expect.
    const BigDouble energy = GlobalCtr::I().Number();

    DataManagerPool::Instance().SaveData();
    const std::string gameBefore = DecryptedFile("GlobalMgr");
    const std::string permanentBefore = DecryptedFile("PermanentMgr");

    SaveAndReload();
    EXPECT_EQ(GlobalCtr::I().Number(), energy);
    // The second layer visited gets 1.5E21 times 1E30, and the ticks must have left it there.
    EXPECT_EQ(L<JXEntity>(Layer::JX).points, BigDouble::Parse("1.5E51"));
    EXPECT_EQ(L<TGEntity>(Layer::TG).nowChall, 2);
    EXPECT_TRUE(L<BDEntity>(Layer::BD).unl);
    EXPECT_EQ(L<BDEntity>(Layer::BD).building, 2);
    EXPECT_EQ(L<BankEntity>(Layer::BK).BuyablesLevelList.at(1), BigDouble(123456));
    EXPECT_EQ(Permanent().Diamond(), BigDouble(250000));

    // Nothing is ticked between the reload and this save, since progress in between could make the
    // texts differ.
    DataManagerPool::Instance().SaveData();
    // Covers every saved field, including those not checked one by one above; a value lost on
    // loading would be written back differently.
    EXPECT_EQ(DecryptedFile("GlobalMgr"), gameBefore);
    EXPECT_EQ(DecryptedFile("PermanentMgr"), permanentBefore);
}

}  // namespace
}  // namespace idletree
