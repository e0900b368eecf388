#include <QApplication>
#include <gtest/gtest.h>

// Every test program gets a QApplication (offscreen in tests), so widget and
// thread-pool code behaves as in the program.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
