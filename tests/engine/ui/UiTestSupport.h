#pragma once

// Shared set-up of the interface tests: a fresh engine, a 1280 x 800 screen, the headless
// renderer, and helpers to build rectangles.

#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace engine::testing {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        UiSystem::ResetForTests();
        ResetEngine();
        Screen::ResetForTests();
        Graphics::ResetForTests();
        PointerInput::ResetForTests();
        Keyboard::ResetForTests();
    }

    // A root canvas over the whole screen (scale 1 unless set).
    Canvas& MakeCanvas(int sortingOrder = 0)
    {
        GameObject& object = CreateUiObject("Canvas");
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        canvas.UpdateRootRect();
        return canvas;
    }

    static RectTransform& Rect(GameObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }

    // A child rectangle anchored at its parent's centre, `size` large, centred on `position`.
    static GameObject& MakeRect(Transform& parent, Vector2 position, Vector2 size, const std::string& name = "Rect")
    {
        GameObject& object = CreateUiObject(name, &parent);
        RectPlacement p;
        p.anchoredPosition = position;
        p.sizeDelta = size;
        Rect(object).SetPlacement(p);
        return object;
    }
};

} // namespace engine::testing
