// A headless engine with the game's types registered, in a data folder of its own, for the props tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "game/game_types.h"

namespace game::testing {

class PropsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "busline-props-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        registerGameTypes();
        engine::types().resetStatics();
        engine::EngineConfig config;
        config.dataDir = dir_;
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
    }
    void TearDown() override {
        engine_.reset();
        engine::types().resetStatics();
        std::filesystem::remove_all(dir_);
    }

    engine::Engine& eng() { return *engine_; }
    engine::SceneObject& make(const std::string& name) { return eng().world().createObject(name); }
    void frames(int n, double delta = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            eng().frame(delta);
    }
    bool logged(const std::string& text) const {
        for (const auto& line : engine_->log().lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace game::testing
