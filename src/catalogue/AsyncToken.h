#pragma once

#include "catalogue/ServiceResult.h"

#include <QObject>
#include <QString>

namespace catalogue {

// The handle of one call of a service operation. Its outcome arrives once, later, on the
// event loop: `result` with the converted reply, or `fault` with a message (a transport
// failure, or a reply its conversion rejects). The service owns the handle and deletes it
// after the outcome, so a caller connects to it at once and keeps no pointer to it.
class AsyncToken final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(AsyncToken)

public:
    explicit AsyncToken(QString operationName, QObject* parent = nullptr)
        : QObject(parent), m_operationName(std::move(operationName))
    {
    }

    const QString& operationName() const { return m_operationName; }

signals:
    void result(const catalogue::ServiceResult& result);
    void fault(const QString& message);

private:
    QString m_operationName;
};

} // namespace catalogue
