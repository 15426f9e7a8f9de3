// Running the Qt event loop from a test until something has happened (header
// only: the testing library does not link Qt; the test links Qt Core through
// the platform library it tests).
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace testkit
{
// Handles events until done() holds; false when it still does not after the
// given time.
inline bool PumpUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done())
    {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Handles events for the given time.
inline void PumpFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
} // namespace testkit
