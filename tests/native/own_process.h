// Tests that start what no process can undo, such as the window framework, which stays started
// with its display open until the process ends, and would change every test run after them.
#pragma once

// Called first by such a test. Where other tests share the process, runs the test again, alone,
// in a child process of its own, takes the child's result as the test's and answers true: the
// caller then returns at once. Where the test runs alone, as in the child, answers false.
bool RanInOwnProcess();

// Starts the viewer's windows for the test, unless it RanInOwnProcess(), and answers whether it
// did. GLib's criticals then end the process, so that none passes unseen.
bool StartGuiInOwnProcess();
