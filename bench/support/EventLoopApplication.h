#pragma once

#include <QApplication>
#include <QThread>

namespace bench {

// The QApplication of a program that times the app's event loop. Qt hands the events of its
// own threads (the network access thread, for one) to notify() as well, while the event loop
// runs: timing them in the same figures, unlocked, corrupts the figures and the memory that
// holds them. So notifyOnEventLoop() sees only the events of the application's own thread;
// the others are delivered untimed.
class EventLoopApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) final
    {
        if (QThread::currentThread() != thread()) {
            return QApplication::notify(receiver, event);
        }
        ++m_depth;
        const bool result = notifyOnEventLoop(receiver, event);
        --m_depth;
        return result;
    }

protected:
    // One event of the application's thread; deliver it with QApplication::notify().
    virtual bool notifyOnEventLoop(QObject* receiver, QEvent* event) = 0;
    // During notifyOnEventLoop(): 1 for an event the event loop hands out, more for one sent
    // while another is delivered (its time counts in that one's).
    int depth() const { return m_depth; }

private:
    int m_depth = 0;
};

} // namespace bench
