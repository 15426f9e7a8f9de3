// Test entry point: a private directory of our own for the sockets (the
// peers started by the tests inherit it) and a Qt event loop for the
// endpoints of this process.
#include "testing/files.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    testkit::TemporaryDirectory runtime("ipc-runtime");
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
