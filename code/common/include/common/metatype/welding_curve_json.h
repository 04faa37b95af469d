/*
 * nlohmann::json finds these overloads by argument-dependent lookup, so j.get<WeldingCurve>() and
 * assigning a curve to a json value both go through them.
 */
#pragma once
// JSON form of conversion curves; a curve file is an array of curves.

#include <nlohmann/json.hpp>

#include "common/metatype/welding_curve.h"

void to_json(nlohmann::json& j, const WeldingDataPoint& point);
void from_json(const nlohmann::json& j, WeldingDataPoint& point);
void to_json(nlohmann::json& j, const WeldingDataCurve& piece);
void from_json(const nlohmann::json& j, WeldingDataCurve& piece);
void to_json(nlohmann::json& j, const ConversionConfig& conversion);
void from_json(const nlohmann::json& j, ConversionConfig& conversion);
// Because FileSourceType and ConverterMode have their own overloads, nlohmann's default integer
// form for enumerations is not used for them.
void to_json(nlohmann::json& j, const FileSourceType& source);
void from_json(const nlohmann::json& j, FileSourceType& source);
void to_json(nlohmann::json& j, const ConverterMode& mode);
void from_json(const nlohmann::json& j, ConverterMode& mode);
void to_json(nlohmann::json& j, const WeldingCurve& curve);
void from_json(const nlohmann::json& j, WeldingCurve& curve);
