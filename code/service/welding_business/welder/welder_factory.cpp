#include "welder/welder_factory.h"

namespace {

// Holds the family until the family's own driver takes its place in the
// table below; it drives nothing.
class FamilyStandInWelder final : public AbstractWelder {
public:
    using AbstractWelder::AbstractWelder;
};

template <typename Driver>
AbstractWelderPtr make(WelderType type) {
    return std::make_shared<Driver>(type);
}

struct FactoryRow {
    WelderType type;
    AbstractWelderPtr (*create)(WelderType);
};

constexpr FactoryRow kDrivers[] = {
    {WelderType_AoTai, &make<FamilyStandInWelder>},
    {WelderType_Megmeet, &make<FamilyStandInWelder>},
    {WelderType_Cloos, &make<FamilyStandInWelder>},
};

}  // namespace

AbstractWelderPtr WelderFactory::createWelder(WelderType type) {
    for (const auto& row : kDrivers)
        if (row.type == type) return row.create(type);
    return nullptr;
}
