// Unique numbered names.

#include "common/name_increase.h"

#include <gtest/gtest.h>

namespace {

using welding::NameIncrease;

// getBaseName removes a trailing number written without a leading zero ("Seam_3" gives "Seam_",
// "Seam3" gives "Seam"); otherwise it adds "_" to the whole name ("Seam_03" gives "Seam_03_", ""
// gives "_"). An all-digit name such as "123" or "0" gives an empty base.
TEST(NameIncrease, BaseNames) {
    const std::pair<const char*, const char*> rows[] = {
        {"Seam", "Seam_"},       {"Seam_3", "Seam_"}, {"Seam_0", "Seam_"}, {"Seam3", "Seam"},
        {"Seam_03", "Seam_03_"}, {"007", "007_"},     {"123", ""},         {"", "_"},
        {"Seam_", "Seam__"},     {"P12", "P"},        {"0", ""},
    };
    for (const auto& [name, base] : rows)
        EXPECT_EQ(NameIncrease::getBaseName(name), QString(base)) << name;
    // Digits beyond the 7-bit range count as digits too.
    EXPECT_EQ(NameIncrease::getBaseName(QString::fromUtf8("Seam\u0663")), QString("Seam"));
}

// guessName keeps the suggestion when no existing name matches it exactly, case included ("seam"
// beside "Seam"). Otherwise it takes the lowest free number from 1 on the base: with "Seam",
// "Seam_1" and "Seam_3" it gives "Seam_2". "Seam_01" does not take the number 1, and the lowercase
// "seam_1" does not either.
TEST(NameIncrease, WorkedExamples) {
    struct Row {
        QStringList existing;
        const char* suggested;
        const char* expected;
    };
    const Row rows[] = {
        {{"Seam_1"}, "Seam", "Seam"},
        {{"Seam", "Seam_1", "Seam_3"}, "Seam", "Seam_2"},
        {{"Seam", "Seam_1", "Seam_3"}, "Seam_3", "Seam_2"},
        {{"Seam"}, "Seam", "Seam_1"},
        {{"P1", "P2", "P3"}, "P1", "P4"},
        {{"L1", "L3"}, "L1", "L2"},
        {{"Seam", "seam_1"}, "Seam", "Seam_1"},
        {{"Seam", "Seam_01"}, "Seam", "Seam_1"},
        {{"Seam_01"}, "Seam_01", "Seam_01_1"},
        {{"5"}, "5", "1"},
        {{"01"}, "01", "01_2"},
        {{"007"}, "007", "007_1"},
        {{"Seam"}, "seam", "seam"},
        {{"Seam", "Seam_2"}, "Seam", "Seam_1"},
        {{"Seam_2147483648"}, "Seam_2147483648", "Seam_1"},
        {{"Seam", "Seam_1"}, "Seam_9", "Seam_9"},
        {{"Seam_"}, "Seam_", "Seam__1"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(NameIncrease::guessName(row.existing, row.suggested), QString(row.expected))
            << row.existing.join(",").toStdString() << " / " << row.suggested;
    }
}

// createName always adds a number, the lowest free one from 1: "Seam_0" blocks nothing and
// duplicate names count once, so {Seam_1, Seam_1, Seam_2, Seam_4} gives "Seam_3".
TEST(NameIncrease, CreateNameAlwaysNumbers) {
    EXPECT_EQ(NameIncrease::createName({"Seam_0", "Seam_2", "Seam_2"}, "Seam_"), QString("Seam_1"));
    EXPECT_EQ(NameIncrease::createName({}, "Skill"), QString("Skill1"));
    EXPECT_EQ(NameIncrease::createName({"Seam_1", "Seam_1", "Seam_2", "Seam_4"}, "Seam_"),
              QString("Seam_3"));
}

}  // namespace
