#pragma once

#include "platform/core/Observable.h"

#include <QString>

namespace shell {

// One named, observable text of a widget (a widget cannot itself derive from Observable):
// "propertyChange" under the given name, only when the text really changes. Absent and empty
// text are kept apart.
class ObservableText final : public platform::core::Observable {
    Q_OBJECT

public:
    ObservableText(QString name, QObject* parent);

    const QString& name() const { return m_name; }
    const QString& text() const { return m_text; }
    void setText(const QString& text);

private:
    QString m_name;
    QString m_text;
};

} // namespace shell
