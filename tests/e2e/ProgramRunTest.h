#pragma once

// A test that runs the program over data folders of its own under `root`: a fresh folder for each
// test under the test's temporary directory, removed after it. The locale is US English, where a
// first start accepts the terms without the agreement screen.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace e2e {

class ProgramRunTest : public ::testing::Test {
protected:
    explicit ProgramRunTest(std::string folderName) : folderName(std::move(folderName)) {}

    void SetUp() override
    {
        root = std::filesystem::path(::testing::TempDir()) / (folderName + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        ::setenv("LANG", "en_US.UTF-8", 1);
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;

private:
    std::string folderName;
};

} // namespace e2e
