// Dispatching waiting messages without blocking.
#include "platform/net/msgpump.h"

#include <QCoreApplication>

namespace net
{
void DispatchPendingMessages()
{
    if (QCoreApplication::instance() == nullptr)
        return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
} // namespace net
