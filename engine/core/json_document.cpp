/*
 * Parses JSON text into a compact read-only tree whose values, members and strings lie in a few
 * memory blocks owned by the document. parse feeds the library's events to JsonSaxBuilder, which
 * stacks finished values and copies them into the blocks when their container closes. Object
 * members are stored sorted by key without repeats, and find relies on that order. Values hold
 * plain pointers into the blocks, so they must not be used after their document is gone.
 */
#include "engine/core/json_document.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr std::size_t kFirstBlock = 16 * 1024;
// Blocks stay below the size the allocator maps from the system one by one: a fresh mapping costs a
// system call and a page fault per page, for every file read.
constexpr std::size_t kLargestBlock = 64 * 1024;
// Objects with more members than this are sorted and searched by halves; smaller ones one by one.
constexpr std::size_t kShortObject = 12;

bool keyLess(const JsonMember& a, const JsonMember& b) {
    return a.key < b.key;
}

// Sorts by key, keeping the file order of equal keys, then keeps the last of each repeated key (as a map
// written in file order would). Returns how many members are left.
std::size_t sortMembers(JsonMember* members, std::size_t n) {
    // Both sorts are stable: the insertion sort swaps only when a key is strictly smaller, so
    // equal keys stay in file order. The removal below depends on that to know which one came
    // last.
    if (n > kShortObject) {
        std::stable_sort(members, members + n, keyLess);
    } else {
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t j = i; j > 0 && keyLess(members[j], members[j - 1]); --j)
                std::swap(members[j], members[j - 1]);
    }
    // Compacts in place. For a=1, b=2, a=3 the sorted order is a=1, a=3, b=2; a=1 is skipped
    // because the next key is equal, and a=3, b=2 remain with a count of 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 1 < n && members[i + 1].key == members[i].key) continue;  // a later one replaces it
        members[kept++] = members[i];
    }
    return kept;
}

nlohmann::json toLibraryJson(const JsonValue& v) {
    switch (v.type()) {
        case JsonValue::Type::Null:
            return nullptr;
        case JsonValue::Type::Boolean:
            return v.boolean();
        case JsonValue::Type::Integer:
            return static_cast<std::int64_t>(v.integer());
        case JsonValue::Type::Unsigned:
            // integer() returns a signed number, and this cast undoes the wrap:
            // 18446744073709551615 comes back from it as -1 and is restored here.
            return static_cast<std::uint64_t>(v.integer());
        case JsonValue::Type::Float:
            return v.number();
        case JsonValue::Type::String:
            return std::string(v.text());
        case JsonValue::Type::Array: {
            nlohmann::json out = nlohmann::json::array();
            for (const JsonValue& e : v.elements())
                out.push_back(toLibraryJson(e));
            return out;
        }
        case JsonValue::Type::Object: {
            nlohmann::json out = nlohmann::json::object();
            for (const JsonMember& m : v.members())
                out[std::string(m.key)] = toLibraryJson(m.value);
            return out;
        }
    }
    return nullptr;
}

}  // namespace

// The parser's events, written into the document: values wait on a stack until their container closes,
// then move into the document's blocks in one piece.
struct JsonSaxBuilder {
    using number_integer_t = nlohmann::json::number_integer_t;
    using number_unsigned_t = nlohmann::json::number_unsigned_t;
    using number_float_t = nlohmann::json::number_float_t;
    using string_t = nlohmann::json::string_t;
    using binary_t = nlohmann::json::binary_t;

    // One container that has started but not ended. Its finished children are the items from first
    // to the end of the stack, since nested containers have already collapsed into one item each.
    struct Open {
        std::size_t first;     // where its items start on the stack
        std::string_view key;  // its own key in the object around it
    };

    JsonDocument& doc;
    std::size_t maxDepth;
    std::vector<JsonMember> items;
    std::vector<Open> open;
    std::string_view pendingKey;

