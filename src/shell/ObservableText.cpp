#include "shell/ObservableText.h"

namespace shell {

ObservableText::ObservableText(QString name, QObject* parent)
    : Observable(parent), m_name(std::move(name))
{
}

void ObservableText::setText(const QString& text)
{
    // QString's == treats null and empty alike; the two stay apart here.
    if (text == m_text && text.isNull() == m_text.isNull()) {
        return;
    }
    const QString old = m_text;
    m_text = text;
    dispatchPropertyChange(m_name, old, text);
}

} // namespace shell
