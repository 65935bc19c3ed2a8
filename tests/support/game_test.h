// The base of every test that runs the game's scripts: an engine with the game's types registered, every
// static of the game reset, and a data folder of its own that is removed afterwards. A fixture starts the
// engine in its SetUp (or a test restarts it with other content); the statics are reset again when the
// engine stops, so no test sees what another one left.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "game/game_types.h"
#include "tests/support/temp_dir.h"

namespace test {

class GameTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // `configure` sees the engine's configuration (data folder = the test's folder, no echo of the log)
    // and the folder itself, in which it may write content before the engine reads it.
    using Configure = std::function<void(engine::EngineConfig&, const std::filesystem::path& folder)>;

    void startGame(const std::string& label, const Configure& configure = {}) {
        stopGame();
        folder_ = std::make_unique<TempDir>(label);
        dir_ = folder_->path();
        game::registerGameTypes();
        engine::types().resetStatics();
        engine::EngineConfig config;
        config.dataDir = dir_;
        config.echoLog = false;
        if (configure) configure(config, dir_);
        engine_ = std::make_unique<engine::Engine>(config);
    }
    void stopGame() {
        if (!folder_) return;
        engine_.reset();
        engine::types().resetStatics();
        folder_.reset();
    }
    void TearDown() override { stopGame(); }

    engine::Engine& eng() { return *engine_; }
    void frames(int n, double delta = kFrame) {
        for (int i = 0; i < n; ++i)
            engine_->frame(delta);
    }
    // Advances whole frames of 1/60 s until `seconds` of real time have passed.
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

    // Log lines since the start of the engine that contain `text` (at any level, or at error level only).
    std::size_t logCount(const std::string& text, bool errorsOnly = false) const {
        std::size_t n = 0;
        for (const auto& line : engine_->log().lines())
            if ((!errorsOnly || line.level == engine::Log::Level::Error) &&
                line.text.find(text) != std::string::npos)
                ++n;
        return n;
    }
    bool logged(const std::string& text) const { return logCount(text) > 0; }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;

private:
    std::unique_ptr<TempDir> folder_;
};

}  // namespace test