    // Places a finished value: as the root when no container is open, otherwise on the stack with
    // the key waiting for it. Array elements carry an empty key, which end_array drops.
    bool put(JsonValue v) {
        if (open.empty()) {
            *doc.root_ = v;
        } else {
            items.push_back(JsonMember{pendingKey, v});
        }
        pendingKey = {};
        return true;
    }
    // member selects the field of the data union that matches type; the accessors later read the
    // field by that type, so the two must agree.
    template <class T>
    bool scalar(JsonValue::Type type, T JsonValue::Data::*member, T value) {
        JsonValue v;
        v.type_ = type;
        v.data_.*member = value;
        return put(v);
    }
    bool null() { return put(JsonValue()); }
    bool boolean(bool b) { return scalar(JsonValue::Type::Boolean, &JsonValue::Data::boolean, b); }
    bool number_integer(number_integer_t n) {
        return scalar(JsonValue::Type::Integer, &JsonValue::Data::integer, std::int64_t(n));
    }
    bool number_unsigned(number_unsigned_t n) {
        return scalar(JsonValue::Type::Unsigned, &JsonValue::Data::unsignedInteger, std::uint64_t(n));
    }
    bool number_float(number_float_t n, const string_t&) {
        return scalar(JsonValue::Type::Float, &JsonValue::Data::floating, double(n));
    }
    bool string(string_t& s) {
        JsonValue v;
        v.type_ = JsonValue::Type::String;
        // Copied into the blocks because the value keeps only a pointer and a length, which must
        // stay valid after the parser reuses its own string.
        std::string_view kept = doc.keep(s);
        v.data_.chars = kept.data();
        v.size_ = std::uint32_t(kept.size());
        return put(v);
    }
    bool binary(binary_t&) { return true; }  // JSON text has none
    bool key(string_t& k) {
        pendingKey = doc.keep(k);
        return true;
    }
    bool start_object(std::size_t) { return begin(); }
    bool start_array(std::size_t) { return begin(); }
    bool begin() {
        // Checked before the push, so maxDepth counts the containers allowed at once: with 2,
        // [[1]] parses and [[[1]]] throws at the third bracket.
        if (open.size() >= maxDepth) throw JsonDocument::TooDeep();
        // The container's own key is set aside here, because the keys of its children will
        // overwrite pendingKey; finish puts it back.
        open.push_back(Open{items.size(), pendingKey});
        pendingKey = {};
        return true;
    }
    bool end_object() {
        auto [first, count] = close();
        auto* members =
            static_cast<JsonMember*>(doc.allocate(count * sizeof(JsonMember), alignof(JsonMember)));
        for (std::size_t i = 0; i < count; ++i)
            new (members + i) JsonMember(items[first + i]);
        JsonValue v;
        v.type_ = JsonValue::Type::Object;
        // The size is the count after repeats are removed, so it can be smaller than the space
        // allocated.
        v.size_ = std::uint32_t(sortMembers(members, count));
        v.data_.members = members;
        return finish(first, v);
    }
    bool end_array() {
        auto [first, count] = close();
        auto* elements = static_cast<JsonValue*>(doc.allocate(count * sizeof(JsonValue), alignof(JsonValue)));
        for (std::size_t i = 0; i < count; ++i)
            new (elements + i) JsonValue(items[first + i].value);
        JsonValue v;
        v.type_ = JsonValue::Type::Array;
        v.size_ = std::uint32_t(count);
        v.data_.elements = elements;
        return finish(first, v);
    }
    // Gives the start and number of the innermost container's items. It leaves the entry on the
    // open stack, because finish still needs its key.
    std::pair<std::size_t, std::size_t> close() {
        std::size_t first = open.back().first;
        return {first, items.size() - first};
    }
    // Removes the children, restores the container's key and pops it before put, so the value
    // lands in the parent. In {"a":[1,2]} the end of the array takes 1 and 2 off the stack and
    // pushes one item with key "a"; the end of the object then leaves nothing open, and put writes
    // the root.
    bool finish(std::size_t first, JsonValue v) {
        items.resize(first);
        pendingKey = open.back().key;
        open.pop_back();
        return put(v);
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        // Throwing ends the parse with the library's own exception, so parse has no failure result
        // to test.
        throw e;
    }
};

