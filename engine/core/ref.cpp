/*
 * Builds the MissingReference error that Ref::deref raises on a null reference, naming the
 * target's type and, if one was set, the field that held it.
 */
#include "engine/core/ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'd buffer, so the pointer releases it with std::free; on
    // failure the raw mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (const char* prefix : {"engine::", "game::"})
        if (name.rfind(prefix, 0) == 0) name = name.substr(std::string(prefix).size());
    return name;
}

void throwMissingReference(const std::type_info& type, const char* field) {
    std::string message = "missing reference to " + readableTypeName(type);
    if (field && *field) message += " in field '" + std::string(field) + "'";
    throw MissingReference(message);
}

}  // namespace engine
