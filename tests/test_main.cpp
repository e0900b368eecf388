#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test program gets a QApplication (offscreen in tests), so widget and
// thread-pool code behaves as in the program.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings files go to a home folder of this run, never the user's own.
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("HOME_FOR_TESTS") && home.isValid())
        qputenv("HOME_FOR_TESTS", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