double JsonValue::number() const {
    switch (type_) {
        case Type::Integer:
            return double(data_.integer);
        case Type::Unsigned:
            return double(data_.unsignedInteger);
        case Type::Float:
            return data_.floating;
        default:
            return 0.0;
    }
}

// Floats lose their fraction, so 2.9 gives 2 and -2.9 gives -2. Unsigned values above the signed
// range come out negative, and a value that is not a number gives 0.
long long JsonValue::integer() const {
    switch (type_) {
        case Type::Integer:
            return data_.integer;
        case Type::Unsigned:
            return static_cast<long long>(data_.unsignedInteger);
        case Type::Float:
            return static_cast<long long>(data_.floating);
        default:
            return 0;
    }
}

std::span<const JsonValue> JsonValue::elements() const {
    if (!isArray()) return {};
    return {data_.elements, size_};
}

std::span<const JsonMember> JsonValue::members() const {
    if (!isObject()) return {};
    return {data_.members, size_};
}

const JsonValue* JsonValue::find(std::string_view key) const {
    std::span<const JsonMember> all = members();
    // Up to 12 members are compared one by one; from 13 on the search halves the sorted range. A
    // value that is not an object has no members and gives nullptr.
    if (all.size() <= kShortObject) {
        for (const JsonMember& m : all)
            if (m.key == key) return &m.value;
        return nullptr;
    }
    auto it = std::lower_bound(all.begin(), all.end(), key,
                               [](const JsonMember& m, std::string_view k) { return m.key < k; });
    // lower_bound stops at the first key not less than the one sought, which may be a different
    // key or the end, so equality still has to be checked.
    return it != all.end() && it->key == key ? &it->value : nullptr;
}

std::string JsonValue::dump() const {
    return toLibraryJson(*this).dump();
}

JsonDocument::JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonDocument JsonDocument::parse(std::string_view text, int maxDepth) {
    JsonDocument doc;
    // The root must exist before parsing, since put assigns through it.
    doc.root_ = new (doc.allocate(sizeof(JsonValue), alignof(JsonValue))) JsonValue();
    // A negative depth counts as 0, which lets through a single scalar but no array or object.
    JsonSaxBuilder builder{doc, std::size_t(std::max(maxDepth, 0)), {}, {}, {}};
    nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    return doc;
}

void* JsonDocument::allocate(std::size_t bytes, std::size_t alignment) {
    // Bytes to skip to reach the alignment: an address of 13 with alignment 8 gives (8 - 5) % 8 =
    // 3. The outer remainder turns 8 into 0 when the address is already aligned.
    std::size_t pad = (alignment - reinterpret_cast<std::uintptr_t>(free_) % alignment) % alignment;
    if (bytes + pad > left_) {
        // Blocks grow with the document, so a small file takes little and a large one few blocks.
        std::size_t size = std::max(bytes, std::min(kLargestBlock, kFirstBlock << blocks_.size()));
        // The first three blocks are 16, 32 and 64 KiB unless one request needs more. What was
        // left of the previous block stays unused, and its bytes do not move, so earlier pointers
        // remain valid.
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        free_ = blocks_.back().get();  // new[] memory suits any alignment
        left_ = size;
        pad = 0;
    }
    void* at = free_ + pad;
    free_ += pad + bytes;
    left_ -= pad + bytes;
    return at;
}

std::string_view JsonDocument::keep(std::string_view text) {
    // Empty text takes no space and gives a view with a null pointer and length 0. Other copies
    // have no terminating zero, so the length must go with them.
    if (text.empty()) return {};
    auto* chars = static_cast<char*>(allocate(text.size(), 1));
    std::memcpy(chars, text.data(), text.size());
    return {chars, text.size()};
}

}  // namespace engine
