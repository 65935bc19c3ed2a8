/*
 * Gives typed access to a value without failing on a mismatch, and renders it as text for
 * messages. The accessors return references, so a value of another kind yields one of the shared
 * empty constants below. describe() tests the kinds in turn and calls itself for the elements of
 * lists and records, leaving references for last.
 */
#include "engine/core/value.h"

#include <cmath>
#include <cstdio>

#include "engine/core/assets.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
const std::string kEmpty;
const ValueList kEmptyList;
const ValueRecord kEmptyRecord;
const Value::Reference kNoReference;

std::string number(double n) {
    // Whole numbers are printed in full: 1234567 stays "1234567", where the format below would
    // give "1.23457e+06". The limit keeps the text well within the buffer.
    if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", n);
        return buf;
    }
    char buf[32];
    // Six significant digits hide float noise: 0.1f widened to double still prints as 0.1.
    std::snprintf(buf, sizeof buf, "%.6g", n);
    return buf;
}
// Built by appending: g++ 12 warns falsely (-Wrestrict) about literal + string + literal.
std::string quoted(char open, const std::string& text, char close) {
    std::string out(1, open);
    out += text;
    out += close;
    return out;
}
}  // namespace

const std::string& Value::asString() const { return isString() ? std::get<std::string>(data_) : kEmpty; }
const ValueList& Value::asList() const { return isList() ? *std::get<std::shared_ptr<ValueList>>(data_) : kEmptyList; }
const ValueRecord& Value::asRecord() const {
    return isRecord() ? *std::get<std::shared_ptr<ValueRecord>>(data_) : kEmptyRecord;
}
const Value::Reference& Value::asReference() const {
    return isReference() ? std::get<RefBox>(data_).handle : kNoReference;
}

std::string Value::describe() const {
    if (isNull()) return "null";
    if (isBool()) return asBool() ? "true" : "false";
    if (isNumber()) return number(asNumber());
    if (isString()) return quoted('"', asString(), '"');
    if (isList()) {
        std::string out = "[";
        // The separator precedes every element but the first, so an empty list gives "[]".
        for (std::size_t i = 0; i < asList().size(); ++i) out += (i ? ", " : "") + asList()[i].describe();
        return out + "]";
    }
    if (isRecord()) {
        std::string out = "{";
        bool first = true;
        for (auto& [k, v] : asRecord()) {
            out += (first ? "" : ", ") + k + ": " + v.describe();
            first = false;
        }
        return out + "}";
    }
    Object* t = target();
    // An empty handle and a destroyed target both read as "null", like a value that was never set.
    if (!t) return "null";
    // Scene objects show their full path, which tells apart objects of one name under different
    // parents.
    if (auto* o = dynamic_cast<SceneObject*>(t)) return quoted('<', o->path(), '>');
    if (auto* a = dynamic_cast<Asset*>(t)) return quoted('<', a->name(), '>');
    return "<object>";
}

}  // namespace engine
