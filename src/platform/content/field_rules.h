#pragma once

#include <string>

#include "platform/content/content_value.h"

// Content rules for reflected fields, registered with `TypeBuilder::Rule`:
//
//   type.Field("_speed", &Feeder::_speed).Rule(platform::FieldRules::NotNegative);

namespace platform::FieldRules {

/// Numbers (a float, an int, or every component of a vector) must be zero or more.
std::string NotNegative(const ContentValue& value);
/// Numbers must be more than zero.
std::string Positive(const ContentValue& value);
/// Numbers must lie in [0, 1].
std::string Fraction(const ContentValue& value);
/// A list, a string or an asset path must not be empty; a reference must name a target.
std::string NotEmpty(const ContentValue& value);

}  // namespace platform::FieldRules
