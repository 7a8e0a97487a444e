// The window tests run inside the program's own application object, offscreen unless told otherwise.
#include <gtest/gtest.h>

#include <QtGlobal>

#include "application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    uflgen::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
