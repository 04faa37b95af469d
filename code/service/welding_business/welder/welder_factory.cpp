/*
 * Creates a welder driver by type from a fixed table of driver types. A type not in the table
 * gives nullptr.
 */
#include "welder/welder_factory.h"

#include "welder/aotai_welder.h"
#include "welder/cloos_welder.h"
#include "welder/megmeet_welder.h"

namespace {

// One creator per driver class. The type argument is not used.
template <typename Driver>
AbstractWelderPtr make(WelderType) {
    return std::make_shared<Driver>();
}

struct FactoryRow {
    WelderType type;
    AbstractWelderPtr (*create)(WelderType);
};

constexpr FactoryRow kDrivers[] = {
    {WelderType_AoTai, &make<AoTaiWelder>},
    {WelderType_Megmeet, &make<MegmeetWelder>},
    {WelderType_Cloos, &make<CloosWelder>},
};

}  // namespace

AbstractWelderPtr WelderFactory::createWelder(WelderType type) {
    for (const auto& row : kDrivers)
        if (row.type == type) return row.create(type);
    return nullptr;
}
