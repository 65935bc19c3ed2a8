// The UI layout lives in the headless engine (engine/ui/ui_layout.h), so that the window and every
// headless check of what a finger can reach share one geometry and one hit test.
#pragma once

#include "engine/ui/ui_layout.h"

namespace engine::window {

using engine::CanvasScale;
using engine::UiElement;
using engine::UiLayout;

}  // namespace engine::window
