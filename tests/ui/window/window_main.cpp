// The window tests run inside the program's own application object, offscreen unless told
// otherwise, with a home folder of their own so that any trace the window leaves is seen there.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <filesystem>

#include "application.h"
#include "test_support.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    const uflgen::test::TempDir home;
    const std::filesystem::path config = home.Path() / ".config";
    std::filesystem::create_directories(config);
    qputenv("HOME", home.Path().string().c_str());
    qputenv("XDG_CONFIG_HOME", config.string().c_str());
    uflgen::TApplication application(argv[0]);
    return RUN_ALL_TESTS();
}
