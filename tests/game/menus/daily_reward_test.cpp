/*
 * Checks how a daily claim is stored, read back and timed, first on the functions of reward_date
 * alone and then on the reward row of a loaded main menu. In the menu tests openRewards loads the
 * scene at a given local time, ClaimReward pays and updates the cards, and row() condenses what
 * they show into a short string. The two halves meet in the preference LastClaimedDate, which
 * holds a UTC instant while claims are judged by local calendar date. Running frames moves the
 * clock on, so tests that need an exact time set it again just before using it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "game/menus/DailyReward.h"
#include "game/menus/mainmanu.h"
#include "game/menus/reward.h"
#include "game/menus/reward_date.h"
#include "tests/game/menus/menus_fixture.h"

namespace game {
namespace {

using engine::LocalDateTime;

// The fraction is set after parsing, so it replaces whatever the text gave. A text that does not
// parse fails the test but does not stop it, because EXPECT_TRUE is not fatal; the message then
// names the text.
LocalDateTime moment(const char* text, std::int64_t nanosecond = 0) {
    LocalDateTime t;
    EXPECT_TRUE(engine::LocalClock::parse(text, t)) << text;
    t.nanosecond = nanosecond;
    return t;
}

// Seven fraction digits match the 100-ns tick: 123456700 ns divided by 100 prints as .1234567.
// What is smaller than a tick is cut off, so moments closer together than that can print alike.
std::string show(const LocalDateTime& t) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, static_cast<long long>(t.nanosecond / 100));
    return buffer;
}

// ---- the stored encoding ----

struct KnownInstant {
    // Used only to label a failing row; the checks work on the two numbers. The time zone test
    // picks rows by index, so their order matters.
    const char* utc;
    std::int64_t ticks;
    const char* stored;
};

// 100-ns ticks since 0001-01-01 UTC with bit 63 set: the stored numbers are negative.
const KnownInstant kKnown[] = {
    {"2024-03-10T12:00:00", 638456688000000000, "-8584915348854775808"},
    {"2024-07-01T03:30:00", 638554014000000000, "-8584818022854775808"},
    {"1999-12-31T23:59:59.1234567", 630822815991234567, "-8592549220863541241"},
    {"1970-01-01T00:00:00", 621355968000000000, "-8602016068854775808"},
};

TEST(RewardDateTest, EncodesKnownInstantsAsNegativeLocalMarkedNumbers) {
    // Setting bit 63 of a signed 64-bit number below 2^63 amounts to subtracting 2^63:
    // 638456688000000000 - 9223372036854775808 = -8584915348854775808. The way back must return
    // the same ticks to the last digit, which the 1999 row tests with a full fraction.
    for (const auto& k : kKnown) {
        SCOPED_TRACE(k.utc);
        EXPECT_EQ(reward_date::encode(k.ticks), k.stored);
        std::string problem;
        auto back = reward_date::decode(k.stored, &problem);
        // Fatal on purpose: the next check dereferences the optional, which must not be empty
        // there.
        ASSERT_TRUE(back.has_value()) << problem;
        EXPECT_EQ(*back, k.ticks);
    }
}

TEST(RewardDateTest, TicksCountFromTheFirstDayOfYearOne) {
    using namespace std::chrono;
    // A default TimePoint is the Unix epoch, so its tick count is the constant offset between the
    // two ways of counting.
    EXPECT_EQ(reward_date::ticksOf(engine::LocalClock::TimePoint{}), reward_date::kUnixEpochTicks);
    auto instant =
        engine::LocalClock::TimePoint{seconds(1710072000) + nanoseconds(250)};  // 2024-03-10 12:00 UTC
    // 1710072000 s are 17100720000000000 ticks; with the epoch's 621355968000000000 that makes
    // 638456688000000000. The extra 250 ns give two whole ticks, and the 50 ns left over are
    // dropped.
    EXPECT_EQ(reward_date::ticksOf(instant), 638456688000000002);
    // Instants before 1970 are negative for the clock but still positive as ticks, one less than
    // the epoch here.
    EXPECT_EQ(reward_date::ticksOf(engine::LocalClock::TimePoint{} - nanoseconds(100)),
              reward_date::kUnixEpochTicks - 1);
}

TEST(RewardDateTest, RejectsTextThatIsNotAStoredMoment) {
    // The whole text has to be a number: one trailing space or a leading plus sign is enough to
    // refuse it. The last row tests the upper limit exactly, since without bit 63 it leaves
    // 3155378976000000000, the first tick of the year 10000.
    const std::pair<const char*, const char*> rows[] = {
        {"", "not a decimal number"},
        {"yesterday", "not a decimal number"},
        {"-8584915348854775808 ", "not a decimal number"},
        {"+638456688000000000", "not a decimal number"},
        {"12.5", "not a decimal number"},
        {"-99999999999999999999", "outside the 64-bit range"},
        {"638456688000000000", "not marked as a local time"},   // no kind marker
        {"5250128024854775808", "not marked as a local time"},  // the UTC marker (bit 62)
        {"-1", "not marked as a local time"},                   // both marker bits
        {"-6067993060854775808", "after the year 9999"},        // ticks past 9999-12-31
    };
    for (const auto& [text, why] : rows) {
        SCOPED_TRACE(text);
        // Starts empty for each row, so a message from the row before cannot satisfy the search
        // below. Only the reason is searched for, which leaves the wording around it free.
        std::string problem;
        EXPECT_FALSE(reward_date::decode(text, &problem).has_value());
        EXPECT_NE(problem.find(why), std::string::npos) << problem;
    }
}

class RewardZoneTest : public testing::MenusTest {};

TEST_F(RewardZoneTest, ReadsTheUtcInstantBackInTheCurrentTimeZone) {
    struct Row {
        const char* zone;
        int instant;
        const char* local;
    };
    // The offset is the one in force at the instant itself, not one fixed per zone. Auckland is 13
    // hours ahead in March, so 12:00 becomes 01:00 the next day, but 12 hours ahead in July, so
    // 03:30 becomes 15:30.
    const Row rows[] = {
        {"UTC0", 0, "2024-03-10T12:00:00.0000000"},
        // New York moved to summer time at 07:00 UTC that day.
        {"America/New_York", 0, "2024-03-10T08:00:00.0000000"},
        {"Asia/Kolkata", 0, "2024-03-10T17:30:00.0000000"},
        {"Pacific/Auckland", 0, "2024-03-11T01:00:00.0000000"},
        {"America/New_York", 1, "2024-06-30T23:30:00.0000000"},
        {"Pacific/Auckland", 1, "2024-07-01T15:30:00.0000000"},
        {"Asia/Tokyo", 2, "2000-01-01T08:59:59.1234567"},
        {"America/New_York", 2, "1999-12-31T18:59:59.1234567"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.zone) + " " + kKnown[row.instant].utc);
        useZone(row.zone);
        EXPECT_EQ(show(reward_date::toLocal(kKnown[row.instant].ticks)), row.local);
    }
}

TEST(RewardDateTest, CalendarArithmeticKnowsMonthsAndLeapYears) {
    // The year 2100 is divisible by 100 but not by 400, so its February ends on the 28th. The
    // December row starts at midnight and still moves on a full day: the result is the start of
    // the following date, never the given moment itself.
    const std::pair<const char*, const char*> rows[] = {
        {"2024-02-28T10:00:00", "2024-02-29T00:00:00.0000000"},
        {"2023-02-28T23:59:59", "2023-03-01T00:00:00.0000000"},
        {"2024-12-31T00:00:00", "2025-01-01T00:00:00.0000000"},
        {"2100-02-28T12:00:00", "2100-03-01T00:00:00.0000000"},
        {"0001-01-01T00:00:00", "0001-01-02T00:00:00.0000000"},
    };
    for (const auto& [day, next] : rows)
        EXPECT_EQ(show(reward_date::nextMidnight(moment(day))), next) << day;
    // No time zone enters here: the fields of the local time are counted as they stand, so
    // differences of two such values are differences on the wall clock.
    EXPECT_EQ(reward_date::wallTicks(moment("0001-01-01T00:00:00")), 0);
    EXPECT_EQ(reward_date::wallTicks(moment("1970-01-01T00:00:00")), reward_date::kUnixEpochTicks);
}

TEST(RewardDateTest, ClaimsFollowTheCalendarDateNotTwentyFourHours) {
    struct Row {
        const char* last;
        const char* now;
        bool allowed;
    };
    // One minute across midnight is enough, while almost 24 hours within one date are not. The
    // order of the arguments matters: with the present and the last claim swapped, the row with
    // the clock set back would be allowed.
    const Row rows[] = {
        {"2024-05-10T23:59:00", "2024-05-11T00:00:00", true},
        {"2024-05-10T23:59:00", "2024-05-10T23:59:59", false},
        {"2024-05-10T00:00:00", "2024-05-10T23:59:59", false},
        {"2024-05-10T12:00:00", "2024-05-17T08:00:00", true},  // days skipped: still just one claim
        {"2024-12-31T22:00:00", "2025-01-01T00:00:01", true},
        {"2024-05-10T12:00:00", "2024-05-08T12:00:00", false},  // clock set back
        {"0001-01-01T00:00:00", "2024-05-10T12:00:00", true},   // never claimed
    };
    for (const auto& row : rows)
        EXPECT_EQ(reward_date::laterDate(moment(row.now), moment(row.last)), row.allowed) << row.now;
}

TEST(RewardDateTest, CountdownShowsHoursMinutesAndSecondsOfTheRemainingTime) {
    struct Row {
        const char* last;
        const char* now;
        std::int64_t nowNanos;
        const char* text;
    };
    const Row rows[] = {
        {"2024-05-10T23:59:30", "2024-05-10T23:59:30", 0, "00:00:30"},
        {"2024-05-10T23:59:30", "2024-05-10T23:59:29", 500'000'000, "00:00:30"},  // 30.5 s: fraction dropped
        {"2024-05-10T08:00:00", "2024-05-10T08:00:00", 0, "16:00:00"},
        {"2024-05-10T08:00:00", "2024-05-10T21:54:07", 999'999'999, "02:05:52"},
        {"2024-05-10T00:00:01", "2024-05-10T00:00:01", 0, "23:59:59"},
        // The clock was set back two days: whole days are not shown.
        {"2024-05-10T15:00:00", "2024-05-08T10:00:00", 0, "14:00:00"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.last) + " -> " + row.now);
        auto now = moment(row.now, row.nowNanos);
        // Midnight after the last claim, less the present wall time. For 21:54:07.9999999 that
        // leaves 2:05:52.0000001, shown as 02:05:52; in the last row it is 2 days and 14 hours,
        // shown as 14:00:00.
        std::int64_t remaining =
            reward_date::wallTicks(reward_date::nextMidnight(moment(row.last))) - reward_date::wallTicks(now);
        EXPECT_EQ(reward_date::countdownText(remaining), row.text);
    }
}

// ---- the reward row in the main menu ----

class DailyRewardTest : public testing::MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // A fixed zone keeps the results the same on every machine, and Berlin has the summer time
        // changes that one of the tests below needs.
        useZone("Europe/Berlin");
        eng().prefs().setInt("c", 1);  // no welcome bonus in the coin counts
    }
    // The clock is set before the scene loads, so whatever the scripts read at their start is
    // already the wanted time. The frame at the end lets the opened panel update once and moves
    // the clock a little past the given time.
    void openRewards(const char* now) {
        eng().clock().setLocal(moment(now));
        load("mainmanu");
        script<mainmanu>().RewardButton();
        frames(1);
    }
    DailyReward& daily() { return script<DailyReward>(); }
    engine::SceneObject& card(int i) { return *daily().rewardCards.at(static_cast<std::size_t>(i)); }
    // The parts of a card are found by position: child 1 holds the countdown, 2 the claimed mark
    // and 3 the highlight. Reordering them in the scene breaks these helpers.
    bool part(int i, int child) { return card(i).child(static_cast<std::size_t>(child))->activeSelf(); }
    glm::vec4 tint(int i) { return card(i).getComponent<engine::Image>()->color; }
    std::string countdown(int i) { return card(i).child(1)->child(0)->getComponent<engine::Text>()->text; }
    bool claimShown() { return daily().claimBtn->activeSelf(); }
    void setNow(const char* now) { eng().clock().setLocal(moment(now)); }
    int coins() { return eng().prefs().getInt("coins"); }
    // "c" claimed, "C" claimable, "w" waiting, "." not yet reached.
    std::string row() {
        std::string out;
        for (int i = 0; i < static_cast<int>(daily().rewardCards.size()); ++i) {
            // Just four combinations of the three parts are valid states. Any other gives '?', so
            // a card that was only half updated fails the comparison and shows its place in the
            // row.
            bool countdownShown = part(i, 1), claimed = part(i, 2), highlight = part(i, 3);
            if (claimed && !countdownShown && !highlight)
                out += 'c';
            else if (highlight && !countdownShown && !claimed)
                out += 'C';
            else if (highlight && countdownShown && !claimed)
                out += 'w';
            else if (!highlight && !countdownShown && !claimed)
                out += '.';
            else
                out += '?';
        }
        return out;
    }
};

TEST_F(DailyRewardTest, AFreshInstallOffersTheFirstCard) {
    openRewards("2024-05-10T09:00:00");
    ASSERT_EQ(daily().rewardCards.size(), 7u);
    EXPECT_EQ(row(), "C......");
    EXPECT_TRUE(claimShown());
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(tint(i), DailyReward::kNotReachedTint) << i;
    EXPECT_EQ(tint(0), glm::vec4(1.0f));  // as the scene made it
    // A default date stands for "never claimed", which is why the first card is open at once.
    EXPECT_EQ(daily().lastClaimedDate, LocalDateTime{});
}

TEST_F(DailyRewardTest, ClaimingPaysMarksTheCardAndCountsDownToMidnight) {
    openRewards("2024-05-10T23:59:00");
    // Set again because opening the panel used up a frame: the countdown should start at exactly
    // 30 seconds.
    setNow("2024-05-10T23:59:30");
    daily().ClaimReward();
    EXPECT_TRUE(logged("Reward claimed!"));
    EXPECT_EQ(coins(), 250);
    EXPECT_EQ(eng().prefs().getInt("RewardClaimed"), 1);
    // No frame has run since the claim, so ClaimReward itself must have updated the cards, the
    // button and the countdown.
    EXPECT_EQ(row(), "cw.....");
    EXPECT_EQ(tint(1), DailyReward::kWaitingTint);
    EXPECT_FALSE(claimShown());
    EXPECT_EQ(countdown(1), "00:00:30");

    std::string stored = eng().prefs().getString("LastClaimedDate");
    // The clock has not moved since the claim, so nowUtc() is still the instant that was stored
    // and the two texts must be identical.
    EXPECT_EQ(stored, reward_date::encode(reward_date::ticksOf(eng().clock().nowUtc())));
    EXPECT_EQ(stored.front(), '-');

    daily().ClaimReward();  // not before midnight
    EXPECT_EQ(coins(), 250);

    // 30 s less 19.5 s leaves 10.5 s, shown as 10. The next 11 s end half a second past midnight.
    seconds(19.5);
    EXPECT_EQ(countdown(1), "00:00:10");
    seconds(11);  // past midnight: the card turns claimable by itself
    EXPECT_EQ(row(), "cC.....");
    EXPECT_TRUE(claimShown());
    EXPECT_EQ(countdown(1), "00:00:00");  // left as it was when time ran out
}

TEST_F(DailyRewardTest, EachClaimPaysMoreUntilTheRowIsComplete) {
    openRewards("2024-05-10T12:00:00");
    int total = 0;
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        int before = coins();
        daily().ClaimReward();
        // Claim k pays 250 * k, so the seven claims add up to 250 * 28 = 7000, the same as the 125
        // * 7 * 8 below.
        EXPECT_EQ(coins() - before, 250 * k);
        total += 250 * k;
        // Days may be skipped: nothing resets.
        setNow(k % 2 ? "2024-05-13T08:00:00" : "2024-05-20T08:00:00");
        eng().clock().advance(86400.0 * 30 * k);
        frames(1);
    }
    EXPECT_EQ(total, 125 * 7 * 8);
    EXPECT_EQ(coins(), total);
    EXPECT_EQ(row(), "ccccccc");
    EXPECT_FALSE(claimShown());

    load("mainmanu");  // later visits: the row stays complete
    script<mainmanu>().RewardButton();
    // With seven claims stored, even a date years later must not open another one.
    setNow("2030-01-01T12:00:00");
    frames(2);
    EXPECT_EQ(row(), "ccccccc");
    EXPECT_FALSE(claimShown());
}

TEST_F(DailyRewardTest, TheNextVisitReadsTheStoredClaimBack) {
    openRewards("2024-05-10T18:00:00");
    daily().ClaimReward();
    openRewards("2024-05-10T20:00:00");
    EXPECT_EQ(row(), "cw.....");
    // Puts back the time that frames have used up; the timer is then updated directly, without a
    // frame, so exactly four hours remain.
    setNow("2024-05-10T20:00:00");
    daily().UpdateTimerText();
    EXPECT_EQ(countdown(1), "04:00:00");
    std::string text;
    engine::Value v;
    ASSERT_TRUE(engine::types().find("DailyReward")->getField(daily(), "lastClaimedDate", v));
    EXPECT_EQ(v.asString(), "2024-05-10T18:00:00");

    // Travelling east: the same instant is already the next day there, so the claim is open.
    useZone("Asia/Tokyo");
    load("mainmanu");
    script<mainmanu>().RewardButton();
    frames(1);
    ASSERT_TRUE(engine::types().find("DailyReward")->getField(daily(), "lastClaimedDate", v));
    EXPECT_EQ(v.asString(), "2024-05-11T01:00:00");
}

TEST_F(DailyRewardTest, SettingTheClockBackBlocksClaimsUntilTheClaimDateHasPassed) {
    openRewards("2024-05-10T15:00:00");
    daily().ClaimReward();
    setNow("2024-05-08T10:00:00");
    frames(1);
    EXPECT_FALSE(claimShown());
    EXPECT_EQ(countdown(1).substr(0, 5), "13:59");  // 2 days 13:59:59.98 to go, days not shown
    daily().ClaimReward();
    EXPECT_EQ(coins(), 250);
    // Claims open again at the first midnight after the stored claim date, no matter how far back
    // the clock had been in between.
    setNow("2024-05-11T00:00:00");
    frames(1);
    EXPECT_TRUE(claimShown());
}

TEST_F(DailyRewardTest, OnDaylightSavingDaysTheCountdownEndsAtTheLocalDateChange) {
    // Berlin: on 2024-03-31 the clocks jump from 02:00 to 03:00, on 2024-10-27 from 03:00 back to 02:00.
    // The countdown is what the wall clock still has to show, so it starts at 23 hours on both days
    // although 22 and 24 hours pass until the next claim opens at local midnight.
    struct Row {
        const char* claim;
        double hoursToMidnight;
    };
    const Row rows[] = {{"2024-03-31T01:00:00", 22}, {"2024-10-27T01:00:00", 24}};
    for (const auto& day : rows) {
        SCOPED_TRACE(day.claim);
        eng().prefs().clearAll();
        // clearAll also removes the welcome flag written by SetUp, so it is set again to keep the
        // bonus out.
        eng().prefs().setInt("c", 1);
        openRewards(day.claim);
        setNow(day.claim);
        daily().ClaimReward();
        EXPECT_EQ(countdown(1), "23:00:00");
        // Stopping 1.5 s early leaves slightly less than that after the frame, shown as 00:00:01.
        // Another 1.5 s and a frame then land just past midnight.
        eng().clock().advance(day.hoursToMidnight * 3600 - 1.5);
        frames(1);
        EXPECT_EQ(row(), "cw.....");
        EXPECT_EQ(countdown(1), "00:00:01");
        eng().clock().advance(1.5);
        frames(1);
        EXPECT_EQ(row(), "cC.....");
        EXPECT_TRUE(claimShown());
    }
}

TEST_F(DailyRewardTest, AStoredDateThatIsNotANumberIsReportedAndCountsAsNeverClaimed) {
    eng().prefs().setString("LastClaimedDate", "last tuesday");
    // The count is judged apart from the date: two cards stay claimed although the date is
    // unreadable, and the next claim is the third, paying 3 * 250 = 750.
    eng().prefs().setInt("RewardClaimed", 2);
    openRewards("2024-05-10T12:00:00");
    EXPECT_TRUE(logged("stored LastClaimedDate \"last tuesday\" is not a decimal number"));
    EXPECT_EQ(row(), "ccC....");
    EXPECT_TRUE(claimShown());
    EXPECT_EQ(eng().prefs().getString("LastClaimedDate"), "last tuesday");  // kept until the next claim

    daily().ClaimReward();
    EXPECT_EQ(coins(), 750);
    auto decoded = reward_date::decode(eng().prefs().getString("LastClaimedDate"));
    ASSERT_TRUE(decoded.has_value());
}

TEST_F(DailyRewardTest, ANegativeClaimCountIsReportedAndCountedAsNone) {
    eng().prefs().setInt("RewardClaimed", -4);
    openRewards("2024-05-10T12:00:00");
    EXPECT_TRUE(logged("stored RewardClaimed -4 is negative"));
    EXPECT_EQ(row(), "C......");
    daily().ClaimReward();
    EXPECT_EQ(coins(), 250);
    // Counting starts from none, so the claim stores 1 and not -3.
    EXPECT_EQ(eng().prefs().getInt("RewardClaimed"), 1);
}

TEST_F(DailyRewardTest, ACardWithoutItsPartsIsReportedByName) {
    openRewards("2024-05-10T12:00:00");
    // Cards are indexed from 0 but named from 1, so the report for index 3 names Card4.
    card(3).world().destroy(*card(3).child(3));
    try {
        daily().cheeckRewardStateForCards();
        ADD_FAILURE() << "a card without its highlight went unnoticed";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("reward card 3 (Card4) has no child 3"), std::string::npos)
            << e.what();
    }
}

TEST_F(DailyRewardTest, ACoinObjectPaysEveryTimeItIsShownAndShowsTheBalance) {
    eng().prefs().setInt("coins", 10);
    openRewards("2024-05-10T12:00:00");
    auto& menu = script<mainmanu>();
    // Payment hangs on the object becoming active, not on the button: 10 + 500 = 510, and each
    // further showing adds 500. Hiding the whole panel counts as well, because the object stays
    // switched on inside it. The text follows only with the next frame.
    menu.collectA();
    EXPECT_EQ(coins(), 510);
    frames(1);
    auto& payer = *menu.collect1->getComponent<reward>();
    EXPECT_EQ(payer.txt->text, "510");
    menu.collect1->setActive(false);
    menu.collect1->setActive(true);
    EXPECT_EQ(coins(), 1010);
    menu.RewardBack();  // leaving and coming back shows it again
    menu.RewardButton();
    EXPECT_EQ(coins(), 1510);
    frames(1);
    EXPECT_EQ(payer.txt->text, "1510");
}

}  // namespace
}  // namespace game
