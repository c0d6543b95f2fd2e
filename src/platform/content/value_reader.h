#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/content/content_fault.h"
#include "platform/content/content_value.h"
#include "platform/content/json_path.h"
#include "platform/content/json_value.h"
#include "platform/content/reflection.h"

namespace platform {

/// Reads authored field values from JSON, checking each against its reflected type. Every
/// fault is added with the file and the JSON pointer of the value; reading goes on after a
/// fault so that one pass finds them all.
class ValueReader {
public:
    /// Says what is wrong with an asset path ("" when it is fine).
    using AssetCheck = std::function<std::string(const std::string& path)>;

    ValueReader(std::string file, ContentFaults& faults, AssetCheck checkAsset, bool allowObjectRefs);

    /// Reads `json` as a value of `type` into `out`; false when it does not fit.
    bool Read(JsonValue json, const TypeDesc& type, const JsonPath& pointer, ContentValue& out);
    /// Reads an object of field values of `type`; unknown or ill-typed fields are faults and
    /// are left out. False when there was any fault.
    bool ReadFields(JsonValue json, const TypeInfo& type, const JsonPath& pointer,
                    std::vector<FieldValue>& out);

    const std::string& File() const { return file_; }

private:
    bool Fault(const JsonPath& pointer, std::string message);
    bool Mismatch(JsonValue json, const std::string& expected, const JsonPath& pointer);
    bool ReadNumbers(JsonValue json, std::size_t minCount, std::size_t maxCount, const TypeDesc& type,
                     const JsonPath& pointer, ContentValue& out);
    bool ReadInt(JsonValue json, const TypeDesc& type, const JsonPath& pointer, ContentValue& out);
    bool ReadEnum(JsonValue json, const TypeDesc& type, const JsonPath& pointer, ContentValue& out);
    bool ReadReference(JsonValue json, const TypeDesc& type, const JsonPath& pointer, ContentValue& out);

    std::string file_;
    ContentFaults& faults_;
    AssetCheck checkAsset_;
    bool allowObjectRefs_;
};

}  // namespace platform
