#pragma once

#include "catalogue/AsyncToken.h"

#include <QObject>
#include <QString>

namespace catalogue {

// A call responder: handed the call token of a service operation, it passes that call's outcome
// on as its own `result` or `fault`, so that a screen names, once, where the replies of its
// calls go. Each token handed to it is followed until its outcome.
class CallResponder final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(CallResponder)

public:
    explicit CallResponder(QObject* parent = nullptr) : QObject(parent) {}

    void setToken(AsyncToken* token)
    {
        if (!token) {
            return;
        }
        connect(token, &AsyncToken::result, this, &CallResponder::result);
        connect(token, &AsyncToken::fault, this, &CallResponder::fault);
    }

signals:
    void result(const catalogue::ServiceResult& result);
    void fault(const QString& message);
};

} // namespace catalogue
