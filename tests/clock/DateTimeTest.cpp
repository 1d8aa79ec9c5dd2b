#include "universe/DateTime.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(DateTime, RangeEndsHaveTheExpectedTicksAndFields) {
  EXPECT_EQ(DateTime(1, 1, 1).ticks, 0);
  const DateTime max = DateTime::MaxValue();
  EXPECT_EQ(max.ticks, 3155378975999999999);
  EXPECT_EQ(max.year(), 9999);
  EXPECT_EQ(max.month(), 12);
  EXPECT_EQ(max.day(), 31);
  EXPECT_EQ(max.hour(), 23);
  EXPECT_EQ(max.minute(), 59);
  EXPECT_EQ(max.second(), 59);
  EXPECT_EQ(max.millisecond(), 999);
  EXPECT_EQ(max.fractionTicks(), 9999999);
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 9999999), max);
  EXPECT_EQ(DateTime::MinValue().dayOfWeek(), 1);  // 0001-01-01 was a Monday
}

TEST(DateTime, CalendarRoundTripsEveryDayAroundLeapYears) {
  // Walk day by day through years that exercise the 4/100/400 rules and both ends.
  for (int year : {1, 4, 100, 1600, 1900, 2000, 2024, 2100, 9999}) {
    int expectedDays = DateTime::isLeapYear(year) ? 366 : 365;
    int days = 0;
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= DateTime::daysInMonth(year, m); ++d) {
        const DateTime t(year, m, d, 13, 14, 15);
        int y2, m2, d2;
        t.getDate(y2, m2, d2);
        ASSERT_EQ(y2, year);
        ASSERT_EQ(m2, m);
        ASSERT_EQ(d2, d);
        ASSERT_EQ(t.dayOfYear(), ++days);
      }
    }
    EXPECT_EQ(days, expectedDays) << year;
  }
  EXPECT_TRUE(DateTime::isLeapYear(2000));
  EXPECT_FALSE(DateTime::isLeapYear(1900));
  EXPECT_EQ(DateTime(2026, 12, 23).dayOfWeek(), 3);  // a Wednesday
  EXPECT_EQ(DateTime(2000, 1, 1).ticks, 630822816000000000);
}

TEST(DateTime, InvalidComponentsAreRejected) {
  EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, DateTime::TicksPerSecond), std::out_of_range);
  EXPECT_NO_THROW(DateTime(2024, 2, 29));
}

TEST(DateTime, ArithmeticIsCheckedOrClamped) {
  const DateTime d(2024, 3, 1);
  EXPECT_EQ(d.addTicks(-DateTime::TicksPerDay), DateTime(2024, 2, 29));
  EXPECT_EQ(d.addDays(-1.5), DateTime(2024, 2, 28, 12, 0, 0));
  EXPECT_EQ(DateTime(2024, 2, 29).addYears(1), DateTime(2025, 2, 28));
  EXPECT_EQ(d - DateTime(2024, 2, 1), 29 * DateTime::TicksPerDay);

  EXPECT_THROW(DateTime::MinValue().addTicks(-1), std::out_of_range);
  EXPECT_THROW(DateTime::MaxValue().addTicks(1), std::out_of_range);
  EXPECT_THROW(d.addTicks(INT64_MAX), std::out_of_range);  // must not overflow into range
  EXPECT_THROW(d.addTicks(INT64_MIN), std::out_of_range);
  EXPECT_EQ(d.addTicksClamped(INT64_MAX), DateTime::MaxValue());
  EXPECT_EQ(d.addTicksClamped(INT64_MIN), DateTime::MinValue());
  EXPECT_EQ(DateTime::MaxValue().addTicksClamped(-1).ticks, DateTime::MaxTicks - 1);
  EXPECT_EQ(DateTime::clamp(-5), DateTime::MinValue());
}

TEST(DateTime, IsoFormattingAndParsingRoundTrip) {
  EXPECT_EQ(DateTime(2026, 12, 23).toIsoString(), "2026-12-23T00:00:00Z");
  EXPECT_EQ(DateTime(1, 1, 1).toIsoString(), "0001-01-01T00:00:00Z");
  EXPECT_EQ(DateTime::MaxValue().toIsoString(), "9999-12-31T23:59:59.9999999Z");
  EXPECT_EQ(DateTime(2024, 3, 5, 13, 3, 7, 1230000).toIsoString(), "2024-03-05T13:03:07.123Z");

  struct Case {
    const char* text;
    DateTime expected;
  };
  const Case cases[] = {
      {"2026-12-23T00:00:00Z", DateTime(2026, 12, 23)},
      {"2026-12-23", DateTime(2026, 12, 23)},
      {"2026-12-23T10:30", DateTime(2026, 12, 23, 10, 30, 0)},
      {"2026-12-23 10:30:15", DateTime(2026, 12, 23, 10, 30, 15)},
      {"2026-12-23T10:30:15.5Z", DateTime(2026, 12, 23, 10, 30, 15, 5000000)},
      {"2026-12-23T10:30:15.123456789Z", DateTime(2026, 12, 23, 10, 30, 15, 1234567)},
      {"2026-12-23T01:00:00+02:00", DateTime(2026, 12, 22, 23, 0, 0)},
      {"2026-12-23T01:00:00-0530", DateTime(2026, 12, 23, 6, 30, 0)},
      {"2024-02-29T12:00:00+01", DateTime(2024, 2, 29, 11, 0, 0)},
      {"9999-12-31T23:59:59.9999999Z", DateTime::MaxValue()},
      {"0001-01-01T00:00:00Z", DateTime::MinValue()},
  };
  for (const Case& c : cases) {
    const auto r = DateTime::parseIso(c.text);
    ASSERT_TRUE(r) << c.text << ": " << r.error;
    EXPECT_EQ(*r.value, c.expected) << c.text;
  }
}

TEST(DateTime, IsoParsingFailsWithAReason) {
  struct Case {
    const char* text;
    const char* reasonPart;
  };
  const Case cases[] = {
      {"", "empty"},
      {"tomorrow", "four-digit year"},
      {"0000-01-01", "1 to 9999"},
      {"10000-01-01", "1 to 9999"},
      {"-0001-01-01", "1 to 9999"},
      {"2026-13-01", "month 13"},
      {"2023-02-29", "day 29"},
      {"2026-12-23T25:00:00Z", "hour 25"},
      {"2026-12-23T10:61", "minute 61"},
      {"2026-12-23T10:00:60Z", "second 60"},
      {"2026-12-23T10:00:00.Z", "decimal point"},
      {"2026-12-23T10:00:00X", "unexpected text"},
      {"2026-12-23Z", "unexpected text"},
      {"2026-12-23T10:00:00+25:00", "offset"},
      {"0001-01-01T00:30:00+01:00", "outside"},
      {"9999-12-31T23:30:00-01:00", "outside"},
  };
  for (const Case& c : cases) {
    const auto r = DateTime::parseIso(c.text);
    EXPECT_FALSE(r) << c.text;
    EXPECT_NE(r.error.find(c.reasonPart), std::string::npos) << c.text << " -> " << r.error;
    EXPECT_NE(r.error.find(c.text), std::string::npos) << "the message names the text: " << r.error;
  }
}
