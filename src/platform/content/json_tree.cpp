/*
 * Converts between the compact tree, views into it and the JSON library's documents. Both ways
 * into a tree walk the source recursively and feed a `JsonTreeBuilder` in document order, so the
 * source's root becomes node 0, where `Root` looks for it. The way out builds a library document
 * from the leaves up. Member order is kept in both directions.
 */
#include "platform/content/json_tree.h"

#include "platform/content/json_tree_builder.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Replays the view as builder calls, so the result holds just this subtree with its own numbering
// and text, whatever the size of the tree `value` came from.
void CopyValue(JsonValue value, JsonTreeBuilder& out) {
    switch (value.Type()) {
        case JsonType::Null:
            return out.Null();
        case JsonType::Boolean:
            return out.Boolean(value.GetBool());
        case JsonType::Integer:
            return out.Integer(value.GetInt());
        case JsonType::Unsigned:
            return out.Unsigned(value.GetUnsigned());
        case JsonType::Float:
            return out.Float(value.GetDouble());
        case JsonType::String:
            return out.String(value.GetString());
        case JsonType::Array:
            out.BeginArray();
            for (std::size_t i = 0; i < value.Size(); ++i) CopyValue(value[i], out);
            return out.End();
        case JsonType::Object:
            out.BeginObject();
            for (std::size_t i = 0; i < value.Size(); ++i) {
                // The key has to come right before its value: the builder attaches the latest key
                // to the next node it adds, and keys inside a nested value then replace it.
                out.Key(value.Key(i));
                CopyValue(value[i], out);
            }
            return out.End();
    }
}

// Signed, unsigned and floating point numbers keep their separate types, so no value is rounded on
// the way in.
void FromLibrary(const Json& json, JsonTreeBuilder& out) {
    switch (json.type()) {
        case Json::value_t::boolean:
            return out.Boolean(json.get<bool>());
        case Json::value_t::number_integer:
            return out.Integer(json.get<long long>());
        case Json::value_t::number_unsigned:
            return out.Unsigned(json.get<unsigned long long>());
        case Json::value_t::number_float:
            return out.Float(json.get<double>());
        case Json::value_t::string:
            return out.String(json.get_ref<const std::string&>());
        case Json::value_t::array:
            out.BeginArray();
            for (const Json& item : json) FromLibrary(item, out);
            return out.End();
        case Json::value_t::object:
            out.BeginObject();
            for (const auto& [key, item] : json.items()) {
                out.Key(key);
                FromLibrary(item, out);
            }
            return out.End();
        // Takes null, and also the library's binary and discarded values, which have no JSON type
        // here.
        default:
            return out.Null();
    }
}

Json ToLibrary(JsonValue value) {
    switch (value.Type()) {
        case JsonType::Null:
            return nullptr;
        case JsonType::Boolean:
            return value.GetBool();
        case JsonType::Integer:
            return value.GetInt();
        case JsonType::Unsigned:
            return value.GetUnsigned();
        case JsonType::Float:
            return value.GetDouble();
        case JsonType::String:
            return std::string(value.GetString());
        case JsonType::Array: {
            // Starting from an explicit array matters when there are no elements: a default
            // library value would come out as null instead of `[]`. The object case below does the
            // same.
            Json array = Json::array();
            for (std::size_t i = 0; i < value.Size(); ++i) array.push_back(ToLibrary(value[i]));
            return array;
        }
        case JsonType::Object: {
            Json object = Json::object();
            for (std::size_t i = 0; i < value.Size(); ++i)
                object[std::string(value.Key(i))] = ToLibrary(value[i]);
            return object;
        }
    }
    return nullptr;
}

}  // namespace

JsonTree::JsonTree() {
    // `Root` reads node 0 unconditionally, so even a tree without content needs one node.
    storage_.nodes.emplace_back();
}

JsonTree JsonTree::Copy(JsonValue value) {
    JsonTreeBuilder builder;
    CopyValue(value, builder);
    return builder.Finish();
}

JsonTree JsonTree::FromJson(const Json& json) {
    JsonTreeBuilder builder;
    FromLibrary(json, builder);
    return builder.Finish();
}

Json JsonTree::ToJson() const {
    return ToLibrary(Root());
}

}  // namespace platform
