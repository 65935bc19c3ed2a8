// A read-only JSON document for content files: the parser's events are written straight into a few large
// blocks, so reading a scene of thousands of objects makes a handful of allocations instead of one or
// more per value, and dropping the document frees the blocks and nothing else. Object members are kept
// sorted by key, a repeated key keeping its last value, so walking a document visits what a general JSON
// library's map would, in the same order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct JsonMember;

class JsonValue {
public:
    enum class Type : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBoolean() const { return type_ == Type::Boolean; }
    // A whole number as written (no fraction, no exponent).
    bool isInteger() const { return type_ == Type::Integer || type_ == Type::Unsigned; }
    bool isNumber() const { return isInteger() || type_ == Type::Float; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    bool boolean() const { return type_ == Type::Boolean && data_.boolean; }
    // Any number as a double (0 for anything else).
    double number() const;
    // A whole number as a 64-bit integer (a number with a fraction is cut towards zero).
    long long integer() const;
    std::string_view text() const {
        return isString() ? std::string_view(data_.chars, size_) : std::string_view();
    }

    // Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const { return isArray() || isObject() ? size_ : 0; }
    std::span<const JsonValue> elements() const;
    std::span<const JsonMember> members() const;
    const JsonValue& operator[](std::size_t index) const { return elements()[index]; }
    // The member's value, or null when an object has no such key (or this is no object).
    const JsonValue* find(std::string_view key) const;

    // Compact JSON text of the value, as the JSON library writes it (for messages).
    std::string dump() const;

private:
    friend class JsonDocument;
    friend struct JsonSaxBuilder;
    Type type_ = Type::Null;
    std::uint32_t size_ = 0;  // characters of a string, elements or members of a container
    union Data {
        bool boolean;
        std::int64_t integer;
        std::uint64_t unsignedInteger;
        double floating;
        const char* chars;
        const JsonValue* elements;
        const JsonMember* members;
    } data_{.integer = 0};
};

struct JsonMember {
    std::string_view key;
    JsonValue value;
};

class JsonDocument {
public:
    JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    // Lists and objects nested deeper than the limit given to parse.
    struct TooDeep : std::runtime_error {
        TooDeep() : std::runtime_error("lists and objects nest too deep") {}
    };

    // Throws the JSON library's parse_error (with the byte offset) for text that is not JSON, as its own
    // parse would, and TooDeep once lists and objects nest deeper than `maxDepth`.
    static JsonDocument parse(std::string_view text, int maxDepth = 1 << 30);
    // The root lives in the document's blocks: it keeps its address when the document is moved.
    const JsonValue& root() const { return *root_; }

private:
    friend struct JsonSaxBuilder;
    void* allocate(std::size_t bytes, std::size_t alignment);
    std::string_view keep(std::string_view text);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* free_ = nullptr;
    std::size_t left_ = 0;
    JsonValue* root_ = nullptr;
};

}  // namespace engine
