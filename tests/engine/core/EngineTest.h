/*
 * Shared base for the engine tests: a fixture that resets the engine around each test, and a
 * component that logs its callbacks. A test adds Recorders that write into the fixture's journal,
 * drives frames with the pump and compares the journal with the expected order.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/testing/FramePump.h"

// A clean engine on a manual clock for each test, and a component that writes its callbacks into
// a shared journal as "<tag>.<Callback>".
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::testing::ResetEngine();
        engine::Log::SetConsoleEnabled(false);
    }
    // Runs before the fixture's members are destroyed, so a Recorder torn down by this reset still
    // has a journal to write to.
    void TearDown() override { engine::testing::ResetEngine(); }

    engine::testing::FramePump pump;
    std::vector<std::string> journal;
};

class Recorder : public engine::Component {
public:
    // Keeps a pointer to the journal, which must therefore outlive the component.
    Recorder(std::vector<std::string>& journal, std::string tag) : journal(&journal), tag(std::move(tag)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Note(focus ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

    void Note(const std::string& what) { journal->push_back(tag + "." + what); }
    std::vector<std::string>* journal;
    std::string tag;
};
