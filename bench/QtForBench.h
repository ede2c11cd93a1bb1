#pragma once

#include <QApplication>

// Fonts and painting need a Qt application object; benchmarks run without a window.
inline void ensureQtForBench()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = { name, nullptr };
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}
