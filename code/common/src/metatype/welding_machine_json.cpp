/*
 * Maps WeldingMachineModelType to and from its JSON name through one name table used for both
 * directions.
 */
#include "common/metatype/welding_machine_json.h"

#include "common/metatype/read_check.h"
#include "name_table.h"

using weld_json::NameRow;

namespace {

constexpr NameRow<WeldingMachineModelType> kModelNames[] = {
    {WeldingMachineModelType::M500, "M500"},
    {WeldingMachineModelType::M350, "M350"},
    {WeldingMachineModelType::AOTAI500, "AOTAI500"},
    {WeldingMachineModelType::AOTAI350, "AOTAI350"},
    {WeldingMachineModelType::CLOOSM500, "CLOOSM500"},
    {WeldingMachineModelType::UNKNOWN, "UNKNOWN"},
};

}  // namespace

void to_json(nlohmann::json& j, const WeldingMachineModelType& model) {
    j = weld_json::nameOf(kModelNames, model);
}

void from_json(const nlohmann::json& j, WeldingMachineModelType& model) {
    const auto* row = weld_json::findRow(kModelNames, j);
    // Unmatched input reads as the table's first row, M500. The notice is built only while
    // ReadCheck is active, and dump's replace handler keeps text with invalid UTF-8 from throwing.
    model = row ? row->value : kModelNames[0].value;
    if (!row && ReadCheck::active())
        ReadCheck::note("unknown welding machine model " +
                        j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                        " read as M500");
}
