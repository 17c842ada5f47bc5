#pragma once

#include <QApplication>

namespace platform::core {

// The app's QApplication: an exception thrown while an event is delivered (event handlers,
// timer events, queued slot calls) is reported through reportUncaughtError and the event
// loop goes on, as if the event had not been handled.
class GuardedApplication final : public QApplication {
    Q_OBJECT

public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform::core
