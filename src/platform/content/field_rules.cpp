/*
 * Checks a field's value against a range or a non-emptiness rule and answers with a message, where
 * an empty string means the value passes. The numeric rules share one recursive walk that takes
 * the test as a lambda, while the emptiness rule switches on the value's kind.
 */
#include "platform/content/field_rules.h"

#include <cstddef>

namespace platform::FieldRules {
namespace {

std::size_t NumberCount(FieldKind kind) {
    switch (kind) {
        case FieldKind::Float:
            return 1;
        case FieldKind::Vec2:
            return 2;
        case FieldKind::Vec3:
            return 3;
        default:
            return 0;
    }
}

/// Whether every number the value holds passes `test`.
template <typename Test>
bool AllNumbers(const ContentValue& value, Test test) {
    if (value.kind == FieldKind::Int) return test(static_cast<double>(value.integer));
    if (value.kind == FieldKind::List) {
        for (const ContentValue& item : value.items) {
            if (!AllNumbers(item, test)) return false;
        }
        return true;
    }
    // Kinds without numbers get a count of 0, so the loop is skipped and the value passes; a Vec2
    // reads only its first two numbers.
    const std::size_t count = NumberCount(value.kind);
    for (std::size_t i = 0; i < count; ++i) {
        if (!test(value.numbers[i])) return false;
    }
    return true;
}

}  // namespace

std::string NotNegative(const ContentValue& value) {
    return AllNumbers(value, [](double v) { return v >= 0.0; }) ? "" : "must not be negative";
}

// Zero fails: a Vec3 of (1, 0, 2) stops at its second number and gives the message.
std::string Positive(const ContentValue& value) {
    return AllNumbers(value, [](double v) { return v > 0.0; }) ? "" : "must be more than zero";
}

std::string Fraction(const ContentValue& value) {
    return AllNumbers(value, [](double v) { return v >= 0.0 && v <= 1.0; }) ? "" : "must lie between 0 and 1";
}

std::string NotEmpty(const ContentValue& value) {
    switch (value.kind) {
        case FieldKind::List:
            return value.items.empty() ? "must not be empty" : "";
        case FieldKind::String:
        case FieldKind::AssetRef:
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return value.text.empty() ? "must not be empty" : "";
        default:
            return "";
    }
}

}  // namespace platform::FieldRules
