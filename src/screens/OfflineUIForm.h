#pragma once
// The offline earnings popup (form OfflineUI, 204), opened by the main screen's offline check with
// the energy points per second as its user data (a BigDouble). It offers the gold that output
// would have made while the player was away (at most 15 days), to take or, after a rewarded
// video, to take twice.
//
// Widgets:
//   txt_title         "离线收益"
//   txt_timeLabel     "离线时长"
//   txt_time          the time away ("1d01h01m01s")
//   txt_goldLabel     "获得金币"
//   txt_gold          the gold offered
//   btn_CloseBefore   takes the gold and closes
//   btn_DoubleMoney   a rewarded video, then twice the gold and the reward popup
#include <any>
#include <memory>

#include "core/BigDouble.h"
#include "platform/DateTime.h"
#include "platform/UIForm.h"

namespace idletree {

class Button;
class Text;

class OfflineUIForm : public UIFormLogic {
public:
    // The most time away that is paid for.
    static constexpr int MaxOfflineDays = 15;

    OfflineUIForm();
    ~OfflineUIForm() override;

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // Takes the offer and closes.
    void CloseBefore();
    // Asks for a rewarded video; its reward pays twice the offer.
    void DoubleMoney();
    // Back from another time away while the offer stands: that time, measured from the latest
    // departure as a new offer would be, is added to this one (nothing once it is taken).
    void AddAbsence(const BigDouble& speed);
    // Leaving again while the offer stands: this absence is measured from `at` on the return.
    void NoteLeaving(std::int64_t at);

    // Whether the permanent record holds an offer a run showed and nobody took (a game ended
    // before the player took it): the next start offers it again.
    static bool HasStoredOwed();
    // A game that ended after its record was saved with an offer's gold and before the permanent
    // record was saved without that offer: the permanent record is brought up to the payment
    // (the offer is no longer owed, nor its time away measured again). Runs once both are loaded.
    static void SettleSavedPayment();

    // Shorter times away pay nothing.
    static constexpr std::int64_t MinAbsenceSeconds = 120;

    // The gold offered.
    BigDouble offlineGen;

    // The span paid for: from the leaving time to now, at most MaxOfflineDays, never negative.
    static void OfflineSpan(DateTime leftAt, DateTime now, DateTime& start, DateTime& end);

private:
    // The offer, shared with a pending video's reward so it is paid once only, however the
    // form is closed meanwhile.
    struct Offer {
        BigDouble gold;
        bool paid = false;
    };
    static void Pay(Offer& offer, const BigDouble& gold);
    struct Owed {
        BigDouble gold = BigDouble::Zero;
        double seconds = 0.0;
    };
    static Owed StoredOwed();
    // Gives the offer about to be stored a number no earlier offer had.
    static void NumberNewOffer();
    // Kept in the permanent record while the offer stands, so that it outlives the run.
    static void StoreOwed(const BigDouble& gold, double seconds);
    static void MeasuredUpTo(std::int64_t at);

    Text* txt_time = nullptr;
    Text* txt_gold = nullptr;
    Button* btn_CloseBefore = nullptr;
    Button* btn_DoubleMoney = nullptr;
    // The gold for the time away from `leftAt` (a timestamp) to now; seconds: that time, capped.
    static BigDouble GoldForAbsence(const BigDouble& speed, std::int64_t leftAt, double& seconds);
    void ShowOffer();

    std::shared_ptr<Offer> m_offer;
    std::shared_ptr<OfflineUIForm*> m_self;
    double m_awaySeconds = 0.0;
    // Up to when the offer has measured time away: an absence that joins it is measured from
    // the later of this and the leaving time, so that no stretch is paid twice (the offer may
    // open during a second absence).
    std::int64_t m_measuredTo = 0;
    // When the player left again while the offer stood; 0 for not since the last absence added.
    std::int64_t m_leftAgainAt = 0;
};

}  // namespace idletree
