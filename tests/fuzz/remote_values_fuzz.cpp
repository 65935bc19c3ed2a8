// Fuzzes the remote settings document parser with the value types the game declares for its keys. Every
// document either parses into scalars of the declared types or is refused with a reason; nothing else.
#include <cstdlib>
#include <map>
#include <string>

#include "engine/remote/remote_config.h"
#include "fuzz_support.h"
#include "game/ads/remoteConfig.h"

using engine::remote::ConfigValue;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The game's own settings, and a test key the server may send as text.
    static const auto expected = [] {
        auto types = game::remoteConfig::settingTypes();
        types.emplace("config_test_string", ConfigValue::Type::Text);
        return types;
    }();
    auto result = engine::remote::parseDocument(std::string(fuzz::text(data, size)), expected);
    if (!result.ok()) {
        if (!result.values.empty()) std::abort();  // a refused document brings no values
        return 0;
    }
    for (auto& [key, value] : result.values) {
        auto it = expected.find(key);
        if (value.type() == ConfigValue::Type::None) std::abort();
        if (it != expected.end() && it->second != value.type()) std::abort();
        // Every typed read of a fetched value is defined.
        (void)value.booleanValue();
        (void)value.doubleValue();
        (void)value.stringValue();
    }
    return 0;
}
