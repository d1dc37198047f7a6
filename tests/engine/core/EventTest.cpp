/*
 * Checks Event<int>: how handlers are added and removed, and what happens when they change the
 * list or throw while it is being raised. Handlers are either member functions, identified by
 * object and function, or lambdas, identified by the token that Add returns. Each handler writes
 * to a journal, so the tests can compare which ones ran and in what order.
 */
#include "engine/core/Event.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The event is given the address of a Listener, so the object must still exist whenever the event
// is raised.
struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    void OnValue(int v) { journal->push_back(name + ".OnValue(" + std::to_string(v) + ")"); }
    void OnOther(int v) { journal->push_back(name + ".OnOther(" + std::to_string(v) + ")"); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::ResetForTests(); }
    Event<int> event;
    std::vector<std::string> journal;
};

} // namespace

TEST_F(EventTest, BoundMemberFunctionsAreRemovedByObjectAndFunction)
{
    Listener a{&journal, "a"};
    Listener b{&journal, "b"};
    event.Add(&a, &Listener::OnValue);
    event.Add(&a, &Listener::OnOther);
    event.Add(&b, &Listener::OnValue);

    EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));
    EXPECT_FALSE(event.Remove(&a, &Listener::OnValue));   // already gone
    event.Invoke(1);

    // Removing one function of an object leaves its other one bound, and the rest keep the order
    // in which they were added.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnOther(1)", "b.OnValue(1)"}));
}

TEST_F(EventTest, LambdasAreRemovedByTheirToken)
{
    const EventToken first = event.Add([this](int v) { journal.push_back("first " + std::to_string(v)); });
    event.Add([this](int v) { journal.push_back("second " + std::to_string(v)); });
    EXPECT_TRUE(event.Remove(first));
    EXPECT_FALSE(event.Remove(first));
    // Token 0 matches no handler here, so it can stand for "none", as in the test that starts its
    // tokens at 0.
    EXPECT_FALSE(event.Remove(EventToken{0}));
    // The call operator raises the event just as Invoke does.
    event(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"second 2"}));
}

TEST_F(EventTest, RaisingRunsASnapshotAddedHandlersWaitAndRemovedOnesAreSkipped)
{
    EventToken later = 0;
    EventToken victim = 0;
    event.Add([&](int) {
        // Changes the list from inside a raise: it adds one handler and removes another that has
        // not had its turn yet.
        journal.push_back("first");
        later = event.Add([&](int) { journal.push_back("added during raise"); });
        event.Remove(victim);
    });
    victim = event.Add([&](int) { journal.push_back("removed during raise"); });

    event.Invoke(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    journal.clear();
    // Takes away the handler added by the first raise. The second raise adds a new one, which
    // again has to wait, so the count below stays 0.
    event.Remove(later);
    event.Invoke(0);
    EXPECT_EQ(journal.front(), "first");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "added during raise"), 0);
}

TEST_F(EventTest, AThrowingHandlerIsLoggedAndTheOthersStillRun)
{
    std::vector<std::string> errors;
    Log::AddSink([&](LogLevel level, const std::string& m) {
        // Keeps errors only, so log messages of other levels cannot upset the count of one below.
        if (level == LogLevel::Error) errors.push_back(m);
    });
    event.Add([](int) { throw std::runtime_error("handler failed"); });
    event.Add([this](int) { journal.push_back("after"); });
    event.Invoke(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"after"}));
    ASSERT_EQ(errors.size(), 1u);
    // The logged message has to include the exception's own text, or the failure could not be
    // traced.
    EXPECT_NE(errors[0].find("handler failed"), std::string::npos);
}

TEST_F(EventTest, RemoveAllDropsEveryBindingOfOneObject)
{
    Listener a{&journal, "a"};
    Listener b{&journal, "b"};
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnOther);
    // Removes both functions of a in one call, though b's binding was added between them.
    event.RemoveAll(&a);
    event.Invoke(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.OnValue(4)"}));
    EXPECT_EQ(event.Count(), 1u);
    event.Clear();
    EXPECT_TRUE(event.IsEmpty());
}
