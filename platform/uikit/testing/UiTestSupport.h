#pragma once
// Test support: an engine on a stepped clock with a 1080 x 1920 screen, and builders of UI objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"

namespace Platform::testing {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineOptions options;
    options.clock = m_clock;
    options.screenWidth = 1080;
    options.screenHeight = 1920;
    options.randomSeed = 7;
    m_engine = std::make_unique<Engine>(options);
    Log::SetOutput([this](LogLevel level, std::string_view line) {
      if (level != LogLevel::Info) m_logLines.emplace_back(line);
    });
  }
  void TearDown() override {
    m_engine.reset();
    Log::ResetOutput();
  }

  void Step(double seconds = 1.0 / 60) { m_engine->StepFrame(seconds); }

  // A root canvas with a constant pixel size: world space is the screen.
  RectTransform* MakeCanvas(const std::string& name = "Canvas") {
    GameObject* go = CreateUIObject(name);
    go->AddComponent<Canvas>();
    return dynamic_cast<RectTransform*>(go->GetTransform());
  }
  // A child rect centred on its parent, of the given size.
  RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 size, Vector2 position = {0, 0}) {
    GameObject* go = CreateUIObject(name, parent);
    auto* rt = dynamic_cast<RectTransform*>(go->GetTransform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }

  std::shared_ptr<SteppedClock> m_clock = std::make_shared<SteppedClock>();
  std::unique_ptr<Engine> m_engine;
  std::vector<std::string> m_logLines;  // warnings and errors
};

}  // namespace Platform::testing
