// A dynamically typed value: what a scene file assigns to a field and what the automation runner reads
// back. Numbers are doubles; vectors and colours are lists of numbers; references hold the target's handle.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Value;
using ValueList = std::vector<Value>;
// A record's fields by name, in the order given.
using ValueRecord = std::vector<std::pair<std::string, Value>>;

class Value {
public:
    using Reference = std::shared_ptr<Handle>;

    Value() = default;
    Value(bool b) : data_(b) {}
    Value(int n) : data_(static_cast<double>(n)) {}
    Value(double n) : data_(n) {}
    Value(float n) : data_(static_cast<double>(n)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(ValueList list) : data_(std::make_shared<ValueList>(std::move(list))) {}
    Value(ValueRecord record) : data_(std::make_shared<ValueRecord>(std::move(record))) {}
    static Value reference(Reference handle) {
        Value v;
        v.data_ = RefBox{std::move(handle)};
        return v;
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(data_); }
    bool isBool() const { return std::holds_alternative<bool>(data_); }
    bool isNumber() const { return std::holds_alternative<double>(data_); }
    bool isString() const { return std::holds_alternative<std::string>(data_); }
    bool isList() const { return std::holds_alternative<std::shared_ptr<ValueList>>(data_); }
    bool isRecord() const { return std::holds_alternative<std::shared_ptr<ValueRecord>>(data_); }
    bool isReference() const { return std::holds_alternative<RefBox>(data_); }

    bool asBool() const { return isBool() && std::get<bool>(data_); }
    double asNumber() const { return isNumber() ? std::get<double>(data_) : 0.0; }
    const std::string& asString() const;
    const ValueList& asList() const;
    const ValueRecord& asRecord() const;
    const Reference& asReference() const;
    // The referenced object, or null for a null or dangling reference.
    Object* target() const { return isReference() && asReference() ? asReference()->target : nullptr; }

    // Readable text for messages: 3, 1.5, true, "text", [1, 2], <Bus>.
    std::string describe() const;

private:
    struct RefBox {
        Reference handle;
    };
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<ValueList>,
                 std::shared_ptr<ValueRecord>, RefBox>
        data_;
};

}  // namespace engine
